/*
 * Turns the mesh into vertex arrays in two stages and draws them. Collecting picks the faces still
 * whole and gives them vertices; it runs only when the node count, topology version or textured
 * state differs from the last time. Refresh then reads the node positions, sums normals and fills
 * the quad or strain arrays. Draw chooses its path by which of those arrays hold anything, so
 * Refresh must have run first. The sides recorded in the first collection are the measure for
 * every later one, which is why faces must be counted in the same order each time.
 */
#include "render/SurfacePicture.h"

#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/cut/OpenedFaces.h"
#include "render/StrainColour.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <span>

namespace {

// Texture coordinates of a surface quad's corners 0..3, as the textured
// surface list has them.
constexpr float kCornerTexCoords[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

// Colour of an untextured surface; a textured one modulates white.
constexpr GLfloat kSurfaceColour[4] = {0.86f, 0.58f, 0.52f, 1.0f};
// Also the specular material in Draw, which leaves the highlight's strength to the lamp's
// kSpecular.
constexpr GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat kAmbient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
constexpr GLfloat kDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
constexpr GLfloat kSpecular[4] = {0.25f, 0.25f, 0.25f, 1.0f};
constexpr GLfloat kEyeLamp[4] = {0.3f, 0.4f, 1.0f, 0.0f}; // directional, from above the eye

// The lattice's six outer faces as triangles, counter-clockwise seen from
// outside (node i + (j + k*ny)*nx lies at increasing x, y, z with i, j, k);
// faceStarts gets where each face after the first begins. keep(quad) says
// whether a quad of four corners (in order round it) is drawn, as two triangles.
template <class Keep>
void AddLatticeFaces(const CMesh& mesh, std::vector<unsigned int>& triangles,
                     std::vector<std::size_t>& faceStarts, Keep keep) {
    // Indexed by axis number, so that one loop below can serve all three pairs of faces.
    const std::array<int, 3> size{mesh.m_sizeX, mesh.m_sizeY, mesh.m_sizeZ};
    // With fewer than two nodes along an axis the near and far face would coincide, so nothing is
    // added.
    if (size[0] < 2 || size[1] < 2 || size[2] < 2) {
        return;
    }
    const auto index = [&](const std::array<int, 3>& at) {
        return static_cast<unsigned int>(at[0] + (at[1] + at[2] * size[1]) * size[0]);
    };
    // a is the axis the face is perpendicular to; b and c follow it cyclically (a = 1 gives b = 2,
    // c = 0), which makes b x c point along +a for every a.
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (const int side : {0, size[a] - 1}) {
            // The caller's list already begins with 0, so only later faces add a start. A face
            // that keeps no quad leaves two equal starts, an empty group that does no harm.
            if (!triangles.empty()) {
                faceStarts.push_back(triangles.size());
            }
            for (int u = 0; u + 1 < size[b]; ++u) {
                for (int v = 0; v + 1 < size[c]; ++v) {
                    std::array<int, 3> p{};
                    p[a] = side;
                    // Writes into the shared p and leaves p[a] alone; the index is computed before
                    // the next call changes p again.
                    const auto corner = [&](int du, int dv) {
                        p[b] = u + du;
                        p[c] = v + dv;
                        return index(p);
                    };
                    // Once round the quad, so that neighbours in q are its sides; keep relies on
                    // this when it looks for springs along them.
                    const unsigned int q[4] = {corner(0, 0), corner(1, 0), corner(1, 1),
                                               corner(0, 1)};
                    if (!keep(q)) {
                        continue;
                    }
                    // b x c points along +a: the far face keeps the order, the near one turns it.
                    if (side == size[a] - 1) {
                        triangles.insert(triangles.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
                    } else {
                        triangles.insert(triangles.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
                    }
                }
            }
        }
    }
}

// Filter for node indices taken from the mesh's face lists: a face with a corner below 0 or from
// count upward is skipped.
bool Inside(std::int32_t index, int count) {
    return index >= 0 && index < count;
}

} // namespace

// Adds the triangle's cross product (b - a) x (c - a) to the sums of its three corners. It only
// accumulates, so the sums must start at zero, and they are not brought to unit length; Draw has
// GL_NORMALIZE do that.
void CSurfacePicture::AddNormals(const float* a, const float* b, const float* c, float* na,
                                 float* nb, float* nc) const {
    const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // Twice the triangle's area along its normal: larger faces weigh more.
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                        e1[0] * e2[1] - e1[1] * e2[0]};
    for (int k = 0; k < 3; ++k) {
        na[k] += n[k];
        nb[k] += n[k];
        nc[k] += n[k];
    }
}

// Until m_sawFirst is set, records the sides of the next face and keeps it; afterwards compares
// face f with its record. Records are appended, not placed at f, so the first collection must pass
// faces in counting order from 0. A face beyond the records is kept.
bool CSurfacePicture::Kept(const CMesh& mesh, std::size_t f, const std::int32_t* corners,
                           std::size_t n) {
    const unsigned int sides = SpringSides(mesh, std::span(corners, n));
    if (!m_sawFirst) {
        m_firstSides.push_back(static_cast<std::uint8_t>(sides));
        return true;
    }
    // Only lost springs count: first sides 0b0111 and present sides 0b0101 leave 0b0101, so the
    // face goes, while a side that gained a spring changes nothing.
    return f >= m_firstSides.size() || (sides & m_firstSides[f]) == m_firstSides[f];
}

// Gathers node triangles from the surface list or, failing that, from the lattice, then renumbers
// them into vertices. nodeTriangles, nodeTriangleFace and m_faces grow together, so that each
// triangle can find its face for the strain colour.
void CSurfacePicture::CollectTriangles(const CMesh& mesh, int count) {
    // Node triangles, and where each smooth group begins: a lattice's faces
    // meet at sharp edges, so each face gets vertices of its own.
    std::vector<unsigned int> nodeTriangles;
    std::vector<std::uint32_t> nodeTriangleFace;
    std::vector<std::size_t> groupStarts{0};
    std::size_t seen = 0; // faces looked at, kept or not
    // Appends a face to m_faces and returns its number, taken before the new end is pushed, since
    // Count() is one less than the number of starts.
    const auto addFace = [&](const auto* corners, std::size_t n) {
        const auto face = static_cast<std::uint32_t>(m_faces.Count());
        for (std::size_t k = 0; k < n; ++k) {
            m_faces.corners.push_back(static_cast<std::int32_t>(corners[k]));
        }
        m_faces.starts.push_back(static_cast<std::uint32_t>(m_faces.corners.size()));
        return face;
    };
    if (!mesh.m_surfaceTriangles.empty()) {
        const std::vector<std::int32_t>& source = mesh.m_surfaceTriangles;
        nodeTriangles.reserve(source.size());
        bool dropped = false;
        std::vector<std::array<std::int32_t, 3>> given;
        for (std::size_t t = 0; t + 2 < source.size(); t += 3) {
            if (Inside(source[t], count) && Inside(source[t + 1], count) &&
                Inside(source[t + 2], count)) {
                // Sorted corners identify a triangle whatever its winding or first corner: (7, 2,
                // 5) and (5, 7, 2) both become (2, 5, 7).
                std::array<std::int32_t, 3> sorted{source[t], source[t + 1], source[t + 2]};
                std::sort(sorted.begin(), sorted.end());
                // Entered before the Kept test, so that triangles which were cut away are known
                // too and do not come back through the opened surface below.
                given.push_back(sorted);
                // seen advances for dropped triangles as well; otherwise those after a dropped one
                // would be compared with the wrong record.
                if (!Kept(mesh, seen++, &source[t], 3)) {
                    dropped = true;
                    continue;
                }
                nodeTriangles.insert(nodeTriangles.end(),
                                     {static_cast<unsigned int>(source[t]),
                                      static_cast<unsigned int>(source[t + 1]),
                                      static_cast<unsigned int>(source[t + 2])});
                const std::uint32_t face = addFace(&source[t], 3);
                nodeTriangleFace.push_back(face);
            }
        }
        if (dropped) {
            // A cut reached the surface: the faces it opened inside show.
            std::sort(given.begin(), given.end());
            // Not reached in the first collection, where Kept accepts every face. The triangles
            // added here have no recorded sides and do not go through Kept.
            const std::vector<std::int32_t> opened = TetrahedralSurface(mesh);
            for (std::size_t t = 0; t + 2 < opened.size(); t += 3) {
                std::array<std::int32_t, 3> sorted{opened[t], opened[t + 1], opened[t + 2]};
                std::sort(sorted.begin(), sorted.end());
                if (std::binary_search(given.begin(), given.end(), sorted)) {
                    continue; // a face of the body's own surface, kept or cut above
                }
                nodeTriangles.insert(nodeTriangles.end(),
                                     {static_cast<unsigned int>(opened[t]),
                                      static_cast<unsigned int>(opened[t + 1]),
                                      static_cast<unsigned int>(opened[t + 2])});
                const std::uint32_t face = addFace(&opened[t], 3);
                nodeTriangleFace.push_back(face);
            }
        }
    } else if (mesh.m_isLattice && mesh.m_sizeX * mesh.m_sizeY * mesh.m_sizeZ == count) {
        // Quads are offered in the same order at each collection, so seen names the same quad
        // every time, kept or not.
        AddLatticeFaces(mesh, nodeTriangles, groupStarts, [&](const unsigned int* q) {
            const std::int32_t corners[4] = {std::int32_t(q[0]), std::int32_t(q[1]),
                                             std::int32_t(q[2]), std::int32_t(q[3])};
            if (!Kept(mesh, seen++, corners, 4)) {
                return false;
            }
            const std::uint32_t face = addFace(corners, 4);
            // Twice the same face, because AddLatticeFaces makes two triangles of each quad it
            // keeps.
            nodeTriangleFace.insert(nodeTriangleFace.end(), {face, face});
            return true;
        });
    }
    // Closing bound, so that group g runs from groupStarts[g] to groupStarts[g + 1], the last
    // group included.
    groupStarts.push_back(nodeTriangles.size());

    m_triangles.clear();
    m_triangles.reserve(nodeTriangles.size());
    m_triangleFace = std::move(nodeTriangleFace);
    m_vertexNodes.clear();
    std::vector<unsigned int> vertexOf(static_cast<std::size_t>(count));
    std::vector<std::size_t> groupOf(static_cast<std::size_t>(count), 0); // group + 1 that set it
    // Gives each node one vertex per group it occurs in. Marking nodes with g + 1 saves clearing
    // the table between groups, 0 meaning not yet used. An uncut 2 x 2 x 2 lattice has 8 nodes but
    // 6 groups of 4, hence 24 vertices and 12 triangles.
    for (std::size_t g = 0; g + 1 < groupStarts.size(); ++g) {
        for (std::size_t t = groupStarts[g]; t < groupStarts[g + 1]; ++t) {
            const unsigned int node = nodeTriangles[t];
            if (groupOf[node] != g + 1) {
                groupOf[node] = g + 1;
                vertexOf[node] = static_cast<unsigned int>(m_vertexNodes.size());
                m_vertexNodes.push_back(node);
            }
            m_triangles.push_back(vertexOf[node]);
        }
    }
}

// Rebuilds all face lists and notes the state they were built from, which CollectIfStale compares.
// It takes no positions; Refresh does that.
void CSurfacePicture::CollectFaces(const CMesh& mesh, int count) {
    m_faces = Faces{};
    m_quads.clear();
    m_collectedCount = count;
    m_topologyVersion = mesh.TopologyVersion();
    m_collectedTextured = mesh.m_texture != nullptr && mesh.m_quadCorners != nullptr;
    if (m_collectedTextured) {
        // Normals per node; each quad corner then becomes a vertex of its own.
        m_triangles.clear();
        m_triangleFace.clear();
        // Vertex i is node i here, which lets Refresh use the node indices in m_quads directly as
        // indices into m_positions and m_normals.
        m_vertexNodes.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            m_vertexNodes[static_cast<std::size_t>(i)] = static_cast<unsigned int>(i);
        }
        std::size_t seen = 0;
        for (std::int32_t q = 0; q < mesh.m_quadCount; ++q) {
            const std::int32_t* c = &mesh.m_quadCorners[4 * static_cast<std::size_t>(q)];
            // Kept comes last in the condition, so seen counts only quads whose corners are all in
            // range, the same ones that were recorded at first.
            if (Inside(c[0], count) && Inside(c[1], count) && Inside(c[2], count) &&
                Inside(c[3], count) && Kept(mesh, seen++, c, 4)) {
                m_quads.insert(m_quads.end(), c, c + 4);
                m_faces.corners.insert(m_faces.corners.end(), c, c + 4);
                m_faces.starts.push_back(static_cast<std::uint32_t>(m_faces.corners.size()));
            }
        }
    } else {
        CollectTriangles(mesh, count);
    }
    // Set only after the whole pass, since Kept records sides as long as it is false.
    m_sawFirst = true;
}

// m_collectedCount starts at -1, which no mesh without nodes matches (its count is 0), so even
// that is collected once.
void CSurfacePicture::CollectIfStale(const CMesh& mesh, int count) {
    const bool textured = mesh.m_texture != nullptr && mesh.m_quadCorners != nullptr;
    if (count != m_collectedCount || mesh.TopologyVersion() != m_topologyVersion ||
        textured != m_collectedTextured) {
        CollectFaces(mesh, count);
    }
}

void CSurfacePicture::NoteFirstSides(const CMesh& mesh) {
    if (!m_sawFirst) {
        CollectFaces(mesh, mesh.Nodes() != nullptr ? mesh.m_nodeCount : 0);
    }
}

// The reference is to the member itself: its contents change with the next collection.
const std::vector<std::int32_t>& CSurfacePicture::TexturedQuads(const CMesh& mesh) {
    CollectIfStale(mesh, mesh.Nodes() != nullptr ? mesh.m_nodeCount : 0);
    return m_quads;
}

// Works in a fixed order: faces, positions, normal sums, then the per-corner copies that need
// finished sums, and the strain arrays last, which copy from those. Without nodes the count is 0.
void CSurfacePicture::Refresh(const CMesh& mesh, bool strain) {
    const CNode* nodes = mesh.Nodes();
    const int count = nodes != nullptr ? mesh.m_nodeCount : 0;
    CollectIfStale(mesh, count);
    // Emptied for every body, because Draw takes filled quad arrays as the sign of a textured
    // surface.
    m_quadVertices.clear();
    m_quadNormals.clear();
    m_quadTexCoords.clear();

    const std::size_t vertices = m_vertexNodes.size();
    m_positions.resize(3 * vertices);
    for (std::size_t v = 0; v < vertices; ++v) {
        std::copy_n(nodes[m_vertexNodes[v]].m_position.Data(), 3, &m_positions[3 * v]);
    }
    // Back to zero each time, since AddNormals adds to what is there.
    m_normals.assign(3 * vertices, 0.0f);
    for (std::size_t q = 0; q < m_quads.size(); q += 4) {
        const std::int32_t* c = &m_quads[q];
        const auto at = [&](int k) { return &m_positions[3 * std::size_t(c[k])]; };
        const auto normal = [&](int k) { return &m_normals[3 * std::size_t(c[k])]; };
        // The quad is split along the diagonal 0-2, so corners 0 and 2 receive both triangles'
        // normals and corners 1 and 3 one each.
        AddNormals(at(0), at(1), at(2), normal(0), normal(1), normal(2));
        AddNormals(at(0), at(2), at(3), normal(0), normal(2), normal(3));
    }
    for (std::size_t t = 0; t < m_triangles.size(); t += 3) {
        const std::size_t a = 3 * std::size_t(m_triangles[t]);
        const std::size_t b = 3 * std::size_t(m_triangles[t + 1]);
        const std::size_t c = 3 * std::size_t(m_triangles[t + 2]);
        AddNormals(&m_positions[a], &m_positions[b], &m_positions[c], &m_normals[a], &m_normals[b],
                   &m_normals[c]);
    }
    // A separate pass, because a node shared by several quads has its full normal only once all of
    // them have been added.
    for (std::size_t q = 0; q < m_quads.size(); q += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = 3 * std::size_t(m_quads[q + k]);
            m_quadVertices.insert(m_quadVertices.end(), &m_positions[at], &m_positions[at] + 3);
            m_quadNormals.insert(m_quadNormals.end(), &m_normals[at], &m_normals[at] + 3);
            m_quadTexCoords.insert(m_quadTexCoords.end(), kCornerTexCoords[k],
                                   kCornerTexCoords[k] + 2);
        }
    }
    // Left empty unless strain is asked for, which is how Draw tells the two modes apart.
    m_strainVertices.clear();
    m_strainNormals.clear();
    m_strainColours.clear();
    if (strain) {
        FillStrain(mesh);
    }
}

// Colours belong to faces, so corners are copied out unshared, while their normals stay the smooth
// ones of the shared vertices. Needs the positions, normals and quad arrays of the same Refresh.
void CSurfacePicture::FillStrain(const CMesh& mesh) {
    // Each face's colour: the mean strain of its sides that are springs.
    const CNode* nodes = mesh.Nodes();
    std::vector<std::array<float, 3>> colours(m_faces.Count());
    for (std::size_t f = 0; f < m_faces.Count(); ++f) {
        const std::int32_t* c = &m_faces.corners[m_faces.starts[f]];
        const std::size_t n = m_faces.starts[f + 1] - m_faces.starts[f];
        double sum = 0.0;
        int sides = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::int32_t a = c[k];
            // Wraps round, so the last corner is paired with the first: in a triangle k = 2 gives
            // the side from c[2] to c[0].
            const std::int32_t b = c[(k + 1) % n];
            if (const CSpring* spring = SpringJoining(mesh, a, b)) {
                sum += SpringStrain(nodes[a].m_position.Data(), nodes[b].m_position.Data(),
                                    spring->m_restLength);
                ++sides;
            }
        }
        // Sides without a spring do not dilute the mean: strains 0.1 and 0.3 on a triangle's two
        // springs give 0.2, red at 0.4. Strains of opposite sign cancel, and a face without
        // springs is black.
        colours[f] = StrainColour(sides > 0 ? sum / sides : 0.0);
    }
    const auto add = [&](const float* position, const float* normal,
                         const std::array<float, 3>& colour) {
        m_strainVertices.insert(m_strainVertices.end(), position, position + 3);
        m_strainNormals.insert(m_strainNormals.end(), normal, normal + 3);
        m_strainColours.insert(m_strainColours.end(), colour.begin(), colour.end());
    };
    m_strainQuads = !m_quads.empty();
    if (m_strainQuads) {
        // Quad q is face q and owns vertices 4q to 4q + 3, so vertex 6 takes the colour of face 1.
        for (std::size_t v = 0; v < m_quadVertices.size() / 3; ++v) {
            add(&m_quadVertices[3 * v], &m_quadNormals[3 * v], colours[v / 4]);
        }
        return;
    }
    for (std::size_t t = 0; t < m_triangles.size(); ++t) {
        const std::size_t v = 3 * std::size_t(m_triangles[t]);
        // t counts corners, so t / 3 is the triangle, and m_triangleFace leads from it to the
        // face; both halves of a lattice quad get one colour.
        add(&m_positions[v], &m_normals[v], colours[m_triangleFace[t / 3]]);
    }
}

// Strain colours take precedence over the texture, and the indexed triangles are drawn when
// neither applies. Lighting, normalizing and colour material are switched off at the end, not put
// back to what the caller had; shade model, light and material values stay as set here.
void CSurfacePicture::Draw() const {
    const bool strain = !m_strainVertices.empty();
    const bool textured = !strain && !m_quadVertices.empty();
    if (m_triangles.empty() && m_quadVertices.empty()) {
        return;
    }
    // The lamp sits in eye coordinates: it moves with the camera.
    glPushMatrix();
    // OpenGL transforms a light position by the modelview matrix current at the call, so the
    // identity is what fixes the lamp to the eye. The modelview matrix must be the one selected
    // here.
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, kEyeLamp);
    glPopMatrix();
    glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kSpecular);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE); // open shells show their inside too
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kWhite);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 24.0f);
    // Chosen before GL_COLOR_MATERIAL is enabled, because enabling it at once copies the current
    // colour into the selected material properties.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE); // the camera scales; summed normals are not unit length
    glShadeModel(GL_SMOOTH);
    glColor4fv(textured ? kWhite : kSurfaceColour);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (strain) {
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_strainVertices.data());
        glNormalPointer(GL_FLOAT, 0, m_strainNormals.data());
        glColorPointer(3, GL_FLOAT, 0, m_strainColours.data());
        // Strain corners are stored in drawing order without indices, four per face for quads and
        // three per triangle otherwise.
        glDrawArrays(m_strainQuads ? GL_QUADS : GL_TRIANGLES, 0,
                     static_cast<GLsizei>(m_strainVertices.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
    } else if (textured) {
        glBindTexture(GL_TEXTURE_2D, 0); // the texture lives in the default object
        glEnable(GL_TEXTURE_2D);
        // The net's textured surface replaces the colour (decal); lit, it modulates it.
        GLint environment = GL_DECAL;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
        // Modulating multiplies the texture by the lit colour, so shading shows; the mode read
        // above is put back after drawing.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_quadVertices.data());
        glNormalPointer(GL_FLOAT, 0, m_quadNormals.data());
        glTexCoordPointer(2, GL_FLOAT, 0, m_quadTexCoords.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_quadVertices.size() / 3));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
        glDisable(GL_TEXTURE_2D);
    } else {
        // Vertices are shared here, so the triangles are drawn through m_triangles, which indexes
        // positions and normals alike.
        glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
        glNormalPointer(GL_FLOAT, 0, m_normals.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_triangles.size()), GL_UNSIGNED_INT,
                       m_triangles.data());
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    glDisable(GL_NORMALIZE);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
}
