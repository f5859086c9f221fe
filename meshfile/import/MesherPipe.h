#pragma once

#include "VolumeMesh.h"

#include <string>
#include <string_view>

// The bytes that pass between the program and the import helper
// (gelvora-mesher): a job on the helper's standard input, its outcome on its
// standard output. Both sides are built from this one definition; each
// message starts with kMesherPipeVersion, so that a helper of another build
// is refused instead of misread.
inline constexpr std::uint32_t kMesherPipeVersion = 1;

// The helper's task words (its first argument).
inline constexpr std::string_view kMesherReadTask = "read";
inline constexpr std::string_view kMesherFillTask = "fill";

// A surface file's bytes for Assimp; `extension` without the dot tells the format.
struct SurfaceReadJob {
    std::string extension;
    std::string bytes;
};

// A closed surface for Gmsh to fill with tetrahedra of edges at most
// `size` (the surface's units); `remesh` remeshes the surface first.
struct SurfaceFillJob {
    TriangleSurface surface;
    double size = 0.0;
    bool remesh = false;
};

std::string PackJob(const SurfaceReadJob& job);
std::string PackJob(const SurfaceFillJob& job);
// False when the bytes are not a whole job of this version.
bool UnpackJob(const std::string& bytes, SurfaceReadJob& job);
bool UnpackJob(const std::string& bytes, SurfaceFillJob& job);

// Mesh: TriangleSurface or VolumeMesh.
template <typename Mesh> std::string PackOutcome(const ReadOutcome<Mesh>& outcome);
// False when the bytes are not a whole outcome of this version, or a cell
// names a point the mesh does not have.
template <typename Mesh> bool UnpackOutcome(const std::string& bytes, ReadOutcome<Mesh>& outcome);

// Writes every byte of `bytes` to `fd`, retrying after interruptions; false
// when the descriptor takes no more.
bool WriteAllBytes(int fd, const std::string& bytes);
