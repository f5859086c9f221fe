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
class CSurfacePicture {
public:
    void Refresh(const CMesh& mesh);
    // Lit triangles (textured quads for a textured body) under the current
    // transform, in the light of a lamp at the eye; leaves lighting, texturing
    // and every client array off.
    void Draw() const;
    // Triangles drawn (a quad counts as two).
    std::size_t TriangleCount() const { return m_triangles.size() / 3 + m_quadVertices.size() / 6; }

private:
    void CollectTriangles(const CMesh& mesh, int count);
    void AddNormals(const float* a, const float* b, const float* c, float* na, float* nb,
                    float* nc) const;

    std::vector<unsigned int> m_triangles;   // vertex indices, three per triangle
    std::vector<unsigned int> m_vertexNodes; // the node each vertex is at
    std::vector<float> m_positions;          // 3 per vertex
    std::vector<float> m_normals;            // 3 per vertex
    // A textured body: four corners per quad, each with its own texture coordinates.
    std::vector<float> m_quadVertices;
    std::vector<float> m_quadNormals;
    std::vector<float> m_quadTexCoords;
};
