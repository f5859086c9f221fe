/*
 * Draws a mesh with plain OpenGL calls as the yardstick for pixel comparisons. DrawFrame sets up
 * the camera, records markers, springs and forces into one display list and the surface into
 * another, and replays them before the floor. The helpers only emit vertices and colours, so they
 * rely on the transform and texture state that DrawFrame sets. The order of drawing and of line
 * ends is part of the result, as either can change pixels.
 */
#include "ImmediateModeReference.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <GL/gl.h>

namespace reference {

namespace {

// One pair for each corner of a quad, in corner order, so each quad shows the whole texture.
constexpr float kCornerTexCoords[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

// One triangle per node: a base 2 * s wide through the node along x, and a tip shifted by s in
// both y and z.
void Markers(CNode* nodes, int count, float s) {
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < count; ++i) {
        CNode& node = nodes[i];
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

// Both ends list the spring: each line twice, first end to second end.
void Springs(CNode* nodes, int count) {
    glBegin(GL_LINES);
    glColor3f(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i) {
        for (const CSpring* spring : nodes[i].m_springs) {
            glVertex3fv(spring->m_node1->m_position.Data());
            glVertex3fv(spring->m_node2->m_position.Data());
        }
    }
    glEnd();
}

// The member pointer selects which force is drawn, so one loop serves both kinds. The line runs
// from the tip back to the node.
void Forces(const CNode* nodes, int count, CVectorView CNode::*force, float red, float green) {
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

void Surface(const CMesh& mesh) {
    const CNode* nodes = mesh.Nodes();
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    for (int q = 0; q < mesh.m_quadCount; ++q) {
        for (int k = 0; k < 4; ++k) {
            glTexCoord2f(kCornerTexCoords[k][0], kCornerTexCoords[k][1]);
            // Four node indices per quad, stored one after another: quad 2 uses entries 8 to 11.
            glVertex3fv(nodes[mesh.m_quadCorners[4 * q + k]].m_position.Data());
        }
    }
    glEnd();
}

} // namespace

void DrawFrame(CMesh& mesh, float nodeSize, int floorList, float distance, float angleY,
               float angleX, float angleZ, float shiftX, float shiftY, float scale) {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    // OpenGL applies the last call to a vertex first: rotation about z, then x, then y, then the
    // scale, then the shift. The shift is therefore neither turned nor scaled.
    glTranslatef(-shiftX, shiftY, -distance);
    glScalef(scale, scale, scale);
    glRotatef(angleY, 0.0f, 1.0f, 0.0f);
    glRotatef(angleX, 1.0f, 0.0f, 0.0f);
    glRotatef(angleZ, 0.0f, 0.0f, 1.0f);
    CNode* nodes = mesh.Nodes();
    // A mesh without nodes counts as 0, which leaves the loops over nodes empty.
    const int count = nodes != nullptr ? mesh.m_nodeCount : 0;
    // Compiled and replayed, as the picture was: a replayed list may split
    // quads other than immediate mode does, which moves texture coordinates.
    const GLuint lists = glGenLists(2);
    glNewList(lists, GL_COMPILE);
    Markers(nodes, count, nodeSize);
    Springs(nodes, count);
    Forces(nodes, count, &CNode::m_totalForce, 1.0f, 0.0f);
    Forces(nodes, count, &CNode::m_externalForce, 0.0f, 1.0f);
    glEndList();
    glCallList(lists);
    if (mesh.m_texture) {
        glNewList(lists + 1, GL_COMPILE);
        Surface(mesh);
        glEndList();
        glBindTexture(GL_TEXTURE_2D, 0);
        glEnable(GL_TEXTURE_2D);
        glCallList(lists + 1);
        glDisable(GL_TEXTURE_2D);
    }
    // Both lists have been replayed by now and are made anew for each frame, so keeping them would
    // use up list names.
    glDeleteLists(lists, 2);
    // Called before the matrix is popped, so the floor moves with the mesh.
    if (floorList != -1) {
        glCallList(static_cast<GLuint>(floorList));
    }
    glPopMatrix();
    glFinish();
}

} // namespace reference
