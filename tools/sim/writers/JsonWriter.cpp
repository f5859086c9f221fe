/*
 * Builds one JSON object piece by piece across calls. The first Write opens the object and the
 * states array, later ones put a comma before their state, and Finish closes both. The text is
 * therefore valid JSON only after Finish, and removals must be reported before it to appear.
 */
#include "tools/sim/writers/JsonWriter.h"

#include "network/Mesh.h"
#include "tools/sim/writers/FloatFormat.h"

#include <cmath>
#include <ostream>

namespace {
void AppendNumber(std::string& text, float value) {
    if (std::isfinite(value)) {
        AppendFloat(text, value);
    } else {
        text += "null";
    }
}
} // namespace

bool CJsonWriter::Write(std::int64_t step, float time, const CMesh& mesh) {
    std::string text = m_anyState ? ",\n" : "{\"states\":[\n";
    m_anyState = true;
    text += "{\"step\":" + std::to_string(step) + ",\"time\":";
    AppendNumber(text, time);
    text += ",\"nodes\":[";
    m_out << text;

    static constexpr const char* kNames[] = {
        "\"x\":", "\"y\":", "\"z\":", "\"vx\":", "\"vy\":", "\"vz\":"};
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        const CNode& node = mesh.Nodes()[index];
        // The comma goes before each node but the first, because JSON allows none after the last.
        text = index == 0 ? "\n{\"node\":" : ",\n{\"node\":";
        text += std::to_string(index);
        if (m_bodies != nullptr) {
            text += ",\"body\":" + std::to_string(m_bodies->BodyOf(index).value_or(0));
        }
        // Axes 0 to 2 read the position and 3 to 5 the velocity: axis 4 is "vy" and takes
        // m_velocity[1].
        for (int axis = 0; axis < 6; ++axis) {
            text += ',';
            text += kNames[axis];
            AppendNumber(text, axis < 3 ? node.m_position[axis] : node.m_velocity[axis - 3]);
        }
        text += node.m_fixed ? ",\"fixed\":true}" : ",\"fixed\":false}";
        m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    m_out << "\n]}";
    return Check();
}

bool CJsonWriter::Finish() {
    // With no state written, the opening is still due, so it is emitted here with an empty array.
    std::string text = m_anyState ? "\n]" : "{\"states\":[]";
    if (m_removals) {
        text += ",\"springsRemoved\":{\"cuts\":" + std::to_string(m_removals->byCuts) +
                ",\"tearing\":" + std::to_string(m_removals->byTearing) + "}";
    }
    text += "}\n";
    m_out << text;
    m_out.flush();
    return Check();
}
