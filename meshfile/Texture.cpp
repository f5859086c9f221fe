/*
 * Replaces or releases a mesh's texture; the surface quads are dropped only when a texture was
 * loaded.
 */
#include "Texture.h"

#include "BmpDecoder.h"
#include "network/Mesh.h"

void LoadTexture(CMesh& mesh, const std::string& fileName) {
    UnloadTexture(mesh);
    mesh.m_texture = LoadRgbImage(fileName);
}

void UnloadTexture(CMesh& mesh) {
    if (!mesh.m_texture) {
        return;
    }
    mesh.m_texture.reset();
    mesh.m_quadCorners.reset();
    mesh.m_quadCount = 0;
}
