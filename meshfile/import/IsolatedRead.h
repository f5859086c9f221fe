#pragma once

#include "VolumeMesh.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What else one run of the helper is given.
struct ChildRunOptions {
    // Handed to the helper as its descriptor 3 (the file it reads); -1: none.
    int dataFd = -1;
    // The helper's memory in bytes, resident and in address space; 0: what
    // the memory budget leaves (RemainingMemoryBudget), so that the program
    // and its helper together stay within the one budget.
    std::uint64_t memoryLimit = 0;
    // Writes the job into the descriptor instead of `input` (a job packed
    // piece by piece is never held whole).
    std::function<bool(int fd)> writeJob;
};

// Runs the import helper (MesherLocation.h) on `task` with `input` (a packed
// job, MesherPipe.h) on its standard input and hands its mesh back through a
// pipe, so that a library we do not control (Assimp reading a file, Gmsh
// filling a surface) is neither linked into the program nor able to take it
// down: a crash, an abort or a hang past `timeoutSeconds` of the helper fails
// with a message that names `what`, and whatever the library leaks dies with
// the helper, which also dies with the calling thread. The helper is started
// by posix_spawn, so the calling process may run other threads, in a
// process group of its own, which is ended with it. It runs within its memory
// limit (its own address-space limit, and the resident memory watched from
// here): past it, the run fails saying that `what` ran out of memory. Its
// answer is taken only up to the length it announces, and only while that
// fits the same limit. When `cancel` turns true the helper is stopped and the
// result fails with kCancelledMessage. Mesh: TriangleSurface or VolumeMesh.
template <typename Mesh>
ReadOutcome<Mesh> RunInChildProcess(const std::string& what, std::string_view task,
                                    const std::string& input, int timeoutSeconds,
                                    const std::atomic<bool>* cancel = nullptr,
                                    const ChildRunOptions& options = {});

inline constexpr const char* kCancelledMessage = "the import was cancelled";
