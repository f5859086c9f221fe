// Reads arbitrary bytes as a lesson and checks what the reader gives: either
// a message and an empty lesson, or a lesson whose gestures start at its
// entries, whose passes never go back, and whose text, written again, reads
// back to the same text.
#include "session/history/LessonFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StateReadOptions options;
    options.memoryLimit = std::uint64_t{64} << 20U;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadLesson read = ParseLesson(text, options);
    if (!read.error.empty()) {
        Require(read.lesson.entries.empty() && read.lesson.gestures.empty());
        return 0;
    }
    const Lesson& lesson = read.lesson;
    std::int64_t pass = 0;
    for (const JournalEntry& entry : lesson.entries) {
        Require(entry.pass >= pass && entry.pass <= lesson.passes);
        pass = entry.pass;
    }
    for (const Gesture& gesture : lesson.gestures) {
        Require(gesture.start.entries < lesson.entries.size());
    }
    std::string error;
    const std::string again = FormatLesson(lesson, error);
    Require(error.empty());
    const ReadLesson reread = ParseLesson(again, options);
    Require(reread.error.empty());
    Require(FormatLesson(reread.lesson, error) == again);
    return 0;
}
