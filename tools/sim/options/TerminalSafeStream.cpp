/*
 * Filters bytes on their way to another stream buffer, turning those a terminal could act on into
 * visible text. The class sets no put area, so a single character arrives through overflow and a
 * block through xsputn. overflow hands its byte to xsputn, which keeps the filtering in one place.
 * The target is borrowed and must outlive the filter.
 */
#include "tools/sim/options/TerminalSafeStream.h"

namespace {

// Bytes from 0x80 up pass, so UTF-8 text comes through whole. The parameter must be unsigned: as a
// signed char those bytes would be negative and fail the comparison with 0x20.
bool IsSafe(unsigned char c) {
    return (c >= 0x20 && c != 0x7F) || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

CTerminalSafeBuffer::int_type CTerminalSafeBuffer::overflow(int_type c) {
    // An eof argument carries no character to write, so it is answered with a value other than
    // eof, which means success.
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

// Returns how many source bytes were taken, not how many were written. For the three bytes 'a',
// 0x1b, 'b' the target gets "a", the four characters \x1b and "b", and the result is 3.
std::streamsize CTerminalSafeBuffer::xsputn(const char* text, std::streamsize count) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::streamsize start = 0;
    for (std::streamsize i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsSafe(c)) {
            continue;
        }
        // The safe run before this byte must go out first to keep the order; an empty run writes
        // nothing and passes the test.
        if (m_target->sputn(text + start, i - start) != i - start) {
            return start;
        }
        // The high four bits give the first digit and the low four the second: 0x7F gives '7' and
        // 'f'.
        const char escape[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        if (m_target->sputn(escape, 4) != 4) {
            return i;
        }
        start = i + 1;
    }
    // Sends the safe tail after the last escaped byte, or the whole text when nothing was escaped.
    return m_target->sputn(text + start, count - start) == count - start ? count : start;
}

int CTerminalSafeBuffer::sync() {
    return m_target->pubsync();
}
