#pragma once

#include "tools/sim/writers/StateWriter.h"

// One header line, then one row per node per state:
// step,time,node,x,y,z,vx,vy,vz,fixed (fixed as 0 or 1).
class CCsvWriter final : public CStreamStateWriter {
public:
    using CStreamStateWriter::CStreamStateWriter;
    bool Write(std::int64_t step, float time, const CMesh& mesh) override;
    bool Finish() override;

private:
    bool m_headerWritten = false;
};
