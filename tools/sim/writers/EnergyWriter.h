#pragma once

#include "tools/sim/writers/StateWriter.h"

// --energy FILE: one header line, then one CSV row "step,time,kinetic,spring,total"
// per state, each number as %.9g. Under gravity a last column "gravitational"
// holds the weight's potential (network/Energy.h), which the total includes.
// With elastic elements the column "spring" is named "elastic" and holds the
// springs' and the elements' stored energy.
class CEnergyWriter final : public CStreamStateWriter {
public:
    CEnergyWriter(std::ostream& out, std::string name, float gravity, bool elastic = false);
    bool Write(std::int64_t step, float time, const CMesh& mesh) override;
    bool Finish() override;

private:
    float m_gravity;
};
