/*
 * Turns one option token into a float, a signed 64-bit integer or a byte count with
 * std::from_chars, which ignores the locale and skips no leading blanks; a token that does not fit
 * gives an empty optional.
 */
#include "tools/sim/options/NumberParsing.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {
// from_chars rejects a leading '+'; accept one, but not "+-1" or "++1".
std::string_view WithoutPlus(std::string_view token) {
    // A lone "+" is left as it is and then fails in from_chars.
    if (token.size() > 1 && token.front() == '+' && token[1] != '+' && token[1] != '-') {
        token.remove_prefix(1);
    }
    return token;
}
} // namespace

std::optional<float> ParseFloat(std::string_view token) {
    token = WithoutPlus(token);
    float value = 0.0f;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value, std::chars_format::general);
    // from_chars also reads "inf" and "nan"; isfinite turns those away.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> ParseByteSize(std::string_view token) {
    std::uint64_t count = 0;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, count);
    if (ec != std::errc{} || ptr == token.data() || count == 0) {
        return std::nullopt;
    }
    std::string_view unit(ptr, static_cast<std::size_t>(end - ptr));
    static constexpr std::string_view kUnits = "KMGT";
    int shift = 0;
    if (!unit.empty()) {
        const std::size_t power = kUnits.find(unit.front());
        if (power == std::string_view::npos) {
            return std::nullopt;
        }
        // K is found at 0 and gives a shift of 10, T at 3 gives 40.
        shift = 10 * static_cast<int>(power + 1);
        unit.remove_prefix(1);
        if (unit != "" && unit != "iB" && unit != "B") {
            return std::nullopt;
        }
    }
    // Tested before the shift, which would drop high bits silently: 16777215T still fits,
    // 16777216T does not.
    if (count > (UINT64_MAX >> shift)) {
        return std::nullopt;
    }
    return count << shift;
}

std::optional<std::int64_t> ParseInteger(std::string_view token) {
    token = WithoutPlus(token);
    std::int64_t value = 0;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}
