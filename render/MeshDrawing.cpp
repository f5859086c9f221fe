// CMesh::BuildDisplayLists: the OpenGL half of the mesh, linked only into the window.

#include "network/Mesh.h"
#include "render/MeshPicture.h"

#include <GL/gl.h>
#include <cstdint>
#include <vector>

namespace {

// m_meshList holds -1 as an unsigned name when there is no list; 0 is what
// the graphics seam gives when no context was current. A mesh with either
// has no picture.
bool IsCompilableName(std::uint32_t name) {
    return name != 0 && name != CMesh::kNoMeshList;
}

// Texture coordinates of a surface quad's corners 0..3: the picture's lower
// left corner lies at corner 1, its upper left corner at corner 0.
constexpr float kCornerTexCoords[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

// The textured surface stays a display list: a replayed list splits its quads
// into triangles in its own way, and the texture coordinates follow that
// split, so drawing the quads directly would shift the picture by a pixel
// here and there. It is small, so compiling it costs little.
void CompileSurface(GLuint list, const CNode* nodes, int count, const std::int32_t* corners,
                    int quads) {
    std::vector<float> vertices;
    std::vector<float> texCoords;
    vertices.reserve(12 * static_cast<std::size_t>(quads));
    texCoords.reserve(8 * static_cast<std::size_t>(quads));
    for (int q = 0; q < quads; ++q) {
        const std::int32_t* quad = &corners[4 * static_cast<std::size_t>(q)];
        bool inside = true;
        for (int k = 0; k < 4; ++k) {
            inside = inside && quad[k] >= 0 && quad[k] < count;
        }
        if (!inside) {
            continue; // a corner outside the node array: the quad cannot be placed
        }
        for (int k = 0; k < 4; ++k) {
            const float* position = nodes[quad[k]].m_position.Data();
            vertices.insert(vertices.end(), position, position + 3);
            texCoords.insert(texCoords.end(), kCornerTexCoords[k], kCornerTexCoords[k] + 2);
        }
    }
    glDeleteLists(list, 1);
    glNewList(list, GL_COMPILE);
    glColor3f(0.0f, 0.0f, 0.0f);
    if (!vertices.empty()) {
        // Client arrays are read when the list is compiled.
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size() / 3));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glEndList();
}

} // namespace

// The picture of markers, springs and forces is no display list any more: it
// is drawn from the vertex arrays of CMeshPicture every frame (compiling
// several hundred thousand lines into a list cost far more than drawing
// them). m_meshList still names the mesh's picture: a mesh without a usable
// name has none.
void CMesh::BuildDisplayLists(float nodeSize) {
    CNode* const nodes = m_nodes.get();
    const int count = nodes != nullptr ? m_nodeCount : 0;

    if (IsCompilableName(m_meshList)) {
        CMeshPicture::Of(*this).Refresh(*this, nodeSize);
    } else {
        m_picture.reset();
        // Nothing to draw into; a build still leaves every flag clear.
        for (int i = 0; i < count; ++i) {
            nodes[i].m_visited = false;
        }
    }

    if (!m_texture || m_textureList <= 0) {
        return;
    }
    // The quads that cuts and tears have left, with a picture; all without one.
    if (m_picture) {
        const std::vector<std::int32_t>& quads = m_surface.Faces(*this).quads;
        CompileSurface(static_cast<GLuint>(m_textureList), nodes, count, quads.data(),
                       static_cast<int>(quads.size() / 4));
        return;
    }
    CompileSurface(static_cast<GLuint>(m_textureList), nodes, count, m_quadCorners.get(),
                   m_quadCorners ? m_quadCount : 0);
}
