#include "BmpDecoder.h"
#include "network/Mesh.h"

void CMesh::LoadTexture(const std::string& fileName) {
    UnloadTexture();
    // Null when the bitmap cannot be read: texturing stays off. The picture
    // uploads a new image when it first draws it.
    m_texture = LoadRgbImage(fileName);
}
