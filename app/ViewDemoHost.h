#pragma once

#include "session/scenes/DemoHost.h"

class CGelvoraView;

// The view as the host of a demonstration: lattice rebuild, worker, document,
// floor and redraw are the view's own; the mesh, the parameter set and the
// simulation time are its session's.
class CViewDemoHost final : public DemoHost {
public:
    explicit CViewDemoHost(CGelvoraView& view) : m_view(view) {}

    void InitLattice() override;
    void StopWorker() override;
    // Through the view's document; false when the view has none.
    bool OpenDocument(const std::string& path) override;
    void BuildFloorList(float h) override;
    void DeleteFloorList() override;
    void RequestRedraw() override;
    CSession& Session() override;

private:
    CGelvoraView& m_view;
};
