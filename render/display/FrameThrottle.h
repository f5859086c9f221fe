#pragma once

#include <cstdint>

// Milliseconds of wall time since the process started (a steady clock read
// against a start point taken during static initialisation).
std::int64_t ProcessClockMs();

// Minimum time between two drawn frames, ms.
inline constexpr std::int64_t kFrameIntervalMs = 100;
// The same in seconds (exactly the double nearest 0.1).
inline constexpr double kFrameInterval = static_cast<double>(kFrameIntervalMs) / 1000.0;
static_assert(kFrameInterval == 0.1);

// True when a frame may be drawn at `nowMs`: (now - last) * 0.001 > 0.1,
// strictly, so a frame 100 ms after the last one is still too soon.
bool FrameDue(std::int64_t nowMs, std::int64_t lastFrameMs);
