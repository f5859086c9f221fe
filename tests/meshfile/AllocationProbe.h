#pragma once

#include <cstdint>

// Counts what the program allocates through operator new, and makes one
// chosen allocation fail. Linked into a test program, it replaces the global
// operator new and delete of that program.
//
// Bytes are counted as the heap takes them: the usable size of the block
// plus its 8-byte header, so a count is comparable with EstimateMeshBytes.
// Single-threaded use: start, run the code under test, read, stop.
namespace probe {

// Starts counting from zero; with `failAt` > 0 the failAt-th allocation from
// now on throws std::bad_alloc (once).
void Start(std::int64_t failAt = 0);
void Stop();

std::int64_t Allocations(); // since Start
std::int64_t LiveBytes();   // allocated since Start and not yet freed
std::int64_t PeakBytes();   // the most LiveBytes has been since Start

} // namespace probe
