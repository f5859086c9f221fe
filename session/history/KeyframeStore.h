#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Where a world stands in its history: the journal's first `entries`
// entries applied and `passes` passes run. Along one history both grow
// together, so the order of points is the order of time.
struct HistoryPoint {
    std::size_t entries = 0;
    std::int64_t passes = 0;
    auto operator<=>(const HistoryPoint&) const = default;
};

struct WorldKeyframe; // session/history/WorldKeyframe.h

// A world's state kept at a point of its history, and the memory it takes.
struct StoredKeyframe {
    HistoryPoint at;
    std::size_t bytes = 0;
    std::shared_ptr<const WorldKeyframe> world;
};

// The keyframes of one history, oldest first, within a memory budget. The
// first (where the history began) always stays; when the newest goes past
// the budget (or their number past its most), keyframes are thinned from the oldest on: the one
// whose neighbours lie closest together in passes for its age goes, the oldest among equals, so
// that the kept ones grow sparser with age (about as far apart as they are old) and the recent past
// stays dense. The first and the newest stay even over budget.
class CKeyframeStore {
public:
    // At most `maxKept` of them too: thinning looks at each kept one, and a
    // tiny mesh's budget would hold a great many.
    explicit CKeyframeStore(std::uint64_t budgetBytes, std::size_t maxKept = kMaxKept)
        : m_budget(budgetBytes), m_maxKept(maxKept) {}
    static constexpr std::size_t kMaxKept = 1024;

    // `keyframe` lies after every kept one.
    void Add(StoredKeyframe keyframe);
    // The latest at or before `point`; null when there is none.
    const StoredKeyframe* LatestUpTo(HistoryPoint point) const;
    // Removes those after `point` and hands them out, oldest first.
    std::vector<StoredKeyframe> TakeAfter(HistoryPoint point);
    // Puts back keyframes handed out by TakeAfter, after every kept one, unthinned.
    void PutBack(std::vector<StoredKeyframe> later);

    const std::vector<StoredKeyframe>& Kept() const { return m_kept; }
    std::uint64_t Bytes() const { return m_bytes; }
    std::uint64_t Budget() const { return m_budget; }

private:
    void Thin();

    std::uint64_t m_budget;
    std::size_t m_maxKept;
    std::uint64_t m_bytes = 0;
    std::vector<StoredKeyframe> m_kept;
};
