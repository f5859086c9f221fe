#pragma once

#include <cstdint>

namespace step {

// How many threads step a body, for every integrator: the one policy. Any
// choice gives the same results bit for bit; it decides only the speed.
// Measured on the explicit step: below 16^3 nodes a step is over before
// threads pay; at 16^3 four threads are best, from about 32^3 eight.
inline constexpr std::int32_t kThreadedFromNodes = 4096;
inline constexpr int kMaxAutomaticThreads = 8;
inline constexpr std::int32_t kBlocksPerThread = 16; // automatic: at least this many blocks each

// The threads for a body of `nodeCount` nodes: `requested` when above 0,
// else chosen by the size; never more than the body's blocks of
// kBlockNodes (every thread has a block of its own), never fewer than one.
int StepThreads(std::int32_t nodeCount, int requested);

} // namespace step
