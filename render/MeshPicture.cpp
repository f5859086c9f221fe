/*
 * Turns a mesh into flat vertex arrays and draws them with OpenGL client arrays. Refresh copies
 * node positions, markers and force lines, and rebuilds the spring index pairs only when the node
 * count or topology has changed. RefreshStrain builds coloured spring lines from those positions
 * and pairs, so it has to run after Refresh. Draw and DrawOverlays read only the stored arrays,
 * and DrawSurface adds the surface, with the net on top if asked.
 */
#include "render/MeshPicture.h"

#include "network/Mesh.h"
#include "network/Spring.h"
#include "render/StrainColour.h"

#include <GL/gl.h>

namespace {

// Marker colours: fixed nodes yellow, all others grey.
constexpr float kFixedColour[3] = {1.0f, 1.0f, 0.0f};
constexpr float kFreeColour[3] = {0.5f, 0.5f, 0.5f};

// Appends the line from position + force to position; the sum is taken in
// double and stored as float, as CVector's sum is. A line whose ends are the
// same point draws no pixel, so it is left out.
void AddForceLine(std::vector<float>& lines, const CVector& position, const CVector& force) {
    float tip[3];
    bool degenerate = true;
    for (int k = 0; k < 3; ++k) {
        tip[k] = static_cast<float>(double(position[k]) + double(force[k]));
        // Compared after rounding to float, so a force too small to move the tip counts as none:
        // at coordinate 1000 neighbouring floats lie about 0.00006 apart, and a force of 0.00001
        // vanishes.
        degenerate = degenerate && tip[k] == position[k];
    }
    if (degenerate) {
        return;
    }
    lines.insert(lines.end(), tip, tip + 3);
    lines.insert(lines.end(), position.Data(), position.Data() + 3);
}

// Expects the vertex array to be enabled and the colour array disabled by the caller. The colour
// is set even when there are no lines, and stays set afterwards.
void DrawLines(const std::vector<float>& lines, float red, float green) {
    glColor3f(red, green, 0.0f);
    if (!lines.empty()) {
        glVertexPointer(3, GL_FLOAT, 0, lines.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() / 3));
    }
}

} // namespace

// Creates the picture on first use; the mesh owns it. The cast is unchecked, so m_picture must
// hold nothing but a CMeshPicture.
CMeshPicture& CMeshPicture::Of(CMesh& mesh) {
    if (!mesh.m_picture) {
        mesh.m_picture = std::make_unique<CMeshPicture>();
    }
    return static_cast<CMeshPicture&>(*mesh.m_picture);
}

// Unlike Of, creates nothing: null means that the mesh has no picture yet.
const CMeshPicture* CMeshPicture::Find(const CMesh& mesh) {
    return static_cast<const CMeshPicture*>(mesh.m_picture.get());
}

void CMeshPicture::BuildSpringEnds(const CMesh& mesh, int count) {
    const CNode* nodes = mesh.Nodes();
    std::size_t attachments = 0;
    for (int i = 0; i < count; ++i) {
        // A spring attached at both ends is counted twice, which is just the number of indices it
        // needs; half the sum is the number of rest lengths.
        attachments += nodes[i].m_springs.size();
    }
    m_springEnds.clear();
    m_springEnds.reserve(attachments);
    m_restLengths.clear();
    m_restLengths.reserve(attachments / 2);
    // Node order, then attachment order: the order the lines had when they
    // were emitted from both ends, with the copy at the higher end left out.
    for (int i = 0; i < count; ++i) {
        for (const CSpring* spring : nodes[i].m_springs) {
            const CNode* other = spring->OtherEnd(&nodes[i]);
            // Keeps each spring at its lower end only: one between nodes 2 and 5 is taken at node
            // 2 and skipped at node 5. A spring without another end, or with both ends at one
            // node, is left out.
            if (other == nullptr || other - nodes <= i) {
                continue;
            }
            m_springEnds.push_back(static_cast<unsigned int>(spring->m_node1 - nodes));
            m_springEnds.push_back(static_cast<unsigned int>(spring->m_node2 - nodes));
            // Stays parallel to the pairs: the spring with indices at 2s and 2s + 1 has its rest
            // length at s.
            m_restLengths.push_back(spring->m_restLength);
        }
    }
}

// Strain lines are not touched here. While they are shown, RefreshStrain must follow, or Draw goes
// on using the old positions. A mesh without nodes leaves the arrays empty.
void CMeshPicture::Refresh(CMesh& mesh, float nodeSize) {
    CNode* nodes = mesh.Nodes();
    const int count = nodes != nullptr ? mesh.m_nodeCount : 0;
    const auto n = static_cast<std::size_t>(count);
    m_positions.resize(3 * n);
    m_markers.resize(9 * n);
    m_markerColours.resize(9 * n);
    m_totalForces.clear();
    m_externalForces.clear();
    m_fixedMarkers.clear();
    const float s = nodeSize;
    for (std::size_t i = 0; i < n; ++i) {
        CNode& node = nodes[i];
        node.m_visited = false;
        const float x = node.m_position[0];
        const float y = node.m_position[1];
        const float z = node.m_position[2];
        float* position = &m_positions[3 * i];
        position[0] = x;
        position[1] = y;
        position[2] = z;
        // (x - s, y, z), (x + s, y, z), (x, y + s, z + s)
        float* marker = &m_markers[9 * i];
        // With s = 0.03 a node at (1, 2, 3) gets the corners (0.97, 2, 3), (1.03, 2, 3) and (1,
        // 2.03, 3.03).
        const float corners[9] = {x - s, y, z, x + s, y, z, x, y + s, z + s};
        const float* colour = node.m_fixed ? kFixedColour : kFreeColour;
        float* colours = &m_markerColours[9 * i];
        for (int k = 0; k < 9; ++k) {
            marker[k] = corners[k];
            colours[k] = colour[k % 3];
        }
        // Kept a second time on their own, so that DrawOverlays can show the fixed nodes without
        // the free ones.
        if (node.m_fixed) {
            m_fixedMarkers.insert(m_fixedMarkers.end(), corners, corners + 9);
        }
        AddForceLine(m_totalForces, node.m_position, node.m_totalForce);
        AddForceLine(m_externalForces, node.m_position, node.m_externalForce);
    }
    // Moving nodes changes positions but not indices, so the walk over all springs is skipped
    // until the topology version or node count differs.
    if (count != m_nodeCount || mesh.TopologyVersion() != m_topologyVersion) {
        m_nodeCount = count;
        m_topologyVersion = mesh.TopologyVersion();
        BuildSpringEnds(mesh, count);
        mesh.m_surface.NoteFirstSides(mesh); // the surface may be shown only after a cut
    }
}

// Switching off empties both arrays, which is what makes Draw fall back to the plain black
// springs.
void CMeshPicture::RefreshStrain(bool on) {
    m_strainLines.clear();
    m_strainColours.clear();
    if (!on) {
        return;
    }
    const std::size_t springs = SpringCount();
    // Two vertices of three floats per spring, so spring 2 fills floats 12 to 17. Nodes cannot be
    // shared through indices here, because each spring brings its own colour to its ends.
    m_strainLines.resize(6 * springs);
    m_strainColours.resize(6 * springs);
    for (std::size_t s = 0; s < springs; ++s) {
        const float* a = &m_positions[3 * std::size_t(m_springEnds[2 * s])];
        const float* b = &m_positions[3 * std::size_t(m_springEnds[2 * s + 1])];
        const std::array<float, 3> colour = StrainColour(SpringStrain(a, b, m_restLengths[s]));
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

    // Drawing with a colour array leaves the current colour undefined, so black is set again for
    // the springs.
    glColor3f(0.0f, 0.0f, 0.0f);
    if (!m_strainLines.empty()) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, m_strainColours.data());
        glVertexPointer(3, GL_FLOAT, 0, m_strainLines.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(m_strainLines.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
    } else if (!m_springEnds.empty()) {
        // The index pairs refer straight into the node positions, so no line vertices need
        // copying.
        glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
        glDrawElements(GL_LINES, static_cast<GLsizei>(m_springEnds.size()), GL_UNSIGNED_INT,
                       m_springEnds.data());
    }

    // Red before green: where the two coincide, red shows under GL_LESS.
    DrawLines(m_totalForces, 1.0f, 0.0f);
    DrawLines(m_externalForces, 0.0f, 1.0f);

    glDisableClientState(GL_VERTEX_ARRAY);
}

void CMeshPicture::DrawSurface(bool net) const {
    if (net) {
        // Pushes the filled surface slightly back in depth, so that net lines lying in it win the
        // depth test. It is switched off before the net is drawn.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
    }
    m_surface.Draw();
    if (net) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        Draw();
    }
}

void CMeshPicture::DrawOverlays() const {
    // Without the depth test these marks show through the surface, and drawing order alone
    // decides: where force lines coincide, the later green covers the red, the reverse of Draw
    // under GL_LESS.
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
    // Switched on regardless of its state before the call, so callers get it back enabled.
    glEnable(GL_DEPTH_TEST);
}
