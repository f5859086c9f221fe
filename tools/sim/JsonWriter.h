#pragma once

#include "StateWriter.h"

// {"states":[{"step":..,"time":..,"nodes":[{"node":0,"x":..,..,"fixed":false},..]},..]}
// Non-finite numbers, which JSON cannot express, are written as null.
class CJsonWriter final : public CStreamStateWriter {
public:
    using CStreamStateWriter::CStreamStateWriter;
    bool Write(std::int64_t step, float time, const CMesh& mesh) override;
    bool Finish() override;

private:
    bool m_anyState = false;
};
