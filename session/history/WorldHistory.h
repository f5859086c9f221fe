#pragma once

#include "session/commands/CommandJournal.h"
#include "session/history/KeptMesh.h"
#include "session/history/KeyframeStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

// How a session keeps its history (CSession::EnableHistory).
struct HistorySettings {
    // The most memory the keyframes take; thinned from the oldest on beyond it.
    std::uint64_t keyframeBudget = std::uint64_t{256} << 20U;
    // Passes between keyframes; 0: chosen by their size (WorldHistory::
    // KeyframeInterval): as close as lets the budget hold those of the last
    // kDensePasses passes, never closer than kMinEvery. A keyframe takes
    // about as long to copy as a few passes to run; kMinEvery keeps a tiny
    // mesh, whose budget would allow one every pass, from paying that.
    std::int64_t keyframeEvery = 0;
    static constexpr std::int64_t kDensePasses = 8192;
    static constexpr std::int64_t kMinEvery = 64;
};

// One step back: the commands of one interaction (a pull from taking hold
// to letting go, a pin, a cut, a dialog's changes, a body added, a load),
// which an undo takes back together. It starts at `start`, at simulated time `time`.
struct Gesture {
    HistoryPoint start;
    float time = 0.0f;
};

// What an undo took back and a redo brings again: the journal from `from`
// on as it was recorded up to `endPasses` passes, with its gestures and keyframes.
struct RedoBranch {
    HistoryPoint from;
    std::vector<JournalEntry> entries; // the journal's entries from from.entries on
    std::int64_t endPasses = 0;
    std::vector<Gesture> gestures;
    std::vector<StoredKeyframe> keyframes;

    HistoryPoint End() const { return {from.entries + entries.size(), endPasses}; }
};

// A session's history beside its journal: the gestures, the keyframes, what
// can be redone and when the next keyframe is due. Under the session's lock.
struct WorldHistory {
    explicit WorldHistory(const HistorySettings& chosen)
        : settings(chosen), keyframes(chosen.keyframeBudget) {}

    HistorySettings settings;
    CKeyframeStore keyframes;
    std::vector<Gesture> gestures;
    std::optional<RedoBranch> redo;
    int openGroups = 0;              // CSession::BeginGesture's guards alive
    bool groupMarked = false;        // the open group has its gesture
    bool replaying = false;          // the session replays its journal: nothing new is marked
    CSpringOrderCache meshOrder;     // of the keyframes' mesh
    CSpringOrderCache comparedOrder; // of their compared copy
    // The pass where memory ran out for a keyframe: tried again an interval later.
    std::int64_t keyframeFailedAt = -1;
    // A replay (CSession::RestoreTo) keeps keyframes this many times closer together.
    static constexpr std::int64_t kDenserReplayed = 4;

    bool KeyframeDue(std::int64_t passes) const {
        const StoredKeyframe& last = keyframes.Kept().back();
        return passes - std::max(last.at.passes, keyframeFailedAt) >= KeyframeInterval(last.bytes);
    }

    // The passes between keyframes of `bytes` each.
    std::int64_t KeyframeInterval(std::size_t bytes) const {
        if (settings.keyframeEvery > 0) {
            return settings.keyframeEvery;
        }
        const double share =
            double(bytes) / double(std::max<std::uint64_t>(1, settings.keyframeBudget));
        const double passes = std::ceil(double(HistorySettings::kDensePasses) * share);
        return passes >= 1e15 ? std::int64_t{1} << 50U // a budget smaller than one keyframe
                              : std::max(HistorySettings::kMinEvery, std::int64_t(passes));
    }
};
