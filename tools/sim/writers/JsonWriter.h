#pragma once

#include "tools/sim/writers/StateWriter.h"

#include <optional>

// {"states":[{"step":..,"time":..,"nodes":[{"node":0,"x":..,..,"fixed":false},..]},..]}
// With ReportRemovals, the object ends with ,"springsRemoved":{"cuts":..,"tearing":..}.
// Non-finite numbers, which JSON cannot express, are written as null.
class CJsonWriter final : public CStreamStateWriter {
public:
    using CStreamStateWriter::CStreamStateWriter;
    bool Write(std::int64_t step, float time, const CMesh& mesh) override;
    bool Finish() override;
    void ReportRemovals(const SpringRemovals& removals) override { m_removals = removals; }

private:
    bool m_anyState = false;
    std::optional<SpringRemovals> m_removals;
};
