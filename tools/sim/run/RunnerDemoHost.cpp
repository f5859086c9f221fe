/*
 * Gives the demonstrations a session to work on without a window, beginning with a lattice. The
 * parameters must be submitted before InitLattice, which reads them back from the session.
 */
#include "tools/sim/run/RunnerDemoHost.h"

#include "meshfile/MeshError.h"
#include "meshfile/MeshReader.h"
#include "session/bodies/BodySource.h"

CRunnerDemoHost::CRunnerDemoHost(const SimulationParameters& parameters) {
    m_session.SetEnergyWanted(false);
    m_session.Submit(command::SetParameters{parameters});
    InitLattice();
}

void CRunnerDemoHost::InitLattice() {
    m_session.Submit(command::ReplaceBody{command::LatticeBody{m_session.CurrentParameters()}});
}

bool CRunnerDemoHost::OpenDocument(const std::string& path) {
    const SimulationParameters p = m_session.CurrentParameters();
    auto mesh = ReadMeshFile(path, p.springConstant, p.damping, p.preTension);
    if (mesh->m_error != Ok) {
        m_openError = DescribeReadError(path, *mesh);
    }
    // Other read errors go on and return true, so callers must look at OpenError() as well.
    if (mesh->m_error == IllegalFilename) {
        return false;
    }
    m_session.TakeMesh(command::MeshFileBody{path, p}, std::move(mesh));
    return true;
}
