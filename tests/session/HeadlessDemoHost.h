#pragma once

#include "session/Session.h"
#include "session/scenes/DemoHost.h"

#include <optional>
#include <string>

// A demonstration host without a window: it holds a session and whether a
// floor would be drawn. There is no worker, so StopWorker does nothing. It
// starts with the default lattice.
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
    CSession& Session() override { return m_session; }

    // The session's mesh, parameters and time, for the checks (one thread).
    CMesh* Mesh() { return m_session.Mesh(); }
    const SimulationParameters& Parameters() const { return m_session.Parameters(); }
    float SimulationTime() const { return m_session.SimulationTime(); }
    // edit(parameters) on a copy, submitted as the new set.
    template <typename Edit> void EditParameters(Edit edit) {
        SimulationParameters p = m_session.Parameters();
        edit(p);
        m_session.Submit(command::SetParameters{p});
    }
    void SetSimulationTime(float time) { m_session.Submit(command::SetTime{time}); }
    // Height of the floor that a window would draw; empty when there is none.
    std::optional<float> FloorHeight() const { return m_floorHeight; }
    // RequestRedraw calls since construction.
    int RedrawCount() const { return m_redrawCount; }

private:
    CSession m_session;
    std::optional<float> m_floorHeight;
    int m_redrawCount = 0;
};
