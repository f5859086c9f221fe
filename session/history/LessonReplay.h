#pragma once

#include "session/Session.h"
#include "session/history/LessonFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// A lesson replayed onto a session step by step: the window's player runs
// its steps paced and pauses before each gesture, ReplayLesson runs them all
// at once; either way the world ends in the recorded state bit for bit.
class CLessonPlay {
public:
    // Loads the lesson's start onto `world` (the bitmap's name kept, the
    // bitmap not loaded). With `history`, the session keeps its history from
    // the start and the lesson's gestures become its gestures: Undo takes
    // them back as it did there. `lesson` must outlive the play.
    CLessonPlay(CSession& world, const Lesson& lesson,
                const std::optional<HistorySettings>& history);

    // One step: the next journal entry applied when it is due at the pass
    // reached, else one pass. False when nothing was left to do.
    bool Step();
    bool Done() const;
    // The gesture (its index) that the next step begins, if it begins one.
    std::optional<std::size_t> GestureAhead() const;
    // Passes run since the start.
    std::int64_t Passes() const { return m_world.PassCount() - m_base; }

private:
    CSession& m_world;
    const Lesson& m_lesson;
    bool m_history;
    CSession::PassFloor m_floor = CSession::PassFloor::World;
    std::int64_t m_base = 0;   // the session's passes at the start
    std::size_t m_entry = 0;   // the next entry to apply
    std::size_t m_gesture = 0; // the next gesture to begin
    bool m_grouped = false;    // a gesture's group is open
};

// Replays `lesson` onto a session that has done nothing yet: its start
// loaded, then each entry's passes and command as the recorded world had
// them, then the passes up to its end (CLessonPlay). The world ends in the
// recorded state bit for bit, at any thread count.
void ReplayLesson(CSession& world, const Lesson& lesson,
                  const std::optional<HistorySettings>& history = std::nullopt);
