#pragma once

#include <cstdint>
#include <vector>

class CMesh;

// The body's outer surface as lit, smooth-shaded triangles (OpenGL 1.1 client
// vertex arrays): an imported body's or an untextured body of revolution's
// m_surfaceTriangles, a textured body's surface quads, a lattice's six outer
// faces. Normals are the area-weighted sums of the faces' normals at each
// vertex, from the positions at every Refresh (under the mesh lock); a vertex
// is a node of the surface, or for a lattice a node of one face, so the
// lattice's edges stay sharp. Draw reads only the arrays.
//
// The surface follows cuts and tears: a face (triangle, or quad of a lattice
// or textured body) one of whose sides was a spring when the picture first
// saw it and is one no more is left out, and when that happens on a body of
// tetrahedra, the faces opened inside it are added. The faces are collected
// again only when the mesh's topology changes.
class CSurfacePicture {
public:
    // `strain`: every face in the mean strain colour of its sides that are
    // springs, unlit by texture.
    void Refresh(const CMesh& mesh, bool strain = false);
    // Lit triangles (textured quads for a textured body) under the current
    // transform, in the light of a lamp at the eye; leaves lighting, texturing
    // and every client array off.
    void Draw() const;
    // Takes note of which sides of the faces are springs, once, when the
    // mesh is first drawn in any mode: what a later cut takes away is
    // measured from there.
    void NoteFirstSides(const CMesh& mesh);
    // The textured body's surface quads still drawn, four corners each
    // (collected afresh when the topology changed); empty for other bodies.
    const std::vector<std::int32_t>& TexturedQuads(const CMesh& mesh);
    // Triangles drawn (a quad counts as two).
    std::size_t TriangleCount() const { return m_triangles.size() / 3 + m_quads.size() / 2; }

private:
    // Faces as node corners, three or four each, with the sides that were springs at first.
    struct Faces {
        std::vector<std::int32_t> corners;
        std::vector<std::uint32_t> starts{0}; // face f: corners[starts[f], starts[f + 1])
        std::size_t Count() const { return starts.size() - 1; }
    };
    void CollectFaces(const CMesh& mesh, int count);
    void CollectIfStale(const CMesh& mesh, int count);
    void CollectTriangles(const CMesh& mesh, int count);
    void FillStrain(const CMesh& mesh);
    void AddNormals(const float* a, const float* b, const float* c, float* na, float* nb,
                    float* nc) const;
    // Whether face f of `faces`, the f-th of its kind, keeps every side it had.
    bool Kept(const CMesh& mesh, std::size_t f, const std::int32_t* corners, std::size_t n);

    std::vector<unsigned int> m_triangles;     // vertex indices, three per triangle
    std::vector<unsigned int> m_vertexNodes;   // the node each vertex is at
    std::vector<std::uint32_t> m_triangleFace; // face of each triangle, into m_faces
    std::vector<float> m_positions;            // 3 per vertex
    std::vector<float> m_normals;              // 3 per vertex
    // A textured body: four corners per quad, each with its own texture coordinates.
    std::vector<std::int32_t> m_quads; // four node indices per drawn quad, quad q being face q
    std::vector<float> m_quadVertices;
    std::vector<float> m_quadNormals;
    std::vector<float> m_quadTexCoords;
    Faces m_faces; // every drawn face: triangles first, then quads

    // Strain colours: the faces' triangles (or quads) apart, a colour each.
    std::vector<float> m_strainVertices;
    std::vector<float> m_strainNormals;
    std::vector<float> m_strainColours;
    bool m_strainQuads = false;

    // The sides each face had when first seen, by its place among its kind.
    std::vector<std::uint8_t> m_firstSides;
    bool m_sawFirst = false;
    std::uint64_t m_topologyVersion = 0; // of the collected faces
    int m_collectedCount = -1;           // node count when collected; -1: never
    bool m_collectedTextured = false;
};
