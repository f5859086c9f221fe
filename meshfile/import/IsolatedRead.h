#pragma once

#include "VolumeMesh.h"

#include <atomic>
#include <functional>
#include <string>

// Runs `work` in a child process and hands its mesh back through a pipe, so
// that a library we do not control (Assimp reading a file, Gmsh filling a
// surface) cannot take the program down: a crash, an abort or a hang past
// `timeoutSeconds` of the child fails with a message that names `what`, and
// whatever the library leaks or leaves in its global state dies with the
// child. The child only computes; it touches no state of the parent.
// When `cancel` turns true the child is stopped and the result fails with
// kCancelledMessage. Mesh: TriangleSurface or VolumeMesh.
template <typename Mesh>
ReadOutcome<Mesh> RunInChildProcess(const std::string& what,
                                    const std::function<ReadOutcome<Mesh>()>& work,
                                    int timeoutSeconds, const std::atomic<bool>* cancel = nullptr);

inline constexpr const char* kCancelledMessage = "the import was cancelled";
