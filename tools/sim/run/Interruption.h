#pragma once

#include <atomic>

// SIGINT, SIGTERM and SIGHUP stop the runner between steps (and an import
// in its helper) rather than where they land: the run then fails, its
// temporary files are removed, and the signal ends the process as it would
// have. Installed by gelvora-sim's main only; until then nothing is caught.
void CatchInterruptions();
// True once one of the signals came: the imports' cancel flag.
const std::atomic<bool>& InterruptedFlag();
inline bool Interrupted() {
    return InterruptedFlag().load(std::memory_order_relaxed);
}
// Ends the process by the signal that came, at its default action; returns
// when none came.
void EndByInterruption();
