/*
 * Converts between numbers and the text of edit fields without consulting the locale. The parsers
 * scan by hand with an index that moves past sign, digits, point and exponent, and from_chars then
 * converts just the span found. The whole-text parsers first check that nothing else surrounds the
 * number, then hand over to the prefix parsers, so both kinds share one conversion and one
 * overflow rule. An empty optional means no number, which callers can tell from a real 0.
 */
#include "app/dialogs/DialogNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

std::size_t CountDigits(std::string_view text, std::size_t from) {
    std::size_t i = from;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i - from;
}

bool IsSign(char c) {
    return c == '+' || c == '-';
}

// Skips an optional leading sign of `text`; true when it was a minus.
bool TakeSign(std::string_view text, std::size_t& i) {
    if (i < text.size() && IsSign(text[i])) {
        return text[i++] == '-';
    }
    return false;
}

} // namespace

std::optional<int> ParseLeadingInt(std::string_view text) {
    text = SkipBlanks(text);
    std::size_t i = 0;
    const bool negative = TakeSign(text, i);
    const std::size_t digits = CountDigits(text, i);
    // Empty text and a lone sign both end here.
    if (digits == 0) {
        return std::nullopt;
    }
    // Accumulate towards the sign so that the int minimum is reachable; stop growing once beyond.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    // The loop may pass the limit by one digit, reaching at most 2147483648 * 10 + 9, which still
    // fits 64 bits. For "-2147483648" the magnitude equals the limit and negates to exactly the
    // int minimum; without the minus it saturates at 2147483647.
    for (std::size_t k = i; k < i + digits && magnitude <= kLimit; ++k) {
        magnitude = magnitude * 10 + (text[k] - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

std::optional<float> ParseLeadingFloat(std::string_view text) {
    text = SkipBlanks(text);
    std::size_t i = 0;
    const bool negative = TakeSign(text, i);
    const std::size_t mantissaStart = i;
    const std::size_t whole = CountDigits(text, i);
    i += whole;
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        fraction = CountDigits(text, i + 1);
        // The point belongs to the number if a digit stands on either side: "5." and ".5" pass, a
        // lone "." does not.
        if (whole + fraction > 0) {
            i += 1 + fraction;
        }
    }
    if (whole + fraction == 0) {
        return std::nullopt;
    }
    // An exponent counts only with at least one digit: "1e" and "1e+" read as 1.
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        negativeExponent = TakeSign(text, k);
        const std::size_t exponentDigits = CountDigits(text, k);
        if (exponentDigits > 0) {
            i = k + exponentDigits;
        } else {
            // In "1e-" the minus was seen but is not part of the number, so it must not count as
            // an exponent sign.
            negativeExponent = false;
        }
    }

    // The span starts behind the sign because from_chars rejects a leading plus. The sign is
    // applied at the end, which also keeps "-0" negative.
    const char* first = text.data() + mantissaStart;
    const char* last = text.data() + i;
    float magnitude = 0.0f;
    const auto [ptr, error] = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a float: decide by the double value, and
        // by the exponent's sign when even a double cannot hold it.
        double wide = 0.0;
        // On a range error from_chars leaves its output unchanged, so the float does not show
        // which end was passed. The double does: "1e-50" fits it and narrows to 0.
        const auto [widePtr, wideError] =
            std::from_chars(first, last, wide, std::chars_format::general);
        if (wideError == std::errc{}) {
            magnitude = static_cast<float>(wide);
        } else {
            magnitude = negativeExponent ? 0.0f : std::numeric_limits<float>::infinity();
        }
    }
    return negative ? -magnitude : magnitude;
}

namespace {

std::string_view Trimmed(std::string_view text) {
    text = SkipBlanks(text);
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// [sign] (digits [. [digits]] | . digits) [e|E [sign] digits], nothing more.
bool IsWholeFloat(std::string_view text) {
    std::size_t i = 0;
    TakeSign(text, i);
    const std::size_t whole = CountDigits(text, i);
    i += whole;
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        fraction = CountDigits(text, i + 1);
        // Steps over the point even without digits behind it; a lone "." is then refused by the
        // digit count below.
        i += 1 + fraction;
    }
    if (whole + fraction == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        TakeSign(text, i);
        const std::size_t exponent = CountDigits(text, i);
        if (exponent == 0) {
            return false;
        }
        i += exponent;
    }
    // Leftover characters make the text fail, so "1.5kg" is refused here although
    // ParseLeadingFloat would read 1.5.
    return i == text.size();
}

} // namespace

std::optional<int> ParseWholeInt(std::string_view text) {
    text = Trimmed(text);
    std::size_t i = 0;
    TakeSign(text, i);
    // The first test is needed for empty text and a lone sign, where zero digits would equal zero
    // remaining characters.
    if (i == text.size() || CountDigits(text, i) != text.size() - i) {
        return std::nullopt;
    }
    return ParseLeadingInt(text);
}

std::optional<float> ParseDecimal(std::string_view text) {
    // Works on a copy, since the comma is overwritten and a string_view is read-only.
    std::string number(Trimmed(text));
    const std::size_t comma = number.find(',');
    if (comma != std::string::npos) {
        // Refuses "1.234,5" and "1,234,567". A single comma is taken as the decimal mark, so
        // "1,000" reads as 1.
        if (number.find('.') != std::string::npos ||
            number.find(',', comma + 1) != std::string::npos) {
            return std::nullopt;
        }
        number[comma] = '.';
    }
    if (!IsWholeFloat(number)) {
        return std::nullopt;
    }
    return ParseLeadingFloat(number);
}

std::string FormatInt(int value) {
    return std::to_string(value);
}

std::string FormatFloat(float value) {
    const double wide = value;
    // Neither "inf" nor "nan" begins with a digit, so the parsers above return empty for these
    // texts.
    if (!std::isfinite(wide)) {
        return std::isnan(wide) ? "nan" : (wide < 0 ? "-inf" : "inf");
    }
    // Fixed notation, six decimals, as "%f"; the largest float needs 39 digits before the point.
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, wide, std::chars_format::fixed, 6);
    // to_chars writes no terminating null, so the string is built from the range up to end. Sign,
    // 39 digits, point and six decimals take 47 of the 64 characters.
    return error == std::errc{} ? std::string(buffer, end) : std::string{};
}
