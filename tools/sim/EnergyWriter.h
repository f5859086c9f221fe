#pragma once

#include "StateWriter.h"

// --energy FILE: one header line, then one CSV row "step,time,kinetic,spring,total"
// per state, each number as %.9g.
class CEnergyWriter final : public CStreamStateWriter {
public:
    CEnergyWriter(std::ostream& out, std::string name);
    bool Write(std::int64_t step, float time, const CMesh& mesh) override;
    bool Finish() override;
};
