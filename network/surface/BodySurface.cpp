/*
 * Gathers the visible faces of a mesh and keeps them until the node count, the topology version,
 * the texturing or the division into bodies changes. Faces makes that check and has Collect
 * rebuild everything, from the textured quads or else from surface triangles and lattices. The
 * first collection records which sides of each candidate face have springs, and later ones leave
 * out a face that has lost such a side. The record is matched by position, so candidates must come
 * in the same order each time. The body starts have to be current before a later Collect, which
 * looks up bodies in them.
 */
#include "BodySurface.h"

#include "LatticeFaces.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/cut/OpenedFaces.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace {

// Versions are unique across surfaces, so a reader keyed on one never
// mistakes another body's faces for the ones it copied.
std::uint64_t NextVersion() {
    // Atomic, so that surfaces collected on different threads still get different numbers.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

bool Inside(std::int32_t index, int count) {
    return index >= 0 && index < count;
}

} // namespace

// The first collection keeps every face and appends its sides without looking at f, so calls must
// then come with f rising from 0. Later a face stays while all its recorded sides remain: recorded
// 111 and now 101 drops it, recorded 101 and now 111 keeps it. A side without a spring at first is
// therefore never counted as lost, and a face beyond the record is kept.
bool CBodySurface::Kept(const CMesh& mesh, std::size_t f, const std::int32_t* corners,
                        std::size_t n) {
    const unsigned int sides = SpringSides(mesh, std::span(corners, n));
    if (!m_sawFirst) {
        m_firstSides.push_back(static_cast<std::uint8_t>(sides));
        return true;
    }
    return f >= m_firstSides.size() || (sides & m_firstSides[f]) == m_firstSides[f];
}

// Side k runs from corner k to the next, the last one back to corner 0. Each face ends by pushing
// the start of the next, so a triangle and then a quad turn the initial 0 into 0, 3, 7. A side
// without a spring gets rest length 0; its clear bit in springSides tells it from a spring whose
// rest length is 0.
void CBodySurface::AddFace(const CMesh& mesh, const std::int32_t* corners, std::size_t n) {
    std::uint8_t sides = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const CSpring* spring = SpringJoining(mesh, corners[k], corners[(k + 1) % n]);
        if (spring != nullptr) {
            sides = static_cast<std::uint8_t>(sides | (1u << k));
        }
        m_faces.corners.push_back(corners[k]);
        m_faces.sideRestLengths.push_back(spring != nullptr ? spring->m_restLength : 0.0f);
    }
    m_faces.springSides.push_back(sides);
    m_faces.starts.push_back(static_cast<std::uint32_t>(m_faces.corners.size()));
}

// The mesh's own triangle list takes precedence over reading the whole mesh as one lattice; the
// separate lattice bodies are added in either case. One running `seen` numbers the candidates of
// all these sources.
void CBodySurface::CollectTriangles(const CMesh& mesh, int count) {
    std::vector<std::int32_t>& triangles = m_faces.triangles;
    std::vector<std::uint32_t>& triangleFace = m_faces.triangleFace;
    std::size_t seen = 0; // faces looked at, kept or not
    const auto addFace = [&](const std::int32_t* corners, std::size_t n) {
        const auto face = static_cast<std::uint32_t>(m_faces.FaceCount());
        AddFace(mesh, corners, n);
        return face;
    };
    if (!mesh.m_surfaceTriangles.empty()) {
        const std::vector<std::int32_t>& source = mesh.m_surfaceTriangles;
        triangles.reserve(source.size());
        // Bodies one of whose faces a cut or tear left out, by body (BodyOf).
        std::vector<std::uint8_t> dropped(m_bodyStarts.size() + 1, 0);
        std::vector<std::array<std::int32_t, 3>> given;
        for (std::size_t t = 0; t + 2 < source.size(); t += 3) {
            if (Inside(source[t], count) && Inside(source[t + 1], count) &&
                Inside(source[t + 2], count)) {
                // Sorting the corners makes (7, 2, 5) and (5, 7, 2) the same key, so a face is
                // recognised whatever its winding or first corner.
                std::array<std::int32_t, 3> sorted{source[t], source[t + 1], source[t + 2]};
                std::sort(sorted.begin(), sorted.end());
                given.push_back(sorted);
                // The number advances for a dropped face too, so the faces after it keep the
                // places they had in the first collection.
                if (!Kept(mesh, seen++, &source[t], 3)) {
                    dropped[BodyOf(source[t])] = 1;
                    continue;
                }
                triangles.insert(triangles.end(), {source[t], source[t + 1], source[t + 2]});
                triangleFace.push_back(addFace(&source[t], 3));
            }
        }
        // Kept drops nothing in the first collection, so the tetrahedra are searched only once a
        // face has lost a side.
        if (std::find(dropped.begin(), dropped.end(), 1) != dropped.end()) {
            // A cut reached the surface: the faces it opened inside show, in the
            // bodies it reached. No spring joins two bodies, so neither does a
            // tetrahedron: its faces are its first corner's body's.
            std::sort(given.begin(), given.end());
            const std::vector<std::int32_t> opened = TetrahedralSurface(mesh);
            for (std::size_t t = 0; t + 2 < opened.size(); t += 3) {
                if (dropped[BodyOf(opened[t])] == 0) {
                    continue;
                }
                std::array<std::int32_t, 3> sorted{opened[t], opened[t + 1], opened[t + 2]};
                std::sort(sorted.begin(), sorted.end());
                if (std::binary_search(given.begin(), given.end(), sorted)) {
                    continue; // a face of the body's own surface, kept or cut above
                }
                triangles.insert(triangles.end(), {opened[t], opened[t + 1], opened[t + 2]});
                // Opened faces bypass Kept and take no number: they have no recorded sides, and
                // counting them would shift the lattice faces that follow.
                triangleFace.push_back(addFace(&opened[t], 3));
            }
        }
    } else if (mesh.m_isLattice && mesh.m_sizeX * mesh.m_sizeY * mesh.m_sizeZ == count) {
        CollectLatticeQuads(mesh, LatticeBody{0, {mesh.m_sizeX, mesh.m_sizeY, mesh.m_sizeZ}}, seen);
    }
    for (const LatticeBody& lattice : mesh.m_latticeBodies) {
        // Multiplied in 64 bits so that large sizes do not overflow; a lattice reaching past the
        // node count is skipped whole.
        const std::int64_t nodes =
            std::int64_t{lattice.size[0]} * lattice.size[1] * lattice.size[2];
        if (lattice.firstNode >= 0 && nodes > 0 && lattice.firstNode + nodes <= count) {
            CollectLatticeQuads(mesh, lattice, seen);
        }
    }
    // Closes the last group. Starts count corner indices, not triangles, so a group of two
    // triangles spans 6.
    m_faces.groupStarts.push_back(triangles.size());
}

void CBodySurface::CollectLatticeQuads(const CMesh& mesh, const LatticeBody& lattice,
                                       std::size_t& seen) {
    std::vector<std::int32_t>& triangles = m_faces.triangles;
    // One smooth group per side: the sides meet at sharp edges.
    ForEachLatticeQuad(lattice.size, [&](LatticeQuad quad) {
        for (std::int32_t& corner : quad.corners) {
            corner += lattice.firstNode;
        }
        // Done before Kept, so a side gets its group even when its first quad is dropped. While
        // there are no triangles, the 0 pushed by Collect already serves as the start.
        if (quad.sideBegins && !triangles.empty()) {
            m_faces.groupStarts.push_back(triangles.size());
        }
        if (!Kept(mesh, seen++, quad.corners.data(), 4)) {
            return;
        }
        const auto face = static_cast<std::uint32_t>(m_faces.FaceCount());
        AddFace(mesh, quad.corners.data(), 4);
        AppendLatticeTriangles(triangles, quad);
        // The quad is one face but two triangles, and triangleFace needs an element for each
        // triangle.
        m_faces.triangleFace.insert(m_faces.triangleFace.end(), {face, face});
    });
}

void CBodySurface::Collect(const CMesh& mesh, int count) {
    m_faces = SurfaceFaces{};
    m_faces.starts.push_back(0);
    m_faces.groupStarts.push_back(0);
    m_collectedCount = count;
    m_topologyVersion = mesh.TopologyVersion();
    m_collectedTextured = mesh.m_texture != nullptr && mesh.m_quadCorners != nullptr;
    m_faces.textured = m_collectedTextured;
    if (m_collectedTextured) {
        std::size_t seen = 0;
        for (std::int32_t q = 0; q < mesh.m_quadCount; ++q) {
            const std::int32_t* c = &mesh.m_quadCorners[4 * static_cast<std::size_t>(q)];
            // The range tests come first because Kept looks up springs by these corners and uses
            // up a number.
            if (Inside(c[0], count) && Inside(c[1], count) && Inside(c[2], count) &&
                Inside(c[3], count) && Kept(mesh, seen++, c, 4)) {
                m_faces.quads.insert(m_faces.quads.end(), c, c + 4);
                AddFace(mesh, c, 4);
            }
        }
    } else {
        CollectTriangles(mesh, count);
    }
    // Set only after the whole pass, since until then Kept records sides instead of comparing
    // them.
    m_sawFirst = true;
    m_version = NextVersion();
}

// Call this before springs are removed: otherwise the first collection would record the damaged
// sides as the whole ones. It can leave the body starts unset because a first collection drops no
// face and so never looks up a body.
void CBodySurface::NoteFirstSides(const CMesh& mesh) {
    if (!m_sawFirst) {
        Collect(mesh, mesh.Nodes() != nullptr ? mesh.m_nodeCount : 0);
    }
}

// Only bodies after the first have a stored start: bodies beginning at 0, 100 and 250 are held as
// 100, 250. An empty table and a single body thus compare equal.
bool CBodySurface::SameBodies(const BodyTable& bodies) const {
    const std::size_t later = bodies.bodies.empty() ? 0 : bodies.bodies.size() - 1;
    if (later != m_bodyStarts.size()) {
        return false;
    }
    for (std::size_t b = 0; b < later; ++b) {
        if (bodies.bodies[b + 1].firstNode != m_bodyStarts[b]) {
            return false;
        }
    }
    return true;
}

// Counts the starts at or below the node, which must be in ascending order. With 100, 250, node 99
// is in body 0, node 100 in body 1 and node 250 in body 2.
std::size_t CBodySurface::BodyOf(std::int32_t node) const {
    return static_cast<std::size_t>(
        std::upper_bound(m_bodyStarts.begin(), m_bodyStarts.end(), node) - m_bodyStarts.begin());
}

// The body starts are replaced before Collect runs, as it assigns dropped faces to bodies by them.
// The returned reference is to the member, so a later rebuild changes what the caller sees.
const SurfaceFaces& CBodySurface::Faces(const CMesh& mesh, const BodyTable& bodies) {
    const int count = mesh.Nodes() != nullptr ? mesh.m_nodeCount : 0;
    const bool textured = mesh.m_texture != nullptr && mesh.m_quadCorners != nullptr;
    const bool sameBodies = SameBodies(bodies);
    if (!sameBodies) {
        m_bodyStarts.clear();
        for (std::size_t b = 1; b < bodies.bodies.size(); ++b) {
            m_bodyStarts.push_back(bodies.bodies[b].firstNode);
        }
    }
    if (!m_sawFirst || count != m_collectedCount || mesh.TopologyVersion() != m_topologyVersion ||
        textured != m_collectedTextured || !sameBodies) {
        Collect(mesh, count);
    }
    return m_faces;
}

std::vector<std::int32_t> SurfaceTriangles(const SurfaceFaces& faces) {
    std::vector<std::int32_t> triangles = faces.triangles;
    for (std::size_t q = 0; q + 3 < faces.quads.size(); q += 4) {
        const std::int32_t* c = &faces.quads[q];
        // Split along the diagonal from corner 0 to corner 2, both halves keeping the quad's
        // winding.
        triangles.insert(triangles.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
    }
    return triangles;
}

// A triangle goes to the body of its first corner. Negative nodes or bodies become huge when
// converted to unsigned, so the range tests skip them as well. Bodies without triangles keep an
// empty list.
std::vector<std::vector<std::int32_t>>
SurfaceTrianglesByBody(const SurfaceFaces& faces, std::span<const std::int32_t> bodyOfNode,
                       std::size_t bodies) {
    std::vector<std::vector<std::int32_t>> byBody(bodies);
    const std::vector<std::int32_t> triangles = SurfaceTriangles(faces);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto first = static_cast<std::size_t>(triangles[t]);
        if (first >= bodyOfNode.size()) {
            continue;
        }
        const auto body = static_cast<std::size_t>(bodyOfNode[first]);
        if (body < bodies) {
            byBody[body].insert(byBody[body].end(), &triangles[t], &triangles[t] + 3);
        }
    }
    return byBody;
}
