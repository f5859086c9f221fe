// CSession: the reads of the world, each under the lock.

#include "meshfile/MeshError.h"
#include "network/integrate/StabilityEstimate.h"
#include "session/Session.h"

#include <limits>
#include <mutex>

// Answers questions about the world by value, each under m_meshMutex, so one answer does not mix
// two passes. Separate calls may see different passes, since the lock is released between them.
// The stability reads run their estimate while holding the lock, so a pass waits for them.
float CSession::Time() const {
    const std::lock_guard lock(m_meshMutex);
    return m_simulationTime;
}

SimulationParameters CSession::CurrentParameters() const {
    const std::lock_guard lock(m_meshMutex);
    return m_parameters;
}

// An empty result means there is no mesh; a mesh that carries an error is still described, with
// its code, line and message.
std::optional<CSession::BodyInfo> CSession::Body() const {
    const std::lock_guard lock(m_meshMutex);
    if (!m_mesh) {
        return std::nullopt;
    }
    const CMesh& mesh = *m_mesh;
    const bool keepsConstants =
        !mesh.m_isLattice && (!mesh.m_surfaceTriangles.empty() || !m_bodies.bodies.empty());
    return BodyInfo{mesh.m_nodeCount, mesh.m_isLattice, {mesh.m_sizeX, mesh.m_sizeY, mesh.m_sizeZ},
                    mesh.m_error,     mesh.m_errorLine, MeshErrorMessage(mesh.m_error),
                    keepsConstants};
}

// Mesh, time and settings are taken under one lock, so they belong together.
CSession::WorldState CSession::TakeWorldState() const {
    const std::lock_guard lock(m_meshMutex);
    WorldState state;
    if (m_mesh) {
        state.mesh = TakeSnapshot(*m_mesh);
    }
    state.parameters = m_parameters;
    state.time = m_simulationTime;
    state.floorHeight = m_floorHeight;
    state.bodies = m_bodies;
    return state;
}

std::vector<CSession::BodyStability> CSession::StableIncrements() const {
    const std::lock_guard lock(m_meshMutex);
    const std::optional<ComparisonInfo> comparison = ComparisonWhileLocked();
    struct Body {
        const CMesh* mesh;
        Integrator integrator;
    };
    std::vector<Body> bodies;
    // The world's own body is left out only if a comparison has stopped it. With both bodies
    // stopped the result is empty.
    if (!comparison || !comparison->stoppedA) {
        bodies.push_back({m_mesh.get(), m_parameters.integrator});
    }
    if (comparison && !comparison->stoppedB) {
        bodies.push_back({ComparedMesh(), comparison->integratorB});
    }
    std::vector<BodyStability> estimates;
    for (const Body& body : bodies) {
        // The list may hold a null mesh when the world has no body, so it is filtered here.
        if (body.mesh == nullptr || body.mesh->m_nodeCount == 0) {
            continue;
        }
        const StabilityEstimate estimate =
            EstimateStability(*body.mesh, body.integrator, m_parameters.drag);
        estimates.push_back({body.integrator, estimate.stableIncrement});
    }
    return estimates;
}

double CSession::StableIncrement(Integrator integrator, float drag) const {
    const std::lock_guard lock(m_meshMutex);
    // Without a mesh nothing limits the increment, hence infinity.
    return m_mesh != nullptr ? EstimateStability(*m_mesh, integrator, drag).stableIncrement
                             : std::numeric_limits<double>::infinity();
}
