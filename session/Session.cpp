#include "session/Session.h"

#include "meshfile/state/StateFile.h"
#include "network/Energy.h"
#include "network/integrate/StepRequest.h"
#include "network/step/StepPass.h"
#include "session/bodies/SceneFile.h"
#include "session/compare/Comparison.h"

#include <mutex>
#include <new>

bool CSession::ReplaceMesh(const std::function<std::unique_ptr<CMesh>()>& make) {
    {
        const std::lock_guard lock(m_meshMutex);
        m_floorHeight = kDefaultFloorHeight; // a new body falls onto the floor
    }
    const bool made = ReplaceMeshKeepingStart(make);
    KeepStart(std::string());
    return made;
}

void CSession::KeepStart(std::optional<std::string> textureFile) {
    const std::lock_guard lock(m_meshMutex);
    std::string name =
        textureFile ? std::move(*textureFile) : (m_start ? m_start->textureFile : std::string());
    if (!m_mesh || m_startCopy == StartCopy::None) {
        m_start.reset();
        return;
    }
    try {
        m_start = StartState{TakeSnapshot(*m_mesh), std::move(name), m_simulationTime, m_bodies};
    } catch (const std::bad_alloc&) {
        m_start.reset(); // no memory for a copy: this body cannot be reset
    }
}

bool CSession::ResetToStart() {
    if (!m_start) {
        return false;
    }
    const bool made = ReplaceMeshKeepingStart([this] {
        std::unique_ptr<CMesh> mesh = BuildMesh(m_start->mesh);
        if (!m_start->textureFile.empty()) {
            LoadStateTexture(*mesh, m_start->textureFile, "");
        }
        return mesh;
    });
    const std::lock_guard lock(m_meshMutex);
    m_simulationTime = made ? m_start->time : 0.0f;
    if (made) {
        m_bodies = m_start->bodies;
    }
    return made;
}

CSession::AddResult CSession::OpenScene(const std::string& path, const ImportSettings& import) {
    AddResult result;
    const ReadScene read = ReadSceneFile(path);
    if (!read.error.empty()) {
        result.error = read.error;
        return result;
    }
    SimulationParameters parameters;
    {
        const std::lock_guard lock(m_meshMutex);
        parameters = m_parameters;
    }
    SceneWorld world;
    try {
        world = BuildSceneWorld(read.scene, path, parameters, import);
    } catch (const std::bad_alloc&) {
        result.error = path + ": there is not enough memory for the scene";
        return result;
    }
    if (!world.mesh) {
        result.error = std::move(world.error);
        result.cancelled = world.cancelled;
        return result;
    }
    ReplaceMeshKeepingStart([&world] { return std::move(world.mesh); });
    {
        const std::lock_guard lock(m_meshMutex);
        m_bodies = std::move(world.bodies);
        m_parameters = world.parameters;
        m_floorHeight = world.floorHeight;
    }
    KeepStart(std::string());
    return result;
}

void CSession::SetBodies(BodyTable bodies) {
    const std::lock_guard lock(m_meshMutex);
    m_bodies = std::move(bodies);
}

CSession::AddResult CSession::AddBody(const BodyRequest& request) {
    AddResult result;
    {
        const std::lock_guard lock(m_meshMutex);
        AddedBody added;
        try {
            added = AddToWorld(m_mesh.get(), m_bodies, request);
        } catch (const std::bad_alloc&) {
            result.error = "there is not enough memory for the body";
            return result;
        }
        if (!added.mesh) {
            result.error = std::move(added.error);
            result.cancelled = added.cancelled;
            return result;
        }
        m_hands.EndPull(nullptr);
        m_mesh = std::move(added.mesh);
        m_dirty = true;
        if (m_compared) {
            RecopyComparedBody();
        }
        StartNewCurve();
    }
    KeepStart();
    return result;
}

bool CSession::ReplaceMeshKeepingStart(const std::function<std::unique_ptr<CMesh>()>& make) {
    bool made = true;
    {
        const std::lock_guard lock(m_meshMutex);
        // A pull ends with its mesh; the new mesh may even reuse the old one's address.
        m_hands.EndPull(nullptr);
        m_bodies = {};  // a new mesh is one body until told otherwise
        m_mesh.reset(); // the old mesh and its picture go first
        try {
            m_mesh = make();
        } catch (const std::bad_alloc&) {
            made = false;
            m_mesh = EmptyMesh(m_parameters.nodeMass);
        }
        m_simulationTime = 0.0f;
        if (made && m_mesh && m_mesh->m_error == Ok) {
            m_dirty = true; // a mesh the reader gave up on has nothing new to show
        }
        if (m_compared) {
            RecopyComparedBody();
        }
        StartNewCurve();
    }
    return made;
}

void CSession::TakeMesh(std::unique_ptr<CMesh> mesh) {
    ReplaceMesh([&] { return std::move(mesh); });
}

CSession::PassResult CSession::RunPass(PassFloor floor) {
    m_meshMutex.LockForPass(); // whoever waits for the mesh goes first
    const std::lock_guard lock(m_meshMutex, std::adopt_lock);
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

bool CSession::RunComparedPass(StepRequest request, std::int64_t& torn) {
    ComparedBody& compared = *m_compared;
    CMesh& a = *m_mesh;
    CMesh& b = *compared.mesh;
    const float time = m_simulationTime + request.timeIncrement;
    const bool energy = m_energyWanted.load();
    // Each body: its pass (the same pull by node index, aimed from where
    // each body's node is), an energy sample when its curve takes one (the
    // non-finite one ends it), and its last finite state put back.
    const auto step = [&](CMesh& mesh, Integrator integrator, bool& stopped,
                          CEnergyHistory& history) {
        if (stopped) {
            return;
        }
        request.integrator = integrator;
        const PassReport pass = StepPass(mesh, request);
        torn += pass.springsTorn;
        stopped = !pass.Stable();
        if (energy && (stopped || history.NeedsSample(time))) {
            const MeshEnergy e = ComputeEnergy(mesh, m_parameters.gravity);
            history.Append({time, e.kinetic, e.spring, e.Total()});
        }
        if (stopped) {
            RestoreStepStart(mesh);
        }
    };
    step(a, m_parameters.integrator, compared.stoppedA, m_energyHistory);
    if (!compared.stoppedB) {
        ShareLoads(a, b);
    }
    step(b, compared.integrator, compared.stoppedB, m_comparedHistory);
    return !(compared.stoppedA && compared.stoppedB);
}

bool CSession::StartComparison(Integrator second) {
    const std::lock_guard lock(m_meshMutex);
    if (!m_mesh) {
        return false;
    }
    m_compared = ComparedBody{nullptr, second, 0.0f, false, false};
    RecopyComparedBody();
    StartNewCurve();
    m_dirty = true;
    return m_compared.has_value();
}

void CSession::RecopyComparedBody() {
    const Integrator second = m_compared->integrator;
    m_compared.reset(); // the old copy goes first
    if (!m_mesh) {
        return;
    }
    try {
        std::unique_ptr<CMesh> copy = CopyBody(*m_mesh);
        const float offset = ComparisonOffset(*m_mesh);
        const bool stoppedA = FirstNonFiniteNode(*m_mesh).has_value();
        m_compared = ComparedBody{std::move(copy), second, offset, stoppedA, stoppedA};
    } catch (const std::bad_alloc&) {
        m_compared.reset(); // no memory for a copy: nothing is compared
    }
}

void CSession::EndComparison() {
    const std::lock_guard lock(m_meshMutex);
    m_compared.reset();
    m_comparedHistory.Reset();
    StartNewCurve();
    m_dirty = true;
}

void CSession::SetComparedIntegrator(Integrator second) {
    const std::lock_guard lock(m_meshMutex);
    if (m_compared) {
        m_compared->integrator = second;
    }
}

std::optional<CSession::ComparisonInfo> CSession::Comparison() {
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

CSession::Point3 ToPoint(const CVector& v) {
    return {v[0], v[1], v[2]};
}

} // namespace

std::vector<CSession::Point3> CSession::NodePositions() {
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

std::optional<CSession::NodeInfo> CSession::Node(int index) {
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

bool CSession::StartPull(int node) {
    const std::lock_guard lock(m_meshMutex);
    return m_mesh && m_hands.StartPull(*m_mesh, node);
}

std::optional<int> CSession::PulledNode() {
    const std::lock_guard lock(m_meshMutex);
    return m_hands.PulledNode(m_mesh.get());
}

bool CSession::AimPull(const std::function<std::optional<Point3>(const Point3& position)>& aim) {
    const std::lock_guard lock(m_meshMutex);
    const std::optional<int> node = m_hands.PulledNode(m_mesh.get());
    if (!node) {
        m_hands.EndPull(m_mesh.get());
        return false;
    }
    if (const std::optional<Point3> target = aim(ToPoint(m_mesh->Nodes()[*node].m_position))) {
        m_hands.AimPull(*m_mesh, *target);
    } else {
        m_hands.ApplyPull(*m_mesh);
    }
    return true;
}

bool CSession::EndPull() {
    const std::lock_guard lock(m_meshMutex);
    return m_hands.EndPull(m_mesh.get());
}

bool CSession::TogglePin(int node) {
    const std::lock_guard lock(m_meshMutex);
    return m_mesh && CMeshHands::TogglePin(*m_mesh, node);
}

void CSession::ClearForces() {
    const std::lock_guard lock(m_meshMutex);
    if (!m_mesh) {
        return;
    }
    CNode* nodes = m_mesh->Nodes();
    for (std::int32_t n = 0; n < m_mesh->m_nodeCount; ++n) {
        nodes[n].m_externalForce.Set(0.0f, 0.0f, 0.0f);
    }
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
