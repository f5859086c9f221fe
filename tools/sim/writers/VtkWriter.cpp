/*
 * Writes mesh states as legacy VTK text, either into one given stream or into one file per state.
 * Both writers share WriteVtkState, which emits points, springs as lines, then velocity and fixed
 * flag per point. The series writer also enters each finished file in a collection, which its
 * Finish closes.
 */
#include "tools/sim/writers/VtkWriter.h"

#include "network/Mesh.h"
#include "tools/sim/outputfiles/OutputFiles.h"
#include "tools/sim/outputfiles/OutputPattern.h"
#include "tools/sim/run/SpringWalk.h"
#include "tools/sim/writers/FloatFormat.h"

namespace {

void AppendTriple(std::string& text, const CVectorView& vector) {
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0) {
            text += ' ';
        }
        AppendFloat(text, vector[axis]);
    }
    text += '\n';
}

} // namespace

void WriteVtkState(std::ostream& out, std::int64_t step, float time, const CMesh& mesh) {
    std::string text =
        "# vtk DataFile Version 3.0\ngelvora-sim step " + std::to_string(step) + " time ";
    AppendFloat(text, time);
    // The time appears twice: in the title line for people, and as the TIME field for programs
    // that read the data.
    text += "\nASCII\nDATASET POLYDATA\nFIELD FieldData 1\nTIME 1 1 float\n";
    AppendFloat(text, time);
    text += "\nPOINTS " + std::to_string(mesh.m_nodeCount) + " float\n";
    out << text;
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        text.clear();
        AppendTriple(text, mesh.Nodes()[index].m_position);
        out << text;
    }

    // The LINES header needs the total before the first line, so the springs are walked once to
    // count and again to write.
    const std::int64_t springCount = CountSprings(mesh);
    if (springCount > 0) {
        out << "LINES " << springCount << ' ' << 3 * springCount << '\n';
        ForEachSpring(mesh, [&](std::int32_t first, std::int64_t second) {
            out << "2 " << first << ' ' << second << '\n';
        });
    }

    // Point data carries no indices and is matched by position, so these loops must keep the node
    // order of POINTS.
    out << "POINT_DATA " << mesh.m_nodeCount << "\nVECTORS velocity float\n";
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        text.clear();
        AppendTriple(text, mesh.Nodes()[index].m_velocity);
        out << text;
    }
    out << "SCALARS fixed int 1\nLOOKUP_TABLE default\n";
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        out << (mesh.Nodes()[index].m_fixed ? "1\n" : "0\n");
    }
}

bool CVtkStreamWriter::Write(std::int64_t step, float time, const CMesh& mesh) {
    WriteVtkState(m_out, step, time, mesh);
    return Check();
}

bool CVtkStreamWriter::Finish() {
    m_out.flush();
    return Check();
}

// The collection is built from m_pattern because the parameter has been moved from; m_pattern must
// therefore be declared before m_collection.
CVtkSeriesWriter::CVtkSeriesWriter(std::string pattern, COutputFiles& files)
    : m_pattern(std::move(pattern)), m_files(files), m_collection(m_pattern, files) {}

bool CVtkSeriesWriter::Write(std::int64_t step, float time, const CMesh& mesh) {
    const std::string fileName = ExpandOutputPattern(m_pattern, step);
    std::ostream* file = m_files.Create(fileName, m_error);
    if (file == nullptr) {
        return false;
    }
    WriteVtkState(*file, step, time, mesh);
    // Flushing before the test brings out errors that buffered output would still hide.
    file->flush();
    if (!*file) {
        m_error = "cannot write " + fileName;
        return false;
    }
    // Comes after the check, so a state whose file failed is not listed in the collection.
    if (!m_collection.Add(fileName, time)) {
        m_error = m_collection.Error();
        return false;
    }
    return true;
}

bool CVtkSeriesWriter::Finish() {
    if (!m_collection.Finish()) {
        m_error = m_collection.Error();
        return false;
    }
    return true;
}
