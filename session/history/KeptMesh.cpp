/*
 * Turns a mesh into plain values and back, and tells how much memory those values take. KeepMesh
 * gets the spring order from a cache the caller passes in, so keeping the same mesh repeatedly
 * searches for it only once per topology. RebuildMesh sets the texture and error fields after
 * BuildMesh, since they are kept beside the snapshot.
 */
#include "session/history/KeptMesh.h"

#include "meshfile/state/SpringOrder.h"
#include "network/Mesh.h"

std::span<const OrderedSpring> CSpringOrderCache::For(const CMesh& mesh) {
    if (!m_found || m_serial != mesh.Serial() || m_topology != mesh.TopologyVersion()) {
        m_found = false; // until found: OrderedSprings may throw
        m_order = OrderedSprings(mesh);
        m_serial = mesh.Serial();
        m_topology = mesh.TopologyVersion();
        m_found = true;
    }
    // The span points into m_order, so it holds only until a later call finds a new order.
    return m_order;
}

KeptMesh KeepMesh(const CMesh& mesh, CSpringOrderCache& orders) {
    KeptMesh kept;
    kept.snapshot = TakeSnapshot(mesh, orders.For(mesh));
    kept.texture = mesh.m_texture;
    kept.error = mesh.m_error;
    kept.errorLine = mesh.m_errorLine;
    kept.errorReason = mesh.m_errorReason;
    return kept;
}

std::unique_ptr<CMesh> RebuildMesh(const KeptMesh& kept) {
    std::unique_ptr<CMesh> mesh = BuildMesh(kept.snapshot);
    mesh->m_texture = kept.texture;
    mesh->m_error = kept.error;
    mesh->m_errorLine = kept.errorLine;
    mesh->m_errorReason = kept.errorReason;
    return mesh;
}

std::size_t KeptBytes(const KeptMesh& kept) {
    const MeshSnapshot& s = kept.snapshot;
    // Capacities are counted, not sizes, because vectors hold on to their spare room too.
    return sizeof(KeptMesh) + s.nodes.capacity() * sizeof(NodeSnapshot) +
           s.springs.capacity() * sizeof(SpringSnapshot) +
           (s.quadCorners.capacity() + s.surfaceTriangles.capacity()) * sizeof(std::int32_t) +
           s.latticeBodies.capacity() * sizeof(LatticeBody) + s.surfaceFirstSides.capacity() +
           kept.errorReason.capacity();
}
