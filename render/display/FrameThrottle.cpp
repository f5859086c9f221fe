#include "render/display/FrameThrottle.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Taken when the program's statics are initialised, before main.
const Clock::time_point kProcessStart = Clock::now();

} // namespace

std::int64_t ProcessClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kProcessStart)
        .count();
}

bool FrameDue(std::int64_t nowMs, std::int64_t lastFrameMs) {
    return static_cast<double>(nowMs - lastFrameMs) * 0.001 > kFrameInterval;
}
