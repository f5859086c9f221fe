/*
 * Holds the session's comparison, its reads of the mesh and its energy curves. The public reads
 * take the mesh lock and return copies, so their results stay valid after the lock is released.
 * The helpers that restart a curve or copy the body take no lock themselves and count on the
 * caller holding it. A comparison and the curves are tied together: starting or ending one begins
 * new curves, so both bodies' samples share their times.
 */
#include "session/Session.h"

#include "meshfile/state/StateFile.h"
#include "network/Energy.h"
#include "network/integrate/StepRequest.h"
#include "network/step/StepPass.h"
#include "session/compare/Comparison.h"
#include "session/compare/MaterialCopy.h"

#include <array>
#include <mutex>
#include <new>

CSession::CSession(StartCopy startCopy) : m_startCopy(startCopy) {}

CSession::~CSession() = default;

bool CSession::StartComparisonLocked(const command::StartComparison& start) {
    if (!m_mesh) {
        return false;
    }
    // The choices are parked in a body without a mesh because RecopyComparedBody reads them from
    // m_compared; it then replaces that body with a complete one or clears it.
    m_compared = ComparedBody{};
    m_compared->integrator = start.second;
    m_compared->keepStoppedState = start.keepStoppedState;
    m_compared->material = start.material;
    RecopyComparedBody();
    StartNewCurve();
    m_dirty = true;
    // Empty here means the copy could not be made, for want of memory or of the material.
    return m_compared.has_value();
}

void CSession::SetStepThreads(int threads) {
    const std::lock_guard lock(m_meshMutex);
    // Stored as well as applied, because TakeIn gives the same count to meshes that arrive later.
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
    // m_compared must hold a value on entry. Its choices are copied out first, since the reset
    // below destroys them.
    const Integrator second = m_compared->integrator;
    const bool keepStoppedState = m_compared->keepStoppedState;
    const std::optional<fem::MaterialKind> material = m_compared->material;
    m_compared.reset(); // the old copy goes first
    if (!m_mesh) {
        return;
    }
    try {
        std::unique_ptr<CMesh> copy = CopyBody(*m_mesh);
        if (material && !MakeMaterialCopy(*copy, *material, m_parameters)) {
            return; // nothing to make the other material of: nothing is compared
        }
        TakeIn(*copy);
        const float offset = ComparisonOffset(*m_mesh);
        // The copy starts in the same state as the mesh, so a body that is already non-finite
        // counts as stopped on both sides.
        const bool stoppedA = FirstNonFiniteNode(*m_mesh).has_value();
        ComparedBody body;
        body.mesh = std::move(copy);
        body.integrator = second;
        body.offset = offset;
        body.stoppedA = body.stoppedB = stoppedA;
        body.keepStoppedState = keepStoppedState;
        body.material = material;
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

fem::MaterialKind CSession::BodyMaterial() const {
    const std::lock_guard lock(m_meshMutex);
    return m_mesh ? MaterialOf(*m_mesh) : fem::MaterialKind::Springs;
}

// Takes no lock, so a caller that already holds it can ask; Comparison would wait for itself
// there, as the mutex is not recursive.
std::optional<CSession::ComparisonInfo> CSession::ComparisonWhileLocked() const {
    if (!m_compared) {
        return std::nullopt;
    }
    ComparisonInfo info{m_parameters.integrator, m_compared->integrator, m_compared->stoppedA,
                        m_compared->stoppedB,    m_compared->offset,     std::nullopt};
    if (m_compared->material && m_mesh) {
        info.materials = std::array{MaterialOf(*m_mesh), MaterialOf(*m_compared->mesh)};
    }
    return info;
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
        // Node indices run along x first, then y, then z. With sizes 4 and 3 along x and y, node
        // 17 gives 17 % 4 = 1, 17 / 4 % 3 = 1 and 17 / 12 = 1, the cell (1, 1, 1).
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
    // The exchange returns the earlier setting, so asking again for the same one leaves the
    // running curve alone.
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
    // With the curve switched off, both histories stay empty and no energy is summed.
    if (m_energyWanted.load()) {
        AppendEnergySample();
    }
}

void CSession::AppendEnergySample() {
    if (!m_mesh) {
        return;
    }
    const MeshEnergy energy = ComputeEnergy(*m_mesh, m_parameters.gravity);
    m_energyHistory.Append({m_simulationTime, energy.kinetic, energy.Stored(), energy.Total()});
    // The copy's sample takes the same time and gravity as the mesh's, so the two curves can be
    // compared point by point.
    if (m_compared) {
        const MeshEnergy copy = ComputeEnergy(*m_compared->mesh, m_parameters.gravity);
        m_comparedHistory.Append({m_simulationTime, copy.kinetic, copy.Stored(), copy.Total()});
    }
}

// Being noexcept, it turns a failed allocation into null, so callers must expect no mesh at all.
std::unique_ptr<CMesh> CSession::EmptyMesh(float nodeMass) noexcept {
    try {
        return std::make_unique<CMesh>(0, 0, 0, nodeMass);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
