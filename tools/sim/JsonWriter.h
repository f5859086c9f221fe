#pragma once

#include "StateWriter.h"

#include <ostream>

// {"states":[{"step":..,"time":..,"nodes":[{"node":0,"x":..,..,"fixed":false},..]},..]}
// Non-finite numbers, which JSON cannot express, are written as null.
class CJsonWriter final : public CStateWriter {
public:
    CJsonWriter(std::ostream& out, std::string name);
    bool Write(std::int64_t step, float time, const CMesh& mesh) override;
    bool Finish() override;

private:
    bool Check();

    std::ostream& m_out;
    std::string m_name;
    bool m_anyState = false;
};
