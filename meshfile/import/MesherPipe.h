#pragma once

#include "VolumeMesh.h"

#include <string>
#include <string_view>

// The bytes that pass between the program and the import helper
// (gelvora-mesher): a job on the helper's standard input, its outcome on its
// standard output. Both sides are built from this one definition; each
// message starts with kMesherPipeVersion, so that a helper of another build
// is refused instead of misread.
inline constexpr std::uint32_t kMesherPipeVersion = 2;

// An outcome starts with the version and the count of the bytes that follow
// (std::uint64_t), so that its reader can refuse one larger than it can hold
// before taking it, and one of another build by its version.
inline constexpr std::size_t kOutcomeHeaderBytes = sizeof(std::uint32_t) + sizeof(std::uint64_t);
// False when `bytes` is shorter than the header.
bool ReadOutcomeHeader(std::string_view bytes, std::uint32_t& version, std::uint64_t& length);

// The helper's task words (its first argument). The helper is started as
//   gelvora-mesher TASK PARENT-PID MEMORY-LIMIT
// the limit being its whole memory in bytes (0: none).
inline constexpr std::string_view kMesherReadTask = "read";
inline constexpr std::string_view kMesherFillTask = "fill";

// A surface file for Assimp, whose bytes the helper finds on its descriptor
// 3 (kMesherDataDescriptor); `extension` without the dot tells the format.
struct SurfaceReadJob {
    std::string extension;
};
inline constexpr int kMesherDataDescriptor = 3;

// A closed surface for Gmsh to fill with tetrahedra of edges at most
// `size` (the surface's units); `remesh` remeshes the surface first.
struct SurfaceFillJob {
    TriangleSurface surface;
    double size = 0.0;
    bool remesh = false;
};

std::string PackJob(const SurfaceReadJob& job);
std::string PackJob(const SurfaceFillJob& job);
// Packs a fill job of `surface` straight into `fd`, a piece at a time, as
// PackJob would; false when the descriptor did not take it all.
bool WriteFillJob(int fd, const TriangleSurface& surface, double size, bool remesh);
// False when the bytes are not a whole job of this version.
bool UnpackJob(const std::string& bytes, SurfaceReadJob& job);
bool UnpackJob(const std::string& bytes, SurfaceFillJob& job);

// Mesh: TriangleSurface or VolumeMesh.
template <typename Mesh> std::string PackOutcome(const ReadOutcome<Mesh>& outcome);
// False when the bytes are not a whole outcome of this version (its length
// included), or a cell
// names a point the mesh does not have.
template <typename Mesh> bool UnpackOutcome(const std::string& bytes, ReadOutcome<Mesh>& outcome);

// Writes every byte of `bytes` to `fd`, retrying after interruptions; false
// when the descriptor takes no more.
bool WriteAllBytes(int fd, std::string_view bytes);
