#pragma once

#include "network/surface/BodySurface.h"

#include <cstdint>
#include <span>
#include <vector>

class CMesh;

// The body's outer surface as lit, smooth-shaded triangles (OpenGL 1.1 client
// vertex arrays): an imported body's or an untextured body of revolution's
// m_surfaceTriangles, a textured body's surface quads, a lattice's six outer
// faces. Normals are the area-weighted sums of the faces' normals at each
// vertex, from the positions at every Refresh (under the mesh lock); a vertex
// is a node of the surface, or for a lattice a node of one face, so the
// lattice's edges stay sharp. Draw reads only the arrays. Which faces there
// are (after cuts and tears) is the body's own (network/surface/).
class CSurfacePicture {
public:
    // The faces of the mesh's surface (its m_surface), with the node positions
    // of now. `strain`: every face in the mean strain colour of its sides
    // that are springs, unlit by texture.
    void Refresh(CMesh& mesh, bool strain = false);
    // The same from the faces (of the given version: the arrays by node are
    // made again only when it changes) and positions, three per node. The
    // triangles of obstacles (a node flag each; none: empty) are drawn grey.
    // With `elementStrain` (by node, NaN off the elements), a face whose
    // corners all have one shows their mean on the elements' scale.
    void Refresh(const SurfaceFaces& faces, std::uint64_t version,
                 std::span<const float> nodePositions, bool strain,
                 std::span<const std::uint8_t> obstacle = {},
                 std::span<const float> elementStrain = {});
    // Lit triangles (textured quads for a textured body) under the current
    // transform, in the light of a lamp at the eye; leaves lighting, texturing
    // and every client array off.
    void Draw() const;
    // Triangles drawn (a quad counts as two).
    std::size_t TriangleCount() const { return m_triangles.size() / 3 + m_quads.size() / 2; }

private:
    void TakeFaces(const SurfaceFaces& faces, std::size_t count);
    void FillStrain(std::span<const float> nodePositions, std::span<const float> elementStrain);
    void AddNormals(const float* a, const float* b, const float* c, float* na, float* nb,
                    float* nc) const;

    std::vector<unsigned int> m_triangles; // vertex indices, three per triangle
    // With obstacles: the triangles of the other bodies and of the obstacles
    // apart (both empty otherwise).
    std::vector<unsigned int> m_bodyTriangles;
    std::vector<unsigned int> m_obstacleTriangles;
    std::vector<unsigned int> m_vertexNodes;   // the node each vertex is at
    std::vector<std::uint32_t> m_triangleFace; // face of each triangle, into m_faces
    std::vector<float> m_positions;            // 3 per vertex
    std::vector<float> m_normals;              // 3 per vertex
    // A textured body: four corners per quad, each with its own texture coordinates.
    std::vector<std::int32_t> m_quads; // four node indices per drawn quad, quad q being face q
    std::vector<float> m_quadVertices;
    std::vector<float> m_quadNormals;
    std::vector<float> m_quadTexCoords;
    SurfaceFaces m_faces; // as of m_facesVersion
    std::uint64_t m_facesVersion = 0;
    std::size_t m_facesCount = 0; // node count the vertices were made for

    // Strain colours: the faces' triangles (or quads) apart, a colour each.
    std::vector<float> m_strainVertices;
    std::vector<float> m_strainNormals;
    std::vector<float> m_strainColours;
    bool m_strainQuads = false;
};
