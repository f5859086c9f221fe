/*
 * Writes one row of energy sums per state. The header is written on construction, and a failure
 * there shows up at the first Check, since the stream stays failed.
 */
#include "tools/sim/writers/EnergyWriter.h"

#include "network/Energy.h"
#include "tools/sim/writers/FloatFormat.h"

#include <ostream>

CEnergyWriter::CEnergyWriter(std::ostream& out, std::string name, float gravity, bool elastic)
    : CStreamStateWriter(out, std::move(name)), m_gravity(gravity) {
    m_out << (elastic ? "step,time,kinetic,elastic,total" : "step,time,kinetic,spring,total")
          << (gravity != 0.0f ? ",gravitational\n" : "\n");
}

bool CEnergyWriter::Write(std::int64_t step, float time, const CMesh& mesh) {
    const MeshEnergy energy = ComputeEnergy(mesh, m_gravity);
    std::string row = std::to_string(step) + ',';
    AppendFloat(row, time);
    // Stored() fills the column that the header names either "spring" or "elastic".
    for (double value : {energy.kinetic, energy.Stored(), energy.Total()}) {
        row += ',';
        AppendDouble(row, value);
    }
    // Same test as in the constructor, so rows and header have equal column counts.
    if (m_gravity != 0.0f) {
        row += ',';
        AppendDouble(row, energy.gravitational);
    }
    row += '\n';
    m_out.write(row.data(), static_cast<std::streamsize>(row.size()));
    return Check();
}

bool CEnergyWriter::Finish() {
    m_out.flush();
    return Check();
}
