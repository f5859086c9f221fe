#pragma once

#include "VolumeMesh.h"

#include <functional>

// Runs `read` in a child process and hands its surface back through a pipe,
// so that a reader we do not control (Assimp) cannot take the program down:
// a crash, an abort or a hang past `timeoutSeconds` of the child fails the
// read with a message, and whatever the child leaks dies with it. The
// child only reads; it touches no state of the parent.
ReadOutcome<TriangleSurface>
ReadInChildProcess(const std::function<ReadOutcome<TriangleSurface>()>& read, int timeoutSeconds);
