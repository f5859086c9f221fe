#pragma once

// What the contact stage's files share: its tolerances, the even split of a
// range over the step's threads, boxes and points.
#include "Geometry.h"
#include "NodeGrid.h"
#include "network/step/ThreadPool.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace contact {

// Below this many items a range runs on the calling thread.
constexpr std::size_t kThreadedFrom = 2048;
// Contacts are found within this many gaps, so that one pushed by its
// neighbours during the rounds is held too; it pushes only inside the gap.
constexpr double kSearchGaps = 2.0;
// A node counts as over a triangle when its weights are no further below 0.
constexpr double kWeightTolerance = 1e-3;
// A node that starts the pass nearer a triangle's plane than this many gaps
// is on it: rounding must not put it behind.
constexpr double kOnPlane = 1e-3;

// body(thread, first, end) over [0, total) in one even run per thread.
template <class Body> void ForRanges(step::ThreadPool* pool, std::size_t total, Body body) {
    const int threads = pool != nullptr && total >= kThreadedFrom ? pool->Threads() : 1;
    if (threads == 1) {
        body(0, std::size_t{0}, total);
        return;
    }
    auto job = [&](int t) {
        const auto count = static_cast<std::size_t>(threads);
        const auto at = static_cast<std::size_t>(t);
        body(t, total * at / count, total * (at + 1) / count);
    };
    pool->Run(job);
}

inline int RangeThreads(step::ThreadPool* pool, std::size_t total) {
    return pool != nullptr && total >= kThreadedFrom ? pool->Threads() : 1;
}

inline Box SweptBox(const std::array<float, 3>& from, const std::array<float, 3>& to) {
    Box box;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        box.low[axis] = std::min(from[axis], to[axis]);
        box.high[axis] = std::max(from[axis], to[axis]);
    }
    return box;
}

inline void Grow(Box& box, const Box& by) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        box.low[axis] = std::min(box.low[axis], by.low[axis]);
        box.high[axis] = std::max(box.high[axis], by.high[axis]);
    }
}

inline void Widen(Box& box, float by) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        box.low[axis] -= by;
        box.high[axis] += by;
    }
}

inline Vec3 At(const std::vector<std::array<float, 3>>& points, std::int32_t n) {
    return Load(points[static_cast<std::size_t>(n)].data());
}

} // namespace contact
