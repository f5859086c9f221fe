#include "session/Session.h"

#include "network/Energy.h"

#include <cmath>
#include <mutex>
#include <new>

bool CSession::ReplaceMesh(const std::function<std::unique_ptr<CMesh>()>& make) {
    bool made = true;
    {
        const std::lock_guard lock(m_meshMutex);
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
        StartNewCurve();
    }
    return made;
}

void CSession::TakeMesh(std::unique_ptr<CMesh> mesh) {
    ReplaceMesh([&] { return std::move(mesh); });
}

CSession::PassResult CSession::RunPass(std::optional<float> floorHeight) {
    m_meshMutex.LockForPass(); // whoever waits for the mesh goes first
    const std::lock_guard lock(m_meshMutex, std::adopt_lock);
    // Read afresh each pass: a dialog may have changed them.
    const float timeIncrement = m_parameters.timeIncrement;
    const float minNodeForce = m_parameters.minNodeForce;
    bool stable = true;
    if (m_mesh) {
        m_hands.ApplyPull(*m_mesh); // a held node is pulled from where it is now
        if (floorHeight) {
            m_mesh->StepWithFloor(timeIncrement, minNodeForce, *floorHeight);
        } else {
            m_mesh->Step(timeIncrement, minNodeForce);
        }
        stable = !FirstNonFiniteNode(*m_mesh);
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
    return {timeIncrement, stable};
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
    if (m_energyWanted.load()) {
        AppendEnergySample();
    }
}

void CSession::AppendEnergySample() {
    if (!m_mesh) {
        return;
    }
    const MeshEnergy energy = ComputeEnergy(*m_mesh);
    m_energyHistory.Append({m_simulationTime, energy.kinetic, energy.spring, energy.Total()});
}

std::optional<std::int32_t> CSession::FirstNonFiniteNode(const CMesh& mesh) {
    const CNode* nodes = mesh.Nodes();
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        const CVector& position = nodes[index].m_position;
        const CVector& velocity = nodes[index].m_velocity;
        for (int axis = 0; axis < position.Count(); ++axis) {
            if (!std::isfinite(position[axis])) {
                return index;
            }
        }
        for (int axis = 0; axis < velocity.Count(); ++axis) {
            if (!std::isfinite(velocity[axis])) {
                return index;
            }
        }
    }
    return std::nullopt;
}

std::unique_ptr<CMesh> CSession::EmptyMesh(float nodeMass) noexcept {
    try {
        return std::make_unique<CMesh>(0, 0, 0, nodeMass);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
