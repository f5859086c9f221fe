/*
 * Turns a body's face lists and current node positions into flat vertex arrays and draws them lit
 * through OpenGL client arrays. Refresh redoes the index work in TakeFaces when the version or
 * node count changes, then recomputes positions and summed normals on each call, and last lets
 * FillStrain build a separate set of coloured vertices if strain is wanted. Draw reads the arrays
 * left by the latest Refresh and chooses strain colours first, then the textured quads, then the
 * indexed triangles. Normals stay unnormalized in the arrays, so Draw relies on GL_NORMALIZE.
 */
#include "render/pictures/SurfacePicture.h"

#include "network/Mesh.h"
#include "render/pictures/StrainColour.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace {

// Texture coordinates of a surface quad's corners 0..3, as the textured
// surface list has them.
constexpr float kCornerTexCoords[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

// Colour of an untextured surface; a textured one modulates white.
constexpr GLfloat kSurfaceColour[4] = {0.86f, 0.58f, 0.52f, 1.0f};
constexpr GLfloat kObstacleSurfaceColour[4] = {0.65f, 0.65f, 0.65f, 1.0f}; // an obstacle's
constexpr GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat kAmbient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
constexpr GLfloat kDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
constexpr GLfloat kSpecular[4] = {0.25f, 0.25f, 0.25f, 1.0f};
constexpr GLfloat kEyeLamp[4] = {0.3f, 0.4f, 1.0f, 0.0f}; // directional, from above the eye

} // namespace

// Adds to the three normals instead of setting them, so the caller must zero them before the first
// face. For a = (0,0,0), b = (2,0,0), c = (0,2,0) the sum grows by (0,0,4), twice the area of 2.
// Corner order fixes the sign: swapping b and c flips the normal.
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

// Rebuilds what depends on which faces exist, not on where the nodes are. The node indices in the
// faces must be below count, since they index arrays of that size here and the positions later.
void CSurfacePicture::TakeFaces(const SurfaceFaces& faces, std::size_t count) {
    // A copy is kept because FillStrain reads the corners, spring sides and rest lengths on later
    // refreshes that skip this method.
    m_faces = faces;
    m_facesCount = count;
    m_quads = faces.quads;
    m_triangles.clear();
    m_vertexNodes.clear();
    if (faces.textured) {
        // Normals per node; each quad corner then becomes a vertex of its own.
        m_triangleFace.clear();
        // Vertex i is node i here, which lets the quad loops in Refresh use node indices directly
        // as vertex indices into m_positions and m_normals.
        m_vertexNodes.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            m_vertexNodes[i] = static_cast<unsigned int>(i);
        }
        return;
    }
    // A vertex per node of each smooth group: a lattice's faces meet at sharp
    // edges, so each face gets vertices of its own.
    const std::vector<std::int32_t>& nodeTriangles = faces.triangles;
    // The starts count entries of the triangle list, three per triangle, not triangles. With
    // starts {0, 3, 6} and triangles {0,1,2, 2,1,3}, the first group makes vertices 0 to 2 and the
    // second makes 3 to 5 for nodes 2, 1 and 3, so nodes 1 and 2 get two vertices with separate
    // normals.
    const std::vector<std::size_t>& groupStarts = faces.groupStarts;
    m_triangles.reserve(nodeTriangles.size());
    m_triangleFace = faces.triangleFace;
    std::vector<unsigned int> vertexOf(count);
    // Storing the group plus one leaves 0 free for "not seen yet" and makes entries of earlier
    // groups stale by themselves, so vertexOf need not be cleared between groups.
    std::vector<std::size_t> groupOf(count, 0); // group + 1 that set it
    for (std::size_t g = 0; g + 1 < groupStarts.size(); ++g) {
        for (std::size_t t = groupStarts[g]; t < groupStarts[g + 1]; ++t) {
            const auto node = static_cast<unsigned int>(nodeTriangles[t]);
            if (groupOf[node] != g + 1) {
                groupOf[node] = g + 1;
                vertexOf[node] = static_cast<unsigned int>(m_vertexNodes.size());
                m_vertexNodes.push_back(node);
            }
            // Corners are appended in list order, which keeps m_triangleFace[t / 3] matched to its
            // triangle as long as the groups cover the list from its start without gaps.
            m_triangles.push_back(vertexOf[node]);
        }
    }
}

// Gathers the node positions into a packed array and hands over to the other overload. Obstacle
// flags and element strains are left at their empty defaults, so triangles share one colour and
// strain comes from the spring sides alone. A mesh without nodes counts as zero positions.
void CSurfacePicture::Refresh(CMesh& mesh, bool strain) {
    const CNode* nodes = mesh.Nodes();
    const std::size_t count = nodes != nullptr ? static_cast<std::size_t>(mesh.m_nodeCount) : 0;
    std::vector<float> positions(3 * count);
    for (std::size_t n = 0; n < count; ++n) {
        std::copy_n(nodes[n].m_position.Data(), 3, &positions[3 * n]);
    }
    const SurfaceFaces& faces = mesh.m_surface.Faces(mesh);
    Refresh(faces, mesh.m_surface.Version(), positions, strain);
}

void CSurfacePicture::Refresh(const SurfaceFaces& faces, std::uint64_t version,
                              std::span<const float> nodePositions, bool strain,
                              std::span<const std::uint8_t> obstacle,
                              std::span<const float> elementStrain) {
    const std::size_t count = nodePositions.size() / 3;
    // The node count is compared as well because the textured vertex list has one entry per node
    // and the others were numbered within that count.
    if (version != m_facesVersion || count != m_facesCount) {
        m_facesVersion = version;
        TakeFaces(faces, count);
    }
    m_bodyTriangles.clear();
    m_obstacleTriangles.clear();
    if (!obstacle.empty()) {
        for (std::size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
            // The first corner's node decides for the whole triangle. A node past the end of the
            // flags counts as part of a body.
            const unsigned int node = m_vertexNodes[m_triangles[t]];
            std::vector<unsigned int>& into = node < obstacle.size() && obstacle[node] != 0
                                                  ? m_obstacleTriangles
                                                  : m_bodyTriangles;
            into.insert(into.end(), &m_triangles[t], &m_triangles[t] + 3);
        }
    }
    m_quadVertices.clear();
    m_quadNormals.clear();
    m_quadTexCoords.clear();

    const std::size_t vertices = m_vertexNodes.size();
    m_positions.resize(3 * vertices);
    for (std::size_t v = 0; v < vertices; ++v) {
        std::copy_n(&nodePositions[3 * std::size_t(m_vertexNodes[v])], 3, &m_positions[3 * v]);
    }
    // AddNormals accumulates, so without this reset the normals of the previous refresh would be
    // mixed into the new ones.
    m_normals.assign(3 * vertices, 0.0f);
    for (std::size_t q = 0; q < m_quads.size(); q += 4) {
        const std::int32_t* c = &m_quads[q];
        const auto at = [&](int k) { return &m_positions[3 * std::size_t(c[k])]; };
        const auto normal = [&](int k) { return &m_normals[3 * std::size_t(c[k])]; };
        // The quad is split along the diagonal from corner 0 to corner 2, so those two corners
        // receive both halves' normals and corners 1 and 3 one each.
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
    // This must follow the normal loops, since it copies finished sums. A node shared by two quads
    // is written once per quad, with the same position and normal but the texture coordinate of
    // its corner in that quad.
    for (std::size_t q = 0; q < m_quads.size(); q += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = 3 * std::size_t(m_quads[q + k]);
            m_quadVertices.insert(m_quadVertices.end(), &m_positions[at], &m_positions[at] + 3);
            m_quadNormals.insert(m_quadNormals.end(), &m_normals[at], &m_normals[at] + 3);
            m_quadTexCoords.insert(m_quadTexCoords.end(), kCornerTexCoords[k],
                                   kCornerTexCoords[k] + 2);
        }
    }
    // Cleared even when strain is off: Draw takes a non-empty m_strainVertices as the sign to show
    // strain colours.
    m_strainVertices.clear();
    m_strainNormals.clear();
    m_strainColours.clear();
    if (strain) {
        FillStrain(nodePositions, elementStrain);
    }
}

namespace {

// The mean element strain at the corners, when every corner has one.
std::optional<double> CornerStrain(const std::int32_t* corners, std::size_t count,
                                   std::span<const float> elementStrain) {
    if (elementStrain.empty()) {
        return std::nullopt;
    }
    double sum = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const auto node = static_cast<std::size_t>(corners[k]);
        // One corner without a finite strain rules out the whole face, and the caller then falls
        // back to the spring sides.
        if (node >= elementStrain.size() || !std::isfinite(elementStrain[node])) {
            return std::nullopt;
        }
        sum += elementStrain[node];
    }
    return count > 0 ? std::optional<double>(sum / static_cast<double>(count)) : std::nullopt;
}

} // namespace

// Works in two passes: a colour per face, then a vertex per face corner carrying it. Shared
// vertices cannot be reused, because neighbouring faces may differ in colour. Positions, normals
// and quad arrays must already be up to date, as they are copied from here.
void CSurfacePicture::FillStrain(std::span<const float> nodePositions,
                                 std::span<const float> elementStrain) {
    // Each face's colour: the mean strain of its sides that are springs, or
    // of an elastic body's face the mean of its corners' element strains.
    std::vector<std::array<float, 3>> colours(m_faces.FaceCount());
    for (std::size_t f = 0; f < m_faces.FaceCount(); ++f) {
        // The starts hold one entry more than there are faces, so the next entry gives the end of
        // the last face too.
        const std::uint32_t start = m_faces.starts[f];
        const std::int32_t* c = &m_faces.corners[start];
        const std::size_t n = m_faces.starts[f + 1] - start;
        if (const std::optional<double> element = CornerStrain(c, n, elementStrain)) {
            // Corner strains of 0.01, 0.02 and 0.03 average 0.02, which becomes 0.2 on the
            // springs' scale and so 0.4 of full colour.
            colours[f] = SurfaceStrainColour(ElementStrainOnSpringScale(*element));
            continue;
        }
        double sum = 0.0;
        int sides = 0;
        for (std::size_t k = 0; k < n; ++k) {
            // Bit k stands for the side from corner k to the next one; the modulo below closes the
            // ring, so side 3 of a quad runs from corner 3 to corner 0.
            if ((m_faces.springSides[f] & (1u << k)) == 0) {
                continue;
            }
            const auto a = static_cast<std::size_t>(c[k]);
            const auto b = static_cast<std::size_t>(c[(k + 1) % n]);
            // Rest lengths lie parallel to the corners, hence the same start + k offset.
            sum += SpringStrain(&nodePositions[3 * a], &nodePositions[3 * b],
                                m_faces.sideRestLengths[start + k]);
            ++sides;
        }
        // A face with no spring side gets strain 0, the rest grey, and the division by zero is
        // avoided. Sides of 0.1 and 0.3 give 0.2, or the colour (0.84, 0.5, 0.488); sides of 0.2
        // and -0.2 cancel to grey.
        colours[f] = SurfaceStrainColour(sides > 0 ? sum / sides : 0.0);
    }
    const auto add = [&](const float* position, const float* normal,
                         const std::array<float, 3>& colour) {
        m_strainVertices.insert(m_strainVertices.end(), position, position + 3);
        m_strainNormals.insert(m_strainNormals.end(), normal, normal + 3);
        m_strainColours.insert(m_strainColours.end(), colour.begin(), colour.end());
    };
    m_strainQuads = !m_quads.empty();
    if (m_strainQuads) {
        for (std::size_t v = 0; v < m_quadVertices.size() / 3; ++v) {
            // Four vertices belong to a quad and quad q is face q, so vertex 9 takes the colour of
            // face 2.
            add(&m_quadVertices[3 * v], &m_quadNormals[3 * v], colours[v / 4]);
        }
        return;
    }
    for (std::size_t t = 0; t < m_triangles.size(); ++t) {
        const std::size_t v = 3 * std::size_t(m_triangles[t]);
        // Here t counts corners, so t / 3 is the triangle, and m_triangleFace leads from it to the
        // face whose colour it takes.
        add(&m_positions[v], &m_normals[v], colours[m_triangleFace[t / 3]]);
    }
}

void CSurfacePicture::Draw() const {
    const bool strain = !m_strainVertices.empty();
    const bool textured = !strain && !m_quadVertices.empty();
    // Returns before any OpenGL state is touched.
    if (m_triangles.empty() && m_quadVertices.empty()) {
        return;
    }
    // The lamp sits in eye coordinates: it moves with the camera.
    glPushMatrix();
    // OpenGL transforms a light position by the modelview matrix current at this call, so the
    // identity is needed just for it; the pop brings back the caller's transform for the vertices.
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, kEyeLamp);
    glPopMatrix();
    glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kSpecular);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE); // open shells show their inside too
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kWhite);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 24.0f);
    // Lets glColor and the colour array set the ambient and diffuse material. Without it lighting
    // would ignore the strain colours and the obstacles' grey.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE); // the camera scales; summed normals are not unit length
    glShadeModel(GL_SMOOTH);
    // White leaves the texture's own colours unchanged under modulation; in strain mode the colour
    // array takes the place of this colour.
    glColor4fv(textured ? kWhite : kSurfaceColour);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (strain) {
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_strainVertices.data());
        glNormalPointer(GL_FLOAT, 0, m_strainNormals.data());
        glColorPointer(3, GL_FLOAT, 0, m_strainColours.data());
        glDrawArrays(m_strainQuads ? GL_QUADS : GL_TRIANGLES, 0,
                     static_cast<GLsizei>(m_strainVertices.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
    } else if (textured) {
        glBindTexture(GL_TEXTURE_2D, 0); // the texture lives in the default object
        glEnable(GL_TEXTURE_2D);
        // The net's textured surface replaces the colour (decal); lit, it modulates it.
        GLint environment = GL_DECAL;
        // The mode is read so that it can be put back after drawing; other textured drawing
        // depends on this shared state.
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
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
        glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
        glNormalPointer(GL_FLOAT, 0, m_normals.data());
        const auto draw = [](const std::vector<unsigned int>& triangles) {
            if (!triangles.empty()) {
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles.size()),
                               GL_UNSIGNED_INT, triangles.data());
            }
        };
        // Also true when flags were given but no triangle is an obstacle's; the full list then
        // draws the same faces in one call.
        if (m_obstacleTriangles.empty()) {
            draw(m_triangles);
        } else {
            draw(m_bodyTriangles);
            glColor4fv(kObstacleSurfaceColour);
            draw(m_obstacleTriangles);
        }
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    glDisable(GL_NORMALIZE);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
}
