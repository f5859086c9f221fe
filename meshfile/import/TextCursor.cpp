/*
 * Walks a text view from front to back, keeping the line number in step with the position for
 * error messages. Word does the splitting, and Integer and Number parse what it returns, so a
 * failed parse has still consumed its word. The view does not own the text, which must outlive the
 * cursor and the views it hands out.
 */
#include "TextCursor.h"

#include <charconv>
#include <cmath>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

CTextCursor::CTextCursor(std::string_view text, std::size_t start) : m_text(text) {
    MoveTo(start);
}

void CTextCursor::MoveTo(std::size_t position) {
    // Clamped so that Remaining cannot wrap below zero.
    if (position > m_text.size()) {
        position = m_text.size();
    }
    for (std::size_t i = m_position; i < position; ++i) {
        m_line += m_text[i] == '\n' ? 1 : 0;
    }
    m_position = position;
}

void CTextCursor::SkipSpace(char comment) {
    while (m_position < m_text.size()) {
        const char c = m_text[m_position];
        if (c == '\n') {
            ++m_line;
            ++m_position;
        } else if (IsSpace(c)) {
            ++m_position;
        } else if (comment != '\0' && c == comment) {
            // Stops in front of the line break, so that the next round of the outer loop counts
            // it.
            while (m_position < m_text.size() && m_text[m_position] != '\n') {
                ++m_position;
            }
        } else {
            return;
        }
    }
}

std::string_view CTextCursor::Word() {
    SkipSpace(m_comment);
    const std::size_t begin = m_position;
    // A comment character also ends a word: with '#' set, "12#x" gives "12".
    while (m_position < m_text.size() && !IsSpace(m_text[m_position]) &&
           !(m_comment != '\0' && m_text[m_position] == m_comment)) {
        ++m_position;
    }
    return m_text.substr(begin, m_position - begin);
}

bool CTextCursor::Integer(std::int64_t& value) {
    const std::string_view word = Word();
    const char* first = word.data();
    const char* last = first + word.size();
    // std::from_chars takes a minus sign but no leading plus.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole word must be used up, so "12abc" and "3.0" are refused. `value` may have been
    // changed even then.
    return !word.empty() && error == std::errc() && end == last;
}

bool CTextCursor::Number(double& value) {
    const std::string_view word = Word();
    const char* first = word.data();
    const char* last = first + word.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // std::from_chars accepts "inf" and "nan", hence the test for a finite value.
    return !word.empty() && error == std::errc() && end == last && std::isfinite(value);
}

void CTextCursor::SkipLine() {
    while (m_position < m_text.size() && m_text[m_position] != '\n') {
        ++m_position;
    }
    if (m_position < m_text.size()) {
        ++m_position;
        ++m_line;
    }
}

std::string_view CTextCursor::RestOfLine() {
    const std::size_t begin = m_position;
    while (m_position < m_text.size() && m_text[m_position] != '\n') {
        ++m_position;
    }
    std::string_view rest = m_text.substr(begin, m_position - begin);
    // Drops the carriage return of a Windows line end, so that a blank line comes back empty.
    if (!rest.empty() && rest.back() == '\r') {
        rest.remove_suffix(1);
    }
    return rest;
}

void CTextCursor::SkipBlanksOnLine() {
    while (m_position < m_text.size() && m_text[m_position] != '\n' &&
           IsSpace(m_text[m_position])) {
        ++m_position;
    }
}

bool CTextCursor::AtLineEnd() {
    SkipBlanksOnLine();
    return m_position >= m_text.size() || m_text[m_position] == '\n' ||
           (m_comment != '\0' && m_text[m_position] == m_comment);
}
