#pragma once

#include "session/commands/CommandJournal.h"
#include "session/history/KeyframeStore.h"

#include <cstdint>
#include <optional>
#include <vector>

// How a session keeps its history (CSession::EnableHistory).
struct HistorySettings {
    // The most memory the keyframes take; thinned from the oldest on beyond it.
    std::uint64_t keyframeBudget = std::uint64_t{256} << 20U;
    // Passes between keyframes; 0: chosen by their cost, a keyframe once the
    // passes since the last took kCostRatio times as long as taking it did.
    std::int64_t keyframeEvery = 0;
    static constexpr double kCostRatio = 40.0;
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
    int openGroups = 0;                    // CSession::BeginGesture's guards alive
    bool groupMarked = false;              // the open group has its gesture
    bool replaying = false;                // the session replays its journal: nothing new is marked
    double passSeconds = 0.0;              // spent in passes since the last keyframe
    double keyframeSeconds = 0.0;          // what taking the last keyframe took
    static constexpr int kTimedEvery = 16; // passes per timed one, keyframes chosen by cost
    int untimedPasses = 0;

    bool KeyframeDue(std::int64_t passes) const {
        const StoredKeyframe& last = keyframes.Kept().back();
        if (passes <= last.at.passes) {
            return false;
        }
        if (settings.keyframeEvery > 0) {
            return passes - last.at.passes >= settings.keyframeEvery;
        }
        return passSeconds >= HistorySettings::kCostRatio * keyframeSeconds;
    }
};
