#pragma once

#include "meshfile/state/MeshSnapshot.h"
#include "network/RgbImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMesh;

// A mesh held in memory as plain values, so that it can be built again as
// it was: its snapshot (every field a pass reads, and the surface sides it
// noted first, which decide the faces later cuts take away), the bitmap it
// showed (shared, never changed) and how its reading ended.
struct KeptMesh {
    MeshSnapshot snapshot;
    std::shared_ptr<RgbImage> texture;
    std::int32_t error = 0;
    std::int32_t errorLine = 0;
    std::string errorReason;
};

// Throws std::bad_alloc when memory runs out.
KeptMesh KeepMesh(const CMesh& mesh);
// A new mesh that steps and is drawn as the kept one was; its step threads
// are the caller's to set. Throws std::bad_alloc when memory runs out.
std::unique_ptr<CMesh> RebuildMesh(const KeptMesh& kept);
// The bytes the kept values take (the bitmap, shared, not counted).
std::size_t KeptBytes(const KeptMesh& kept);
