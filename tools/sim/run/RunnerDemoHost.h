#pragma once

#include "network/SimulationParameters.h"
#include "session/Session.h"
#include "session/scenes/DemoHost.h"

#include <memory>
#include <string>

// The demonstrations' host inside gelvora-sim: one thread, no worker, no
// picture, no energy curve. Its session keeps the mesh, the parameter set and
// the simulation time; a failed mesh-file open is recorded instead of shown.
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
    CSession& Session() override { return m_session; }

    // "FILE:LINE: error CODE: MESSAGE" of the last failed open; empty when none failed.
    const std::string& OpenError() const { return m_openError; }

private:
    CSession m_session{CSession::StartCopy::None};
    std::string m_openError;
};
