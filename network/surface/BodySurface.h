#pragma once

#include "network/BodyTable.h"
#include "network/surface/LatticeFaces.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class CMesh;

// The faces of a body's outer surface as its springs now make it, by node
// index: an imported body's or an untextured body of revolution's surface
// triangles, a textured body's surface quads, a lattice's six outer faces.
//
// The surface follows cuts and tears: a face (triangle, or quad of a lattice
// or textured body) one of whose sides was a spring when the sides were first
// noted and is one no more is left out, and when that happens on a body of
// tetrahedra, the faces opened inside it are added. In a world of several
// bodies each body's faces are its own: the opened faces of a body are added
// when one of its own faces is left out, never because another body was cut.
struct SurfaceFaces {
    // Triangles, three node indices each, counter-clockwise seen from outside:
    // a lattice's quads as two triangles each. Empty for a textured body.
    std::vector<std::int32_t> triangles;
    // The face each triangle belongs to.
    std::vector<std::uint32_t> triangleFace;
    // Where each smooth group of triangles begins (an index into triangles),
    // then triangles.size(): a lattice's six sides meet at sharp edges.
    std::vector<std::size_t> groupStarts;
    // A textured body: four corners per quad, quad q being face q.
    std::vector<std::int32_t> quads;
    bool textured = false;

    // Every face's corners, three or four each: face f is
    // corners[starts[f], starts[f + 1]).
    std::vector<std::int32_t> corners;
    std::vector<std::uint32_t> starts; // empty, or FaceCount() + 1 entries
    // Bit k of face f set when its side k (corner k to the next) is a spring;
    // that spring's rest length is sideRestLengths[starts[f] + k].
    std::vector<std::uint8_t> springSides;
    std::vector<float> sideRestLengths;

    std::size_t FaceCount() const { return starts.empty() ? 0 : starts.size() - 1; }
};

// A body's surface with what it had when first noted. Collected afresh only
// when the mesh's topology, node count or texturing changed. Whoever uses the
// mesh holds its lock (the collection reads the springs). Made without
// allocating, so a mesh can hold one from its first member on.
class CBodySurface {
public:
    // Takes note of which sides of the faces are springs, once: what a later
    // cut or tear takes away is measured from there. The window notes them
    // when it first draws the body; a run without a window when the body is set up.
    void NoteFirstSides(const CMesh& mesh);
    // The current faces; the first call notes the sides if nothing did before.
    // `bodies` tells the mesh's bodies apart (empty: the mesh is one body).
    const SurfaceFaces& Faces(const CMesh& mesh, const BodyTable& bodies = {});
    // The sides each face had when first noted, by its place among the faces
    // (triangles, then lattice quads; a textured body's quads); null before.
    const std::vector<std::uint8_t>* FirstSides() const {
        return m_sawFirst ? &m_firstSides : nullptr;
    }
    // Takes `sides` as the first sides instead of noting them: a body rebuilt
    // as it was (a saved state, a kept copy) shows the faces a cut took away
    // and opened as the body it was taken from did, and goes on so.
    void TakeFirstSides(std::vector<std::uint8_t> sides) {
        m_firstSides = std::move(sides);
        m_sawFirst = true;
        m_collectedCount = -1; // collected afresh on the next call
    }
    // Grows with every collection, never repeating a value across surfaces:
    // a reader that keeps a copy takes a new one when it changes.
    std::uint64_t Version() const { return m_version; }

private:
    void Collect(const CMesh& mesh, int count);
    bool SameBodies(const BodyTable& bodies) const;
    std::size_t BodyOf(std::int32_t node) const;
    void CollectTriangles(const CMesh& mesh, int count);
    void CollectLatticeQuads(const CMesh& mesh, const LatticeBody& lattice, std::size_t& seen);
    void AddFace(const CMesh& mesh, const std::int32_t* corners, std::size_t n);
    // Whether the f-th face of its kind keeps every side it had first.
    bool Kept(const CMesh& mesh, std::size_t f, const std::int32_t* corners, std::size_t n);

    SurfaceFaces m_faces;
    // The sides each face had when first seen, by its place among its kind.
    std::vector<std::uint8_t> m_firstSides;
    bool m_sawFirst = false;
    std::uint64_t m_topologyVersion = 0; // of the collected faces
    int m_collectedCount = -1;           // node count when collected; -1: never
    bool m_collectedTextured = false;
    // First node of each body after the first, as collected: empty for one body.
    std::vector<std::int32_t> m_bodyStarts;
    std::uint64_t m_version = 0;
};

// Every surface triangle, three node indices each, counter-clockwise seen
// from outside: the triangles, then each textured quad as (0 1 2), (0 2 3).
std::vector<std::int32_t> SurfaceTriangles(const SurfaceFaces& faces);
// The same split by body: bodyOfNode gives each node's body (below
// `bodies`); a triangle goes to the body of its first corner.
std::vector<std::vector<std::int32_t>>
SurfaceTrianglesByBody(const SurfaceFaces& faces, std::span<const std::int32_t> bodyOfNode,
                       std::size_t bodies);
