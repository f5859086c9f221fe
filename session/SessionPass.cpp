#include "meshfile/state/StateFile.h"
#include "network/Energy.h"
#include "network/integrate/StepRequest.h"
#include "network/step/StepPass.h"
#include "session/Session.h"
#include "session/compare/Comparison.h"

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

CSession::PassResult CSession::StepLocked() {
    const PassFloor floor = m_journalFloor;
    // Read afresh each pass: a dialog may have changed them.
    StepRequest request =
        StepRequestFor(m_parameters, floor == PassFloor::World ? m_floorHeight : std::nullopt);
    request.pull = m_hands.PullLoad(m_mesh.get()); // aimed from where its node is now
    const float timeIncrement = request.timeIncrement;
    bool stable = true;
    std::int64_t torn = 0;
    if (m_mesh && m_compared) {
        stable = RunComparedPass(request, torn);
        m_simulationTime += timeIncrement;
        ++m_passCount;
        m_dirty = true; // a stopped body shows its last finite state
        return {timeIncrement, stable, torn};
    }
    if (m_mesh) {
        const PassReport pass = StepPass(*m_mesh, request, m_bodies);
        torn = pass.springsTorn;
        stable = pass.Stable();
    }
    m_simulationTime += timeIncrement; // single precision, as shown
    ++m_passCount;
    // Only when the plot takes a new point; an unstable state always, it ends the curve.
    if (m_energyWanted.load() && (!stable || m_energyHistory.NeedsSample(m_simulationTime))) {
        AppendEnergySample();
    }
    if (stable) {
        m_dirty = true;
    }
    return {timeIncrement, stable, torn};
}

bool CSession::TakeFrame(WorldFrame& frame, const FrameRequest& request) {
    const std::lock_guard lock(m_meshMutex);
    CMesh* mesh = m_mesh.get();
    CMesh* copy = ComparedMesh();
    bool changed = false;
    if (m_dirty) {
        if (mesh != nullptr) {
            // The drawn picture leaves every flag clear; the next spring pass reads them.
            ApplyAndRecord(command::ClearVisitedFlags{});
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

bool CSession::RunComparedPass(StepRequest request, std::int64_t& torn) {
    ComparedBody& compared = *m_compared;
    std::array<ComparedStepper, 2> bodies{
        ComparedStepper{m_mesh.get(), m_parameters.integrator, compared.stoppedA},
        ComparedStepper{compared.mesh.get(), compared.integrator, compared.stoppedB}};
    const float time = m_simulationTime + request.timeIncrement;
    const bool energy = m_energyWanted.load();
    compared.steppedA = !compared.stoppedA;
    compared.steppedB = !compared.stoppedB;
    // After each body's pass (the same pull by node index, aimed from where
    // each body's node is): an energy sample when its curve takes one (the
    // non-finite one ends it), and a stopped body's last finite state put
    // back unless it keeps the state its guard found.
    CEnergyHistory* histories[] = {&m_energyHistory, &m_comparedHistory};
    StepComparedPass(bodies, request, m_bodies, [&](std::size_t b, const PassReport& pass) {
        CMesh& mesh = *bodies[b].mesh;
        const bool stopped = bodies[b].stopped;
        torn += pass.springsTorn;
        if (energy && (stopped || histories[b]->NeedsSample(time))) {
            const MeshEnergy e = ComputeEnergy(mesh, m_parameters.gravity);
            histories[b]->Append({time, e.kinetic, e.Stored(), e.Total()});
        }
        if (stopped && !compared.keepStoppedState) {
            RestoreStepStart(mesh);
        }
    });
    compared.stoppedA = bodies[0].stopped;
    compared.stoppedB = bodies[1].stopped;
    return !(compared.stoppedA && compared.stoppedB);
}
