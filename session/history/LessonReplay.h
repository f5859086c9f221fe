#pragma once

#include "session/Session.h"
#include "session/history/LessonFile.h"

#include <optional>

// Replays `lesson` onto a session that has done nothing yet: its start
// loaded (the bitmap's name kept, the bitmap not loaded), then each entry's
// passes and command as the recorded world had them, then the passes up to
// its end. The world ends in the recorded state bit for bit, at any thread
// count. With `history`, the session keeps its history from the start and
// the lesson's gestures are its gestures: Undo takes them back as it did there.
void ReplayLesson(CSession& world, const Lesson& lesson,
                  const std::optional<HistorySettings>& history = std::nullopt);
