#include "HeadlessDemoHost.h"

#include "meshfile/Messages.h"
#include "network/LatticeFromParameters.h"

#include <fstream>

HeadlessDemoHost::HeadlessDemoHost() {
    InitLattice();
    m_redrawCount = 0;
}

void HeadlessDemoHost::InitLattice() {
    {
        const std::lock_guard lock(m_meshMutex);
        m_mesh.reset();
        m_mesh = NewLatticeFrom(m_parameters);
        m_simulationTime = 0.0f;
    }
    RequestRedraw();
}

bool HeadlessDemoHost::OpenDocument(const std::string& path) {
    if (!std::ifstream(path).is_open()) {
        ReportMessage("Gelvora", path + " wurde nicht gefunden.");
        return false;
    }
    const std::lock_guard lock(m_meshMutex);
    const SimulationParameters& p = m_parameters;
    // The old mesh goes before the new one is read.
    m_mesh.reset();
    m_mesh = std::make_unique<CMesh>(path, p.springConstant, p.damping, p.preTension);
    if (m_mesh->m_error != Ok) {
        ReportMessage("Error", "Function: File Open\nline: " + std::to_string(m_mesh->m_errorLine) +
                                   "\nerror: " + std::to_string(m_mesh->m_error) + ", " +
                                   m_mesh->ErrorMessage());
    }
    m_simulationTime = 0.0f;
    return true;
}

void HeadlessDemoHost::BuildFloorList(float h) {
    if (!m_floorHeight) {
        m_floorHeight = h;
    }
}

void HeadlessDemoHost::RequestRedraw() {
    ++m_redrawCount;
}
