#include "BmpDecoder.h"
#include "network/GraphicsSeam.h"
#include "network/Mesh.h"

void CMesh::LoadTexture(const std::string& fileName) {
    UnloadTexture();
    m_textureList = static_cast<std::int32_t>(Graphics().ReserveList());
    m_texture = LoadRgbImage(fileName);
    if (!m_texture) {
        // Texturing stays off; the reserved list name stays with the mesh, never compiled.
        return;
    }
    Graphics().UploadTexture(*m_texture);
}
