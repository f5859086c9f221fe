#include "session/Session.h"

#include "meshfile/state/StateFile.h"
#include "network/Energy.h"
#include "network/integrate/StepRequest.h"
#include "network/step/StepPass.h"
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
        const PassReport pass = StepPass(*m_mesh, request);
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
            frame.comparison = WorldFrame::Comparison{info->integratorA, info->integratorB,
                                                      info->stoppedA, info->stoppedB, info->offset};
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
    StepComparedPass(bodies, request, [&](std::size_t b, const PassReport& pass) {
        CMesh& mesh = *bodies[b].mesh;
        const bool stopped = bodies[b].stopped;
        torn += pass.springsTorn;
        if (energy && (stopped || histories[b]->NeedsSample(time))) {
            const MeshEnergy e = ComputeEnergy(mesh, m_parameters.gravity);
            histories[b]->Append({time, e.kinetic, e.spring, e.Total()});
        }
        if (stopped && !compared.keepStoppedState) {
            RestoreStepStart(mesh);
        }
    });
    compared.stoppedA = bodies[0].stopped;
    compared.stoppedB = bodies[1].stopped;
    return !(compared.stoppedA && compared.stoppedB);
}

bool CSession::StartComparisonLocked(const command::StartComparison& start) {
    if (!m_mesh) {
        return false;
    }
    m_compared = ComparedBody{};
    m_compared->integrator = start.second;
    m_compared->keepStoppedState = start.keepStoppedState;
    RecopyComparedBody();
    StartNewCurve();
    m_dirty = true;
    return m_compared.has_value();
}

void CSession::SetStepThreads(int threads) {
    const std::lock_guard lock(m_meshMutex);
    m_stepThreads = threads;
    if (m_mesh) {
        m_mesh->SetStepThreads(threads);
    }
    if (CMesh* const copy = ComparedMesh()) {
        copy->SetStepThreads(threads);
    }
}

void CSession::TakeIn(CMesh& mesh) const {
    mesh.SetStepThreads(m_stepThreads.load());
    mesh.m_surface.NoteFirstSides(mesh);
}

void CSession::RecopyComparedBody() {
    const Integrator second = m_compared->integrator;
    const bool keepStoppedState = m_compared->keepStoppedState;
    m_compared.reset(); // the old copy goes first
    if (!m_mesh) {
        return;
    }
    try {
        std::unique_ptr<CMesh> copy = CopyBody(*m_mesh);
        TakeIn(*copy);
        const float offset = ComparisonOffset(*m_mesh);
        const bool stoppedA = FirstNonFiniteNode(*m_mesh).has_value();
        ComparedBody body;
        body.mesh = std::move(copy);
        body.integrator = second;
        body.offset = offset;
        body.stoppedA = body.stoppedB = stoppedA;
        body.keepStoppedState = keepStoppedState;
        m_compared = std::move(body);
    } catch (const std::bad_alloc&) {
        m_compared.reset(); // no memory for a copy: nothing is compared
    }
}

void CSession::EndComparisonLocked() {
    m_compared.reset();
    m_comparedHistory.Reset();
    StartNewCurve();
    m_dirty = true;
}

std::optional<CSession::ComparisonInfo> CSession::Comparison() const {
    const std::lock_guard lock(m_meshMutex);
    return ComparisonWhileLocked();
}

std::optional<CSession::ComparisonInfo> CSession::ComparisonWhileLocked() const {
    if (!m_compared) {
        return std::nullopt;
    }
    return ComparisonInfo{m_parameters.integrator, m_compared->integrator, m_compared->stoppedA,
                          m_compared->stoppedB, m_compared->offset};
}

namespace {

CSession::Point3 ToPoint(const CVectorView& v) {
    return {v[0], v[1], v[2]};
}

} // namespace

std::vector<CSession::Point3> CSession::NodePositions() const {
    const std::lock_guard lock(m_meshMutex);
    std::vector<Point3> positions;
    if (!m_mesh) {
        return positions;
    }
    positions.reserve(static_cast<std::size_t>(m_mesh->m_nodeCount));
    const CNode* nodes = m_mesh->Nodes();
    for (std::int32_t n = 0; n < m_mesh->m_nodeCount; ++n) {
        positions.push_back(ToPoint(nodes[n].m_position));
    }
    return positions;
}

std::optional<CSession::NodeInfo> CSession::Node(int index) const {
    const std::lock_guard lock(m_meshMutex);
    if (!m_mesh || index < 0 || index >= m_mesh->m_nodeCount) {
        return std::nullopt;
    }
    const CMesh& mesh = *m_mesh;
    const CNode& node = mesh.Nodes()[index];
    NodeInfo info{ToPoint(node.m_position), ToPoint(node.m_velocity), node.m_mass, node.m_fixed,
                  std::nullopt};
    if (mesh.m_isLattice && mesh.m_sizeX > 0 && mesh.m_sizeY > 0) {
        info.latticeCell =
            std::array<int, 3>{index % mesh.m_sizeX, index / mesh.m_sizeX % mesh.m_sizeY,
                               index / (mesh.m_sizeX * mesh.m_sizeY)};
    }
    return info;
}

std::optional<int> CSession::PulledNode() const {
    const std::lock_guard lock(m_meshMutex);
    return m_hands.PulledNode(m_mesh.get());
}

void CSession::SetEnergyWanted(bool wanted) {
    if (m_energyWanted.exchange(wanted) == wanted) {
        return;
    }
    const std::lock_guard lock(m_meshMutex);
    StartNewCurve();
}

void CSession::RestartEnergyCurve() {
    const std::lock_guard lock(m_meshMutex);
    StartNewCurve();
}

void CSession::StartNewCurve() {
    m_energyHistory.Reset();
    m_comparedHistory.Reset();
    if (m_energyWanted.load()) {
        AppendEnergySample();
    }
}

void CSession::AppendEnergySample() {
    if (!m_mesh) {
        return;
    }
    const MeshEnergy energy = ComputeEnergy(*m_mesh, m_parameters.gravity);
    m_energyHistory.Append({m_simulationTime, energy.kinetic, energy.spring, energy.Total()});
    if (m_compared) {
        const MeshEnergy copy = ComputeEnergy(*m_compared->mesh, m_parameters.gravity);
        m_comparedHistory.Append({m_simulationTime, copy.kinetic, copy.spring, copy.Total()});
    }
}

std::unique_ptr<CMesh> CSession::EmptyMesh(float nodeMass) noexcept {
    try {
        return std::make_unique<CMesh>(0, 0, 0, nodeMass);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
