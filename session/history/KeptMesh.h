#pragma once

#include "meshfile/state/MeshSnapshot.h"
#include "meshfile/state/SpringOrder.h"
#include "network/RgbImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CMesh;

// A mesh held in memory as plain values, so that it can be built again as
// it was: its snapshot (every field a pass reads, and the surface sides it
// noted first, which decide the faces later cuts take away), the bitmap it
// showed (shared, never changed) and how its reading ended.
struct KeptMesh {
    MeshSnapshot snapshot;
    std::shared_ptr<RgbImage> texture;
    std::int32_t error = 0;
    std::int32_t errorLine = 0;
    std::string errorReason;
};

// A mesh's springs in their creation order (OrderedSprings), found
// again only when the mesh is another or its spring lists changed: finding
// it takes longer than copying the values, and most keyframes of a history
// follow one with the same springs.
class CSpringOrderCache {
public:
    std::span<const OrderedSpring> For(const CMesh& mesh);

private:
    bool m_found = false;
    std::uint64_t m_serial = 0;   // CMesh::Serial of the mesh it was found for
    std::uint64_t m_topology = 0; // its CMesh::TopologyVersion then
    std::vector<OrderedSpring> m_order;
};

// Throws std::bad_alloc when memory runs out.
KeptMesh KeepMesh(const CMesh& mesh, CSpringOrderCache& orders);
// A new mesh that steps and is drawn as the kept one was; its step threads
// are the caller's to set. Throws std::bad_alloc when memory runs out.
std::unique_ptr<CMesh> RebuildMesh(const KeptMesh& kept);
// The bytes the kept values take (the bitmap, shared, not counted).
std::size_t KeptBytes(const KeptMesh& kept);
