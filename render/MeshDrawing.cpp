// CMesh::BuildDisplayLists: the OpenGL half of the mesh, linked only into the window.

#include "network/Mesh.h"
#include "network/Spring.h"

#include <GL/gl.h>
#include <cstdint>

namespace {

// m_meshList holds -1 as an unsigned name when there is no list; 0 is what
// the graphics seam gives when no context was current. Neither may be
// compiled: glNewList would fail and the primitives would be drawn at once.

bool IsCompilableName(std::uint32_t name) {
    return name != 0 && name != CMesh::kNoMeshList;
}

// Texture coordinates of a surface quad's corners 0..3: the picture's lower
// left corner lies at corner 1, its upper left corner at corner 0.
constexpr float kCornerTexCoords[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

void EmitMarkers(CNode* nodes, int count, float s) {
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < count; ++i) {
        CNode& node = nodes[i];
        node.m_visited = true;
        if (node.m_fixed) {
            glColor3f(1.0f, 1.0f, 0.0f);
        } else {
            glColor3f(0.5f, 0.5f, 0.5f);
        }
        const float x = node.m_position[0];
        const float y = node.m_position[1];
        const float z = node.m_position[2];
        glVertex3f(x - s, y, z);
        glVertex3f(x + s, y, z);
        glVertex3f(x, y + s, z + s);
    }
    glEnd();
}

// Each spring is listed at both of its ends, so every line is emitted twice.
void EmitSprings(CNode* nodes, int count) {
    glBegin(GL_LINES);
    glColor3f(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i) {
        CNode& node = nodes[i];
        if (!node.m_visited) {
            continue;
        }
        node.m_visited = false;
        for (node.m_springCursor = 0; const CSpring* spring = node.CurrentSpring();
             ++node.m_springCursor) {
            glVertex3fv(spring->m_node1->m_position.Data());
            glVertex3fv(spring->m_node2->m_position.Data());
        }
    }
    glEnd();
}

// A force as a line from position + force to position, in model units at scale 1.
void EmitForces(const CNode* nodes, int count, CVector CNode::*force, float red, float green) {
    glBegin(GL_LINES);
    glColor3f(red, green, 0.0f);
    for (int i = 0; i < count; ++i) {
        const CNode& node = nodes[i];
        const CVector tip = node.m_position + node.*force;
        glVertex3fv(tip.Data());
        glVertex3fv(node.m_position.Data());
    }
    glEnd();
}

} // namespace

void CMesh::BuildDisplayLists(float nodeSize) {
    CNode* const nodes = m_nodes.get();
    const int count = nodes != nullptr ? m_nodeCount : 0;

    if (IsCompilableName(m_meshList)) {
        glDeleteLists(m_meshList, 1);
        glNewList(m_meshList, GL_COMPILE);
        EmitMarkers(nodes, count, nodeSize);
        EmitSprings(nodes, count);
        EmitForces(nodes, count, &CNode::m_totalForce, 1.0f, 0.0f);    // red
        EmitForces(nodes, count, &CNode::m_externalForce, 0.0f, 1.0f); // green
        glEndList();
    } else {
        // Nothing to compile into; a build still leaves every flag clear.
        for (int i = 0; i < count; ++i) {
            nodes[i].m_visited = false;
        }
    }

    if (!m_texture || m_textureList <= 0) {
        return;
    }
    const auto surfaceList = static_cast<GLuint>(m_textureList);
    glDeleteLists(surfaceList, 1);
    glNewList(surfaceList, GL_COMPILE);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    const int quads = m_quadCorners ? m_quadCount : 0;
    for (int q = 0; q < quads; ++q) {
        const std::int32_t* corners = &m_quadCorners[4 * static_cast<std::size_t>(q)];
        bool inside = true;
        for (int k = 0; k < 4; ++k) {
            inside = inside && corners[k] >= 0 && corners[k] < count;
        }
        if (!inside) {
            continue; // a corner outside the node array: the quad cannot be placed
        }
        for (int k = 0; k < 4; ++k) {
            glTexCoord2f(kCornerTexCoords[k][0], kCornerTexCoords[k][1]);
            glVertex3fv(nodes[corners[k]].m_position.Data());
        }
    }
    glEnd();
    glEndList();
}
