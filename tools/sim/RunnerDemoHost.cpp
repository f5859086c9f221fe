/*
 * Backs the demonstrations with a session, which gets its lattice and opened mesh files from here.
 */
#include "RunnerDemoHost.h"

#include "network/LatticeFromParameters.h"
#include "session/bodies/BodySource.h"

CRunnerDemoHost::CRunnerDemoHost(const SimulationParameters& parameters) {
    m_session.SetEnergyWanted(false);
    // Set before InitLattice, which reads the session's parameters.
    m_session.Parameters() = parameters;
    InitLattice();
}

void CRunnerDemoHost::InitLattice() {
    m_session.ReplaceMesh([this] { return NewLatticeFrom(m_session.Parameters()); });
}

bool CRunnerDemoHost::OpenDocument(const std::string& path) {
    const SimulationParameters& p = m_session.Parameters();
    auto mesh = std::make_unique<CMesh>(path, p.springConstant, p.damping, p.preTension);
    if (mesh->m_error != Ok) {
        m_openError = DescribeReadError(path, *mesh);
    }
    // Other read errors are recorded too, but their mesh still replaces the old one.
    if (mesh->m_error == IllegalFilename) {
        return false;
    }
    m_session.TakeMesh(std::move(mesh));
    return true;
}
