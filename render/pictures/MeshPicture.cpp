/*
 * Turns a body's frame into flat vertex and colour arrays and draws them with fixed-function
 * OpenGL. BuildDisplayLists copies nodes, springs and forces and compiles a textured surface into
 * a display list. RefreshStrain works on the positions and springs of the last build, so it has to
 * run after it. The draw methods only read what was prepared. Building, releasing and drawing can
 * issue GL calls and need the context that owns the display list to be current.
 */
#include "render/pictures/MeshPicture.h"

#include "network/RgbImage.h"
#include "render/pictures/StrainColour.h"
#include "session/frame/Frame.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>

namespace {

// Marker colours: fixed nodes yellow, all others grey.
constexpr float kFixedColour[3] = {1.0f, 1.0f, 0.0f};
constexpr float kFreeColour[3] = {0.5f, 0.5f, 0.5f};
// An obstacle's markers and springs: a light grey, fixed as all its nodes are.
constexpr float kObstacleColour[3] = {0.65f, 0.65f, 0.65f};

// Appends the line from position + force to position; the sum is taken in
// double and stored as float, as CVector's sum is. A line whose ends are the
// same point draws no pixel, so it is left out.
void AddForceLine(std::vector<float>& lines, const float* position, const float* force) {
    float tip[3];
    bool degenerate = true;
    for (int k = 0; k < 3; ++k) {
        // The comparison uses the rounded sum, so a force of 1e-9 at coordinate 1.0 vanishes in
        // float and counts as no offset.
        tip[k] = static_cast<float>(double(position[k]) + double(force[k]));
        degenerate = degenerate && tip[k] == position[k];
    }
    if (degenerate) {
        return;
    }
    lines.insert(lines.end(), tip, tip + 3);
    lines.insert(lines.end(), position, position + 3);
}

// Texture coordinates of a surface quad's corners 0..3: the picture's lower
// left corner lies at corner 1, its upper left corner at corner 0.
constexpr float kCornerTexCoords[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

// Makes the image the default 2-D texture object's, with all mipmap levels
// (unpack alignment 1, gluBuild2DMipmaps) and the GL_DECAL environment.
void UploadTexture(const RgbImage& image) {
    // Without pixels the texture object keeps its former content.
    if (image.width <= 0 || image.height <= 0 || !image.pixels) {
        return;
    }
    // Another binding (a frame buffer's texture) must not receive it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows of RgbImage have no padding
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE,
                      image.pixels.get());
    // With an RGB image, GL_DECAL replaces the surface's own colour by the texel, so the black set
    // in the display list does not darken it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

// Expects the vertex array to be enabled and pointed at the node positions; the ends are node
// indices, two per line.
void DrawIndexedLines(const std::vector<unsigned int>& ends) {
    if (!ends.empty()) {
        glDrawElements(GL_LINES, static_cast<GLsizei>(ends.size()), GL_UNSIGNED_INT, ends.data());
    }
}

// Expects the vertex array to be enabled. It moves the vertex pointer to its own lines, so indexed
// drawing afterwards must set the pointer again. The current colour changes even when there are no
// lines.
void DrawLines(const std::vector<float>& lines, float red, float green) {
    glColor3f(red, green, 0.0f);
    if (!lines.empty()) {
        glVertexPointer(3, GL_FLOAT, 0, lines.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() / 3));
    }
}

} // namespace

// Half the base of a marker triangle is `nodeSize`, in model units. The strain lines are not
// rebuilt here: they keep the previous positions until RefreshStrain runs.
void CMeshPicture::BuildDisplayLists(const BodyFrame& frame, float nodeSize) {
    m_pictured = frame.pictured;
    m_textured = frame.pictured && frame.texture != nullptr;
    // A body that is not pictured drops all its arrays, so Draw finds no nodes and returns at
    // once.
    if (!frame.pictured) {
        m_positions.clear();
        m_markers.clear();
        m_markerColours.clear();
        m_fixedMarkers.clear();
        m_totalForces.clear();
        m_externalForces.clear();
        // m_mesh and m_topology keep their values, but the emptied list differs in size from a
        // later frame's springs, which makes the next build copy them again.
        m_springEnds.clear();
        m_restLengths.clear();
        m_bodyEnds.clear();
        m_obstacleEnds.clear();
        m_obstacleSprings.clear();
        m_strainLines.clear();
        m_strainColours.clear();
        m_elementStrain.clear();
        m_springBody = false;
        m_surface = CSurfacePicture{};
        if (m_textureList != 0) {
            glDeleteLists(m_textureList, 1);
            m_textureList = 0;
            // Forgotten together with the list, so that the next textured frame uploads its image
            // again.
            m_uploaded.reset();
        }
        return;
    }
    const std::size_t n = frame.NodeCount();
    m_positions = frame.positions;
    m_elementStrain = frame.elementStrain;
    // NaN marks a node without an element strain. The flag is true when at least one node is
    // marked so, or when the frame has no element strains at all.
    m_springBody =
        m_elementStrain.empty() || std::any_of(m_elementStrain.begin(), m_elementStrain.end(),
                                               [](float s) { return std::isnan(s); });
    // Nine floats per node, three corners of three values. The loop overwrites every one of them,
    // so the arrays need no clearing first.
    m_markers.resize(9 * n);
    m_markerColours.resize(9 * n);
    m_totalForces.clear();
    m_externalForces.clear();
    m_fixedMarkers.clear();
    const float s = nodeSize;
    for (std::size_t i = 0; i < n; ++i) {
        const float* position = &frame.positions[3 * i];
        const float x = position[0];
        const float y = position[1];
        const float z = position[2];
        // (x - s, y, z), (x + s, y, z), (x, y + s, z + s)
        float* marker = &m_markers[9 * i];
        // A node at (1, 2, 3) with s = 0.1 gets the corners (0.9, 2, 3), (1.1, 2, 3) and (1, 2.1,
        // 3.1).
        const float corners[9] = {x - s, y, z, x + s, y, z, x, y + s, z + s};
        const bool obstacle = !frame.obstacle.empty() && frame.obstacle[i] != 0;
        // Obstacle nodes are kept out, so that they stay grey and do not show up among the yellow
        // markers of DrawOverlays.
        const bool fixed = frame.fixed[i] != 0 && !obstacle;
        const float* colour = obstacle ? kObstacleColour : fixed ? kFixedColour : kFreeColour;
        float* colours = &m_markerColours[9 * i];
        for (int k = 0; k < 9; ++k) {
            marker[k] = corners[k];
            colours[k] = colour[k % 3];
        }
        if (fixed) {
            // A second copy of the marker, which DrawOverlays draws without the depth test.
            m_fixedMarkers.insert(m_fixedMarkers.end(), corners, corners + 9);
        }
        AddForceLine(m_totalForces, position, &frame.totalForces[3 * i]);
        AddForceLine(m_externalForces, position, &frame.externalForces[3 * i]);
    }
    // Springs and rest lengths are copied only when the mesh, its topology or the spring count
    // differs, whereas the positions are copied on every build.
    if (frame.mesh != m_mesh || frame.topology != m_topology ||
        frame.springEnds.size() != m_springEnds.size()) {
        m_mesh = frame.mesh;
        m_topology = frame.topology;
        m_springEnds = frame.springEnds;
        m_restLengths = frame.restLengths;
    }
    // Reads m_springEnds, so it has to come after the copy above.
    SplitObstacleSprings(frame);
    if (m_textured) {
        CompileSurface(frame);
    } else if (m_textureList != 0) {
        glDeleteLists(m_textureList, 1);
        m_textureList = 0;
        m_uploaded.reset();
    }
}

void CMeshPicture::SplitObstacleSprings(const BodyFrame& frame) {
    m_bodyEnds.clear();
    m_obstacleEnds.clear();
    m_obstacleSprings.clear();
    // Without obstacle flags all three lists stay empty, and Draw takes the springs from
    // m_springEnds instead.
    if (frame.obstacle.empty()) {
        return;
    }
    m_obstacleSprings.resize(SpringCount(), 0);
    for (std::size_t s = 0; s < SpringCount(); ++s) {
        // The first end alone decides where a spring belongs; a node index beyond the flags counts
        // as body.
        const unsigned int a = m_springEnds[2 * s];
        const bool obstacle = a < frame.obstacle.size() && frame.obstacle[a] != 0;
        m_obstacleSprings[s] = obstacle ? 1 : 0;
        std::vector<unsigned int>& ends = obstacle ? m_obstacleEnds : m_bodyEnds;
        ends.insert(ends.end(), {a, m_springEnds[2 * s + 1]});
    }
}

// The list holds the vertex positions themselves, so it is compiled again on every build. The
// image is uploaded only when the frame points to another one than last time.
void CMeshPicture::CompileSurface(const BodyFrame& frame) {
    if (m_textureList == 0) {
        m_textureList = glGenLists(1);
        // glGenLists returns 0 when it fails; DrawTexturedSurface then draws nothing, and the next
        // build tries again.
        if (m_textureList == 0) {
            return;
        }
    }
    if (m_uploaded != frame.texture) {
        UploadTexture(*frame.texture);
        m_uploaded = frame.texture;
    }
    // The quads that cuts and tears have left.
    const std::vector<std::int32_t>& quads = frame.surface.quads;
    const auto count = static_cast<std::int32_t>(frame.NodeCount());
    std::vector<float> vertices;
    std::vector<float> texCoords;
    vertices.reserve(3 * quads.size());
    texCoords.reserve(2 * quads.size());
    // The bound q + 3 skips an incomplete group of corners at the end.
    for (std::size_t q = 0; q + 3 < quads.size(); q += 4) {
        const std::int32_t* quad = &quads[q];
        bool inside = true;
        for (int k = 0; k < 4; ++k) {
            inside = inside && quad[k] >= 0 && quad[k] < count;
        }
        if (!inside) {
            continue; // a corner outside the node array: the quad cannot be placed
        }
        for (int k = 0; k < 4; ++k) {
            const float* position = &frame.positions[3 * static_cast<std::size_t>(quad[k])];
            vertices.insert(vertices.end(), position, position + 3);
            texCoords.insert(texCoords.end(), kCornerTexCoords[k], kCornerTexCoords[k] + 2);
        }
    }
    glDeleteLists(m_textureList, 1);
    glNewList(m_textureList, GL_COMPILE);
    glColor3f(0.0f, 0.0f, 0.0f);
    if (!vertices.empty()) {
        // Client arrays are read when the list is compiled.
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size() / 3));
        // Client state calls take effect at once and are not stored in the list, so the arrays
        // must be switched off here and not at playback.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glEndList();
}

void CMeshPicture::ReleaseGraphics() {
    if (m_textureList != 0) {
        glDeleteLists(m_textureList, 1);
    }
    ForgetGraphics();
}

// Makes no GL calls, so it needs no context, but it does not free the list either. The next
// textured build creates a new list and uploads the image again.
void CMeshPicture::ForgetGraphics() {
    m_textureList = 0;
    m_uploaded.reset();
}

// Works from the frame passed in and not from the arrays of the last build. A build with a frame
// that is not pictured resets m_surface.
void CMeshPicture::RefreshSurface(const BodyFrame& frame, bool strain) {
    m_surface.Refresh(frame.surface, frame.surfaceVersion, frame.positions, strain, frame.obstacle,
                      frame.elementStrain);
}

void CMeshPicture::DrawTexturedSurface() const {
    if (m_textureList == 0) {
        return;
    }
    // Only the surface is textured; markers, lines and floor keep their colours.
    glBindTexture(GL_TEXTURE_2D, 0); // the texture lives in the default object
    glEnable(GL_TEXTURE_2D);
    glCallList(m_textureList);
    glDisable(GL_TEXTURE_2D);
}

// Where both ends have an element strain, their mean is used, converted so that springs and
// elements share one colour ramp: 0.02 and 0.04 give 0.03 before the conversion. If either end has
// none, the strain comes from the spring's current and rest length.
double CMeshPicture::Strain(std::size_t spring, const float* a, const float* b) const {
    const std::size_t first = m_springEnds[2 * spring];
    const std::size_t second = m_springEnds[2 * spring + 1];
    if (first < m_elementStrain.size() && second < m_elementStrain.size()) {
        const float sa = m_elementStrain[first];
        const float sb = m_elementStrain[second];
        if (!std::isnan(sa) && !std::isnan(sb)) {
            return ElementStrainOnSpringScale(0.5 * (double(sa) + double(sb)));
        }
    }
    return SpringStrain(a, b, m_restLengths[spring]);
}

// Each spring gets its own two vertices, six floats for positions and six for colours. Springs
// that meet in a node can differ in colour, which shared vertices could not express. Switched off,
// the empty arrays send Draw to the plain lines.
void CMeshPicture::RefreshStrain(bool on) {
    m_strainLines.clear();
    m_strainColours.clear();
    if (!on) {
        return;
    }
    const std::size_t springs = SpringCount();
    m_strainLines.resize(6 * springs);
    m_strainColours.resize(6 * springs);
    for (std::size_t s = 0; s < springs; ++s) {
        const float* a = &m_positions[3 * std::size_t(m_springEnds[2 * s])];
        const float* b = &m_positions[3 * std::size_t(m_springEnds[2 * s + 1])];
        // Obstacle springs show the obstacle grey whatever their strain is.
        const bool obstacle = !m_obstacleSprings.empty() && m_obstacleSprings[s] != 0;
        const std::array<float, 3> colour =
            obstacle
                ? std::array<float, 3>{kObstacleColour[0], kObstacleColour[1], kObstacleColour[2]}
                : StrainColour(Strain(s, a, b));
        for (int k = 0; k < 3; ++k) {
            m_strainLines[6 * s + k] = a[k];
            m_strainLines[6 * s + 3 + k] = b[k];
            m_strainColours[6 * s + k] = colour[std::size_t(k)];
            m_strainColours[6 * s + 3 + k] = colour[std::size_t(k)];
        }
    }
}

void CMeshPicture::Draw() const {
    const auto count = static_cast<GLsizei>(m_positions.size() / 3);
    if (count == 0) {
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);

    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, 0, m_markerColours.data());
    glVertexPointer(3, GL_FLOAT, 0, m_markers.data());
    glDrawArrays(GL_TRIANGLES, 0, 3 * count);
    glDisableClientState(GL_COLOR_ARRAY);

    // Drawing with a colour array leaves the current colour undefined, so black is set anew for
    // the spring lines.
    glColor3f(0.0f, 0.0f, 0.0f);
    if (!m_strainLines.empty()) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, m_strainColours.data());
        glVertexPointer(3, GL_FLOAT, 0, m_strainLines.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(m_strainLines.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
    } else if (!m_obstacleEnds.empty()) {
        glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
        // Body springs take the black set above; only the obstacle's are drawn in grey.
        DrawIndexedLines(m_bodyEnds);
        glColor3fv(kObstacleColour);
        DrawIndexedLines(m_obstacleEnds);
    } else if (!m_springEnds.empty()) {
        glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
        DrawIndexedLines(m_springEnds);
    }

    // Red before green: where the two coincide, red shows under GL_LESS.
    DrawLines(m_totalForces, 1.0f, 0.0f);
    DrawLines(m_externalForces, 0.0f, 1.0f);

    glDisableClientState(GL_VERTEX_ARRAY);
}

// With the net, the filled surface is pushed back slightly in depth, so that the spring lines
// lying in it pass the depth test and do not flicker. The offset is switched off again before the
// net is drawn.
void CMeshPicture::DrawSurface(bool net) const {
    if (net) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
    }
    m_surface.Draw();
    if (net) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        Draw();
    }
}

// Without the depth test, fixed markers and force lines show through the surface. The line drawn
// last wins here, so green covers red where the two coincide.
void CMeshPicture::DrawOverlays() const {
    glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!m_fixedMarkers.empty()) {
        glColor3fv(kFixedColour);
        glVertexPointer(3, GL_FLOAT, 0, m_fixedMarkers.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_fixedMarkers.size() / 3));
    }
    DrawLines(m_totalForces, 1.0f, 0.0f);
    DrawLines(m_externalForces, 0.0f, 1.0f);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Depth testing is on afterwards, whatever it was before the call.
    glEnable(GL_DEPTH_TEST);
}
