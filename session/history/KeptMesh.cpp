#include "session/history/KeptMesh.h"

#include "network/Mesh.h"

KeptMesh KeepMesh(const CMesh& mesh) {
    KeptMesh kept;
    kept.snapshot = TakeSnapshot(mesh);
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
    return sizeof(KeptMesh) + s.nodes.capacity() * sizeof(NodeSnapshot) +
           s.springs.capacity() * sizeof(SpringSnapshot) +
           (s.quadCorners.capacity() + s.surfaceTriangles.capacity()) * sizeof(std::int32_t) +
           s.latticeBodies.capacity() * sizeof(LatticeBody) + s.surfaceFirstSides.capacity() +
           kept.errorReason.capacity();
}
