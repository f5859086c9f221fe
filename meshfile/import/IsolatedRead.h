#pragma once

#include "VolumeMesh.h"

#include <atomic>
#include <string>
#include <string_view>

// Runs the import helper (MesherLocation.h) on `task` with `input` (a packed
// job, MesherPipe.h) on its standard input and hands its mesh back through a
// pipe, so that a library we do not control (Assimp reading a file, Gmsh
// filling a surface) is neither linked into the program nor able to take it
// down: a crash, an abort or a hang past `timeoutSeconds` of the helper fails
// with a message that names `what`, and whatever the library leaks dies with
// the helper, which also dies with the calling thread. The helper is started
// by posix_spawn, so the calling process may run other threads. When
// `cancel` turns true the helper is stopped and the result fails with
// kCancelledMessage. Mesh: TriangleSurface or VolumeMesh.
template <typename Mesh>
ReadOutcome<Mesh> RunInChildProcess(const std::string& what, std::string_view task,
                                    const std::string& input, int timeoutSeconds,
                                    const std::atomic<bool>* cancel = nullptr);

inline constexpr const char* kCancelledMessage = "the import was cancelled";
