// CSession: a pass (the queued commands, then a step, kept by the history
// when it is on) and the frame the drawing takes.

#include "meshfile/state/StateFile.h"
#include "session/Session.h"

#include <array>
#include <mutex>
#include <new>

CSession::PassResult CSession::RunPass(PassFloor floor) {
    m_meshMutex.LockForPass(); // whoever waits for the mesh goes first
    const std::lock_guard lock(m_meshMutex, std::adopt_lock);
    if (!m_queue.Empty()) {
        ApplyQueued(); // submitted while the last pass ran
    }
    if (floor != m_journalFloor) {
        ApplyAndRecord(command::PassFloorMode{floor == PassFloor::World});
    }
    if (m_history) {
        return RunKeptPass();
    }
    return StepLocked();
}

bool CSession::TakeFrame(WorldFrame& frame, const FrameRequest& request) {
    const std::lock_guard lock(m_meshMutex);
    CMesh* mesh = m_mesh.get();
    CMesh* copy = ComparedMesh();
    bool changed = false;
    if (m_dirty) {
        if (mesh != nullptr) {
            // The drawn picture leaves every flag clear; the next spring pass reads them.
            if (m_framesClearVisited.load()) {
                ApplyAndRecord(command::ClearVisitedFlags{});
            }
            TakeBodyFrame(*mesh, frame.body, request.surface, m_bodies);
            MarkObstacles(m_bodies, frame.body);
        } else {
            frame.body = BodyFrame{};
        }
        frame.comparison.reset();
        if (const std::optional<ComparisonInfo> info = ComparisonWhileLocked();
            copy != nullptr && mesh != nullptr && info) {
            TakeBodyFrame(*copy, frame.compared, request.comparedSurface, m_bodies);
            MarkObstacles(m_bodies, frame.compared); // the copy has the body's nodes
            frame.comparison =
                WorldFrame::Comparison{info->integratorA, info->integratorB, info->stoppedA,
                                       info->stoppedB,    info->offset,      info->materials};
        } else {
            frame.compared.pictured = false;
        }
        frame.passes = m_passCount.load();
        m_dirty = false;
        changed = true;
    } else {
        // A mesh replaced without a new picture (a read that failed) has none yet.
        for (auto [body, now] : {std::pair{&frame.body, mesh}, std::pair{&frame.compared, copy}}) {
            if (body->pictured && (now == nullptr || now->Serial() != body->mesh)) {
                body->pictured = false;
                changed = true;
            }
        }
    }
    if (changed) {
        ++frame.serial;
    }
    frame.highlight.reset();
    if (mesh != nullptr && request.hoveredNode >= 0 && request.hoveredNode < mesh->m_nodeCount) {
        const CVectorView& p = mesh->Nodes()[request.hoveredNode].m_position;
        frame.highlight = std::array<float, 3>{p[0], p[1], p[2]};
    }
    frame.pullLine.reset();
    const std::optional<int> pulled = request.pullLine && mesh != nullptr && mesh->m_texture
                                          ? m_hands.PulledNode(mesh)
                                          : std::nullopt;
    if (pulled && *pulled >= 0 && *pulled < mesh->m_nodeCount) {
        // As the picture draws force lines: the tip summed in double, stored as float.
        const CNode& node = mesh->Nodes()[*pulled];
        std::array<float, 6> line{};
        for (int k = 0; k < 3; ++k) {
            line[std::size_t(k)] =
                static_cast<float>(double(node.m_position[k]) + double(node.m_externalForce[k]));
            line[std::size_t(k) + 3] = node.m_position[k];
        }
        frame.pullLine = line;
    }
    frame.time = m_simulationTime;
    return changed;
}
