#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads white-space separated words and numbers from text held in memory,
// counting lines, for the text forms of the volume-mesh formats. Never reads
// past the end; every read says whether it found what it wanted.
class CTextCursor {
public:
    explicit CTextCursor(std::string_view text, std::size_t start = 0);

    // The next word after any white space; empty at the end of the text.
    std::string_view Word();
    // The next word parsed whole as an integer or a finite number.
    bool Integer(std::int64_t& value);
    bool Number(double& value);
    // Skips the rest of the current line, its line break included.
    void SkipLine();
    // The text from the current position up to the end of the line (no break).
    std::string_view RestOfLine();
    // Skips blanks on the current line only (not line breaks).
    void SkipBlanksOnLine();
    // True when only blanks remain before the next line break or the end.
    bool AtLineEnd();
    // Skips white space; with `comment`, also lines from that character on.
    void SkipSpace(char comment = '\0');

    bool AtEnd() const { return m_position >= m_text.size(); }
    std::size_t Position() const { return m_position; }
    // Moves to `position` (at most the end), counting the lines passed.
    void MoveTo(std::size_t position);
    std::size_t Remaining() const { return m_text.size() - m_position; }
    // 1-based line of the current position.
    std::int64_t Line() const { return m_line; }
    // Comment character honoured by Word and the number reads ('\0': none).
    void SetComment(char comment) { m_comment = comment; }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
    std::int64_t m_line = 1;
    char m_comment = '\0';
};
