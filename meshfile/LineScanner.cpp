#include "LineScanner.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

void CLineScanner::Spaces() {
    while (IsScanSpace(*m_position)) {
        ++m_position;
    }
}

bool CLineScanner::Integer(int& value) {
    const char* p = m_position;
    while (IsScanSpace(*p)) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    if (!IsDigit(*p)) {
        return false;
    }
    // Accumulate the magnitude as a negative number so INT_MIN fits; stop growing at the limit.
    long long magnitude = 0;
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    for (; IsDigit(*p); ++p) {
        if (magnitude < kLimit) {
            magnitude = magnitude * 10 + (*p - '0');
        }
    }
    if (negative) {
        value = magnitude >= kLimit ? INT_MIN : static_cast<int>(-magnitude);
    } else {
        value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    }
    m_position = p;
    return true;
}

bool CLineScanner::Number(float& value) {
    const char* p = m_position;
    while (IsScanSpace(*p)) {
        ++p;
    }
    // from_chars takes a leading '-' but no '+'; scanf takes either, once.
    if (*p == '+' && p[1] != '-' && p[1] != '+') {
        ++p;
    }
    // Only digits, a point and an exponent can be part of the number; limiting the
    // range keeps from_chars from reading "inf", "nan" or hexadecimal forms.
    const char* end = p;
    if (*end == '-') {
        ++end;
    }
    for (;; ++end) {
        const char c = *end;
        const bool exponentSign =
            (c == '+' || c == '-') && end > p && (end[-1] == 'e' || end[-1] == 'E');
        if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E' && !exponentSign) {
            break;
        }
    }
    float parsed = 0.0f;
    auto [last, error] = std::from_chars(p, end, parsed, std::chars_format::general);
    if (last == p) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        // Either too large (unreadable) or too small (rounds to the nearest tiny float).
        double wide = 0.0;
        auto [wideLast, wideError] = std::from_chars(p, end, wide, std::chars_format::general);
        if (wideError != std::errc{} || std::fabs(wide) > 1.0) {
            return false;
        }
        last = wideLast;
        parsed = static_cast<float>(wide);
    } else if (error != std::errc{}) {
        return false;
    }
    if (!std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    m_position = last;
    return true;
}

bool CLineScanner::Word() {
    const char* p = m_position;
    while (IsScanSpace(*p)) {
        ++p;
    }
    if (*p == '\0') {
        return false;
    }
    while (*p != '\0' && !IsScanSpace(*p)) {
        ++p;
    }
    m_position = p;
    return true;
}

bool CLineScanner::Literal(char c) {
    if (c == '\0' || *m_position != c) {
        return false;
    }
    ++m_position;
    return true;
}

bool CLineScanner::Character(char& c) {
    if (*m_position == '\0') {
        return false;
    }
    c = *m_position++;
    return true;
}
