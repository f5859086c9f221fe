#pragma once

#include <atomic>

// SIGINT, SIGTERM and SIGHUP stop a program where it can stop cleanly
// rather than where they land: the runner between steps (and an import in
// its helper), its run failing and its temporary files removed; the window
// after finishing its recording. Then the signal ends the process as it
// would have. Installed by the programs' main only; until then nothing is
// caught.
void CatchInterruptions();
// True once one of the signals came: the imports' cancel flag.
const std::atomic<bool>& InterruptedFlag();
inline bool Interrupted() {
    return InterruptedFlag().load(std::memory_order_relaxed);
}
// Ends the process by the signal that came, at its default action; returns
// when none came.
void EndByInterruption();
