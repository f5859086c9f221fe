/*
 * Streams states as CSV rows, building each row in a string before writing it. The header goes out
 * with the first state, or in Finish if there was none, so an empty run still yields a valid
 * table. Its column set depends on m_bodies, so SetBodies must be called before the first Write.
 */
#include "tools/sim/writers/CsvWriter.h"

#include "network/Mesh.h"
#include "tools/sim/writers/FloatFormat.h"

#include <ostream>

namespace {
constexpr char kHeader[] = "step,time,node,x,y,z,vx,vy,vz,fixed\n";
// With more than one body: the body's index after the node's.
constexpr char kBodiesHeader[] = "step,time,node,body,x,y,z,vx,vy,vz,fixed\n";
} // namespace

bool CCsvWriter::Write(std::int64_t step, float time, const CMesh& mesh) {
    if (!m_headerWritten) {
        m_out << (m_bodies != nullptr ? kBodiesHeader : kHeader);
        m_headerWritten = true;
    }
    // Step and time are the same for all rows of a state, so they are formatted once and copied
    // into each.
    std::string prefix = std::to_string(step) + ',';
    AppendFloat(prefix, time);
    prefix += ',';

    std::string row;
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        const CNode& node = mesh.Nodes()[index];
        row = prefix;
        row += std::to_string(index);
        if (m_bodies != nullptr) {
            row += ',';
            // Must sit between node and x to match kBodiesHeader.
            row += std::to_string(m_bodies->BodyOf(index).value_or(0));
        }
        for (const CVectorView* vector : {&node.m_position, &node.m_velocity}) {
            for (int axis = 0; axis < 3; ++axis) {
                row += ',';
                AppendFloat(row, (*vector)[axis]);
            }
        }
        row += node.m_fixed ? ",1\n" : ",0\n";
        m_out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    return Check();
}

bool CCsvWriter::Finish() {
    if (!m_headerWritten) {
        m_out << (m_bodies != nullptr ? kBodiesHeader : kHeader);
        m_headerWritten = true;
    }
    m_out.flush();
    return Check();
}
