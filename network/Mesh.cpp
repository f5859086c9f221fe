#include "Mesh.h"

#include "GraphicsSeam.h"

CMesh::~CMesh() {
    // Every node detaches its springs, so each spring is deleted exactly once.
    m_nodes.reset();
    m_nodeCount = 0;
    if (m_meshList != kNoMeshList) {
        Graphics().DeleteList(m_meshList);
    }
    UnloadTexture();
}

void CMesh::UnloadTexture() {
    Graphics().DisableTexture();
    if (!m_texture) {
        return;
    }
    if (m_textureList != -1) {
        Graphics().DeleteList(static_cast<unsigned int>(m_textureList));
    }
    m_textureList = -1;
    m_texture.reset();
    m_quadCorners.reset();
    m_quadCount = 0;
}
