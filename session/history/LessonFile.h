#pragma once

#include "meshfile/state/MeshSnapshot.h"
#include "meshfile/state/StateFile.h"
#include "session/commands/CommandJournal.h"
#include "session/history/WorldHistory.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A lesson: a world where its history began (a state, as a state file holds
// it) and the journal of everything done to it from there, with the
// gestures an undo takes back and the points where keyframes were kept.
// Replayed (ReplayLesson), it ends in the recorded world's state bit for bit.
// Passes and journal places count from the start.
struct Lesson {
    MeshSnapshot startMesh;
    StateSettings start;         // its parameters, floor, time, bodies; the drawing's node size
    bool passesWithFloor = true; // the passes at the start kept nodes above the floor
    std::vector<JournalEntry> entries;
    std::int64_t passes = 0; // passes run in all
    std::vector<Gesture> gestures;
    struct KeyframeTime {
        std::int64_t passes = 0;
        float time = 0.0f; // simulated seconds
    };
    std::vector<KeyframeTime> keyframes;
};

// The lesson as text (the format is in the README); empty with a message in
// `error` when the journal holds a body made by code, which has no text.
// `why`, when given, gets the reason of a refusal for the window's language.
std::string FormatLesson(const Lesson& lesson, std::string& error, FileReason* why = nullptr);

struct ReadLesson {
    Lesson lesson;
    std::string error; // empty on success
    FileReason why;    // the failure's reason, for the window's language
};
// Reads lesson text. Never throws for bad input; the state inside is read as
// a state file is (StateReadOptions), every command is checked as it is read.
ReadLesson ParseLesson(std::string_view text, const StateReadOptions& options = {});
// Reads a lesson file (a regular file only); messages start with the file name.
ReadLesson ReadLessonFile(const std::string& fileName);
// Writes through a temporary file beside it; empty on success, else the message.
// `why`, when given, gets the reason of a failure for the window's language.
std::string WriteLessonFile(const std::string& fileName, const Lesson& lesson,
                            FileReason* why = nullptr);
