#pragma once

#include "StateWriter.h"

#include <ostream>

// One header line, then one row per node per state:
// step,time,node,x,y,z,vx,vy,vz,fixed (fixed as 0 or 1).
class CCsvWriter final : public CStateWriter {
public:
    CCsvWriter(std::ostream& out, std::string name);
    bool Write(std::int64_t step, float time, const CMesh& mesh) override;
    bool Finish() override;

private:
    bool Check();

    std::ostream& m_out;
    std::string m_name;
    bool m_headerWritten = false;
};
