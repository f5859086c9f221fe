/*
 * Keeps one held pull and turns it into external forces on the mesh's nodes. Starting a pull
 * records the node, its force and the region around it; aiming moves the target and applies the
 * load at once; ending writes the recorded forces back. The pull remembers its mesh by address,
 * and Holds checks that address before the mesh is touched through the pull.
 */
#include "session/MeshHands.h"

#include "network/Mesh.h"
#include "network/step/GrabRegion.h"
#include "network/step/StepPass.h"

#include <utility>

namespace {

CMeshHands::Point3 ToPoint(const CVectorView& v) {
    return {v[0], v[1], v[2]};
}

} // namespace

CMeshHands::Point3 CMeshHands::PullForce(double stiffness, const Point3& target,
                                         const Point3& position) {
    return step::PullForce(stiffness, target, position);
}

bool CMeshHands::Holds(const CMesh* mesh) const {
    // The index is checked against the current node count too, so a mesh at the same address with
    // fewer nodes does not count as held.
    return m_pull && mesh != nullptr && m_pull->mesh == mesh && m_pull->node < mesh->m_nodeCount;
}

bool CMeshHands::StartPull(CMesh& mesh, int node, double radius) {
    if (node < 0 || node >= mesh.m_nodeCount) {
        return false;
    }
    const CNode& held = mesh.Nodes()[node];
    const CVectorView& force = held.m_externalForce;
    std::vector<step::PullMember> region = GrabRegion(mesh, node, radius);
    m_pull = HeldPull{
        &mesh,
        node,
        {force[0], force[1], force[2]},
        ToPoint(held.m_position),
        region.empty() ? nullptr
                       : std::make_shared<const std::vector<step::PullMember>>(std::move(region))};
    return true;
}

std::optional<int> CMeshHands::PulledNode(const CMesh* mesh) const {
    if (!Holds(mesh)) {
        return std::nullopt;
    }
    return m_pull->node;
}

void CMeshHands::AimPull(CMesh& mesh, const Point3& target) {
    if (!Holds(&mesh)) {
        m_pull.reset(); // the mesh was replaced under the hand
        return;
    }
    m_pull->target = target;
    ApplyPull(mesh);
}

void CMeshHands::ApplyPull(CMesh& mesh) const {
    if (const std::optional<step::Pull> pull = PullLoad(&mesh)) {
        ::ApplyPull(mesh, *pull);
    }
}

std::optional<step::Pull> CMeshHands::PullLoad(const CMesh* mesh) const {
    if (!Holds(mesh)) {
        return std::nullopt;
    }
    // The region goes along as a shared pointer to a const list, so handing out the load copies no
    // members.
    return step::Pull{m_pull->node, m_pull->target, kPullStiffness, m_pull->region};
}

bool CMeshHands::EndPull(CMesh* mesh) {
    if (!m_pull) {
        return false;
    }
    // When the given mesh is not the held one, or is null, no force is written, but the pull is
    // still dropped and true returned.
    if (Holds(mesh)) {
        const auto& before = m_pull->forceBefore;
        mesh->Nodes()[m_pull->node].m_externalForce.Set(before[0], before[1], before[2]);
        if (m_pull->region) {
            for (const step::PullMember& member : *m_pull->region) {
                if (member.node < mesh->m_nodeCount) {
                    const auto& f = member.forceBefore;
                    mesh->Nodes()[member.node].m_externalForce.Set(f[0], f[1], f[2]);
                }
            }
        }
    }
    m_pull.reset();
    return true;
}

bool CMeshHands::TogglePin(CMesh& mesh, int node) {
    if (node < 0 || node >= mesh.m_nodeCount) {
        return false;
    }
    CNode& chosen = mesh.Nodes()[node];
    chosen.m_fixed = !chosen.m_fixed;
    return true;
}

CMeshHands CMeshHands::Kept(const CMesh* mesh) const {
    CMeshHands kept = *this;
    if (kept.m_pull && !Holds(mesh)) {
        kept.m_pull->mesh = nullptr; // held on a mesh that went: it still lets go, of nothing
    }
    return kept;
}

CMeshHands CMeshHands::Rebound(const CMesh* mesh) const {
    CMeshHands rebound = *this;
    if (rebound.m_pull && rebound.m_pull->mesh != nullptr) {
        // A pull whose mesh Kept set to null stays on no mesh; only one still held moves to the
        // rebuilt body, with the same node index and recorded forces.
        rebound.m_pull->mesh = mesh;
    }
    return rebound;
}
