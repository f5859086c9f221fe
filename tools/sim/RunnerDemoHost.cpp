#include "RunnerDemoHost.h"

#include "ReadError.h"
#include "network/LatticeFromParameters.h"

CRunnerDemoHost::CRunnerDemoHost(const SimulationParameters& parameters)
    : m_parameters(parameters) {
    InitLattice();
}

void CRunnerDemoHost::InitLattice() {
    const std::lock_guard lock(m_meshMutex);
    m_mesh.reset();
    m_mesh = NewLatticeFrom(m_parameters);
    m_simulationTime = 0.0f;
}

bool CRunnerDemoHost::OpenDocument(const std::string& path) {
    const std::lock_guard lock(m_meshMutex);
    const SimulationParameters& p = m_parameters;
    auto mesh = std::make_unique<CMesh>(path, p.springConstant, p.damping, p.preTension);
    if (mesh->m_error != Ok) {
        m_openError = DescribeReadError(path, *mesh);
    }
    if (mesh->m_error == IllegalFilename) {
        return false;
    }
    m_mesh = std::move(mesh);
    m_simulationTime = 0.0f;
    return true;
}
