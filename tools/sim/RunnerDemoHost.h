#pragma once

#include "session/scenes/DemoHost.h"
#include "network/Mesh.h"
#include "network/SimulationParameters.h"

#include <memory>
#include <mutex>
#include <string>

// The demonstrations' host inside gelvora-sim: one thread, no worker, no
// picture. It keeps the mesh, the parameter set and the simulation time, and
// records a failed mesh-file open instead of showing it.
class CRunnerDemoHost final : public DemoHost {
public:
    // Starts with a lattice built from `parameters`, as the window does.
    explicit CRunnerDemoHost(const SimulationParameters& parameters);

    void InitLattice() override;
    void StopWorker() override {}
    // A file that cannot be opened leaves the mesh as it was; a reader error
    // replaces it by the empty mesh. Either is kept in OpenError().
    bool OpenDocument(const std::string& path) override;
    void BuildFloorList(float) override {}
    void DeleteFloorList() override {}
    void RequestRedraw() override {}

    std::mutex& MeshMutex() override { return m_meshMutex; }
    CMesh* Mesh() override { return m_mesh.get(); }
    SimulationParameters& Parameters() override { return m_parameters; }
    float& SimulationTime() override { return m_simulationTime; }

    // "FILE:LINE: error CODE: MESSAGE" of the last failed open; empty when none failed.
    const std::string& OpenError() const { return m_openError; }
    std::unique_ptr<CMesh> TakeMesh() { return std::move(m_mesh); }

private:
    std::mutex m_meshMutex;
    std::unique_ptr<CMesh> m_mesh;
    SimulationParameters m_parameters;
    float m_simulationTime = 0.0f;
    std::string m_openError;
};
