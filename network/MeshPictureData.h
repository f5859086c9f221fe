#pragma once

// What the renderer keeps of one mesh's picture between rebuilds (its vertex
// arrays). The mesh owns it and destroys it with itself; only the renderer
// creates and reads it, on the window thread. It holds no graphics objects.
class MeshPictureData {
public:
    MeshPictureData() = default;
    MeshPictureData(const MeshPictureData&) = delete;
    MeshPictureData& operator=(const MeshPictureData&) = delete;
    virtual ~MeshPictureData() = default;
};
