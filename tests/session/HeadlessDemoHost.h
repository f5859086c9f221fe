#pragma once

#include "session/scenes/DemoHost.h"
#include "network/Mesh.h"
#include "network/SimulationParameters.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// A demonstration host without a window: it holds the mesh, the parameter
// set, the simulation time and whether a floor would be drawn. There is no
// worker, so StopWorker does nothing. It starts with the default lattice.
class HeadlessDemoHost final : public DemoHost {
public:
    HeadlessDemoHost();

    void InitLattice() override;
    void StopWorker() override {}
    // Reads the file with the current spring constant, damping and
    // pre-tension. A file that cannot be opened is reported through
    // ReportMessage and leaves the mesh alone; a reader error is reported
    // too, and the mesh then holds no nodes. The time is 0 after any open.
    bool OpenDocument(const std::string& path) override;
    void BuildFloorList(float h) override;
    void DeleteFloorList() override { m_floorHeight.reset(); }
    void RequestRedraw() override;

    std::mutex& MeshMutex() override { return m_meshMutex; }
    CMesh* Mesh() override { return m_mesh.get(); }
    SimulationParameters& Parameters() override { return m_parameters; }
    float& SimulationTime() override { return m_simulationTime; }

    // Height of the floor that a window would draw; empty when there is none.
    std::optional<float> FloorHeight() const { return m_floorHeight; }
    // RequestRedraw calls since construction.
    int RedrawCount() const { return m_redrawCount; }

private:
    std::mutex m_meshMutex;
    std::unique_ptr<CMesh> m_mesh;
    SimulationParameters m_parameters;
    float m_simulationTime = 0.0f;
    std::optional<float> m_floorHeight;
    int m_redrawCount = 0;
};
