/*
 * Implements the demonstration host on a plain session: bodies are replaced by submitted commands,
 * while the floor and redraws are only remembered for the tests to read.
 */
#include "HeadlessDemoHost.h"

#include "meshfile/MeshError.h"
#include "meshfile/Messages.h"

#include <fstream>

HeadlessDemoHost::HeadlessDemoHost() {
    InitLattice();
    // InitLattice has already asked for a redraw, which must not count.
    m_redrawCount = 0;
}

void HeadlessDemoHost::InitLattice() {
    m_session.Submit(command::ReplaceBody{command::LatticeBody{m_session.Parameters()}});
    RequestRedraw();
}

bool HeadlessDemoHost::OpenDocument(const std::string& path) {
    if (!std::ifstream(path).is_open()) {
        ReportMessage("Gelvora", path + " wurde nicht gefunden.");
        return false;
    }
    const SimulationParameters p = m_session.Parameters();
    m_session.Submit(command::ReplaceBody{command::MeshFileBody{path, p}});
    const CMesh& mesh = *m_session.Mesh();
    if (mesh.m_error != Ok) {
        ReportMessage("Error", "Function: File Open\nline: " + std::to_string(mesh.m_errorLine) +
                                   "\nerror: " + std::to_string(mesh.m_error) + ", " +
                                   MeshErrorMessage(mesh.m_error));
    }
    // A reader error still returns true, because the mesh has been replaced by then.
    return true;
}

void HeadlessDemoHost::BuildFloorList(float h) {
    // The first height stays until DeleteFloorList; later calls change nothing.
    if (!m_floorHeight) {
        m_floorHeight = h;
    }
}

void HeadlessDemoHost::RequestRedraw() {
    ++m_redrawCount;
}
