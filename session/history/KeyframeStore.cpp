/*
 * Holds keyframes in time order within a byte budget and a maximum count. Add appends and thins;
 * TakeAfter cuts off the later part, and PutBack can append it again. Both searches are binary, so
 * keyframes must arrive in ascending order, and m_bytes follows every change.
 */
#include "session/history/KeyframeStore.h"

#include <algorithm>
#include <iterator>
#include <utility>

void CKeyframeStore::Add(StoredKeyframe keyframe) {
    m_bytes += keyframe.bytes;
    m_kept.push_back(std::move(keyframe));
    Thin();
}

void CKeyframeStore::Thin() {
    // The one whose neighbours lie closest together for its age goes: kept
    // keyframes then lie about as far apart as they are old.
    while ((m_bytes > m_budget || m_kept.size() > m_maxKept) && m_kept.size() > 2) {
        const std::int64_t newest = m_kept.back().at.passes;
        std::size_t gone = 0;
        double narrowest = 0.0;
        // The first and last keyframes are never candidates. With passes 0, 10, 20 and 30, the one
        // at 10 scores 20 / 20 = 1 and the one at 20 scores 20 / 10 = 2, so 10 goes.
        for (std::size_t k = 1; k + 1 < m_kept.size(); ++k) {
            const auto gap = double(m_kept[k + 1].at.passes - m_kept[k - 1].at.passes);
            // The minimum of 1 avoids dividing by zero when a keyframe shares the newest one's
            // pass count.
            const double forAge =
                gap / double(std::max<std::int64_t>(1, newest - m_kept[k].at.passes));
            if (gone == 0 || forAge < narrowest) {
                narrowest = forAge;
                gone = k;
            }
        }
        m_bytes -= m_kept[gone].bytes;
        m_kept.erase(m_kept.begin() + static_cast<std::ptrdiff_t>(gone));
    }
}

const StoredKeyframe* CKeyframeStore::LatestUpTo(HistoryPoint point) const {
    const auto after = std::upper_bound(
        m_kept.begin(), m_kept.end(), point,
        [](const HistoryPoint& p, const StoredKeyframe& keyframe) { return p < keyframe.at; });
    // A keyframe exactly at the point counts; null means that all are later or none is kept.
    return after == m_kept.begin() ? nullptr : &*std::prev(after);
}

std::vector<StoredKeyframe> CKeyframeStore::TakeAfter(HistoryPoint point) {
    const auto first = std::upper_bound(
        m_kept.begin(), m_kept.end(), point,
        [](const HistoryPoint& p, const StoredKeyframe& keyframe) { return p < keyframe.at; });
    std::vector<StoredKeyframe> later(std::make_move_iterator(first),
                                      std::make_move_iterator(m_kept.end()));
    m_kept.erase(first, m_kept.end());
    for (const StoredKeyframe& keyframe : later) {
        m_bytes -= keyframe.bytes;
    }
    return later;
}

void CKeyframeStore::PutBack(std::vector<StoredKeyframe> later) {
    // Appended without sorting or thinning, so nothing later may have been added since TakeAfter.
    for (StoredKeyframe& keyframe : later) {
        m_bytes += keyframe.bytes;
        m_kept.push_back(std::move(keyframe));
    }
}
