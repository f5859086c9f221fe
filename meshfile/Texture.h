#pragma once

#include <string>

class CMesh;

// A mesh's surface texture, read from a bitmap.

// Loads the bitmap as the mesh's texture (UnloadTexture first); m_texture is
// null when it cannot be read, and texturing stays off. The picture uploads
// a new image when it first draws it.
void LoadTexture(CMesh& mesh, const std::string& fileName);
// Releases a texture image and with it the surface quads; nothing without one.
void UnloadTexture(CMesh& mesh);
