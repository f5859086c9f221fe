/*
 * Checks the conversions between dialog texts and numbers, mostly against tables of texts and
 * expected results. The two "Leading" parsers read as far as a number goes and ignore the rest,
 * while ParseDecimal and ParseWholeInt take the whole text or nothing. An empty optional means
 * that there was no number. A number out of range is still a result, the nearest int limit or an
 * infinite float, so callers must check for that themselves. The formatters are compared with the
 * C library and then read back.
 */
#include "app/dialogs/DialogNumbers.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();

// "1,5" stops at the comma and gives 1. 2147483648 is one above the largest int and is held at
// that limit instead of wrapping. A sign needs a digit directly after it, so "- 3" and "+-3" give
// nothing.
TEST(ParseLeadingInt, ReadsAsFarAsTheNumberGoes) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"4", 4},
        {"  12", 12},
        {"\t\r\n-3", -3},
        {"+7", 7},
        {"12abc", 12},
        {"1,5", 1},
        {"1.9", 1},
        {"007", 7},
        {"2147483647", kIntMax},
        {"-2147483648", kIntMin},
        {"2147483648", kIntMax},
        {"99999999999999999999999", kIntMax},
        {"-99999999999", kIntMin},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"- 3", std::nullopt},
        {"+-3", std::nullopt},
        {",5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLeadingInt(c.text), c.value) << '"' << c.text << '"';
    }
}

// The point is the only decimal mark here, so "0,5" gives 0. An unfinished exponent is left
// unread: "1e+" gives 1. The word "inf" is no number, yet "1e50" is read and becomes infinite.
TEST(ParseLeadingFloat, ReadsAsFarAsTheNumberGoes) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"0.2", 0.2f},         {"0,5", 0.0f},         {"  0.25xyz", 0.25f}, {".5", 0.5f},
        {"5.", 5.0f},          {"-2.5", -2.5f},       {"+1.5", 1.5f},       {"1e3", 1000.0f},
        {"1E-2", 0.01f},       {"2.5e+1", 25.0f},     {"1e", 1.0f},         {"1e+", 1.0f},
        {"1e-x", 1.0f},        {"0x10", 0.0f},        {"1e50", kInf},       {"-1e50", -kInf},
        {"1e400", kInf},       {"1e-50", 0.0f},       {"1e-400", 0.0f},     {"", std::nullopt},
        {"abc", std::nullopt}, {".", std::nullopt},   {"-.", std::nullopt}, {"e5", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {",5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLeadingFloat(c.text), c.value) << '"' << c.text << '"';
    }
    // Rounded once to the nearest float, not through double.
    EXPECT_EQ(ParseLeadingFloat("0.1"), 0.1f);
    // -0.0 equals 0.0 in a comparison, so the kept sign has to be asked for separately.
    EXPECT_TRUE(std::signbit(*ParseLeadingFloat("-1e-50")));
}

// "%f" and "%d" as the C library prints them in the "C" locale.
TEST(FormatNumbers, MatchPrintfFormats) {
    for (const float value : {0.0f, 0.2f, 0.03f, 1.5f, -0.1f, 0.05f, 1234567.875f, 1e-7f, -0.0f,
                              std::numeric_limits<float>::max()}) {
        // The largest float prints 39 digits, a point and six decimals: 46 characters and the
        // terminator, so 64 are enough.
        char expected[64];
        std::snprintf(expected, sizeof expected, "%f", static_cast<double>(value));
        EXPECT_EQ(FormatFloat(value), expected);
    }
    EXPECT_EQ(FormatFloat(0.2f), "0.200000");
    EXPECT_EQ(FormatFloat(0.03f), "0.030000");
    for (const int value : {0, 4, -17, kIntMax, kIntMin}) {
        EXPECT_EQ(FormatInt(value), std::to_string(value));
    }
}

TEST(FormatNumbers, ShownValuesReadBackToTheirSixDecimals) {
    for (const float value : {0.2f, 0.4f, 1.5f, 0.03f, 0.05f, 0.1f, 3.5f, -0.005f}) {
        const auto back = ParseLeadingFloat(FormatFloat(value));
        ASSERT_TRUE(back.has_value());
        // Six decimals shift a value by at most half a unit of the last one, which is 5e-7.
        EXPECT_NEAR(*back, value, 5e-7f) << value;
    }
}

} // namespace

// The parameter dialog's rule: a point or a comma, the whole text or nothing.
TEST(ParseDecimal, TakesAPointOrACommaAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"0,5", 0.5f},
        {"0.5", 0.5f},
        {" -1,25 ", -1.25f},
        {",5", 0.5f},
        {"3,", 3.0f},
        {"2,5e-1", 0.25f},
        {"1e39", kInf},
        {"7", 7.0f},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"0.25xyz", std::nullopt},
        {"1.000,5", std::nullopt},
        {"1,000,5", std::nullopt},
        {"1e", std::nullopt},
        {",", std::nullopt},
        {"- 1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ParseWholeInt, TakesTheWholeTextOnly) {
    EXPECT_EQ(ParseWholeInt(" 12 "), 12);
    EXPECT_EQ(ParseWholeInt("-3"), -3);
    // Too large but still a whole number, so it is held at the limit and not refused.
    EXPECT_EQ(ParseWholeInt("99999999999"), kIntMax);
    EXPECT_EQ(ParseWholeInt(""), std::nullopt);
    EXPECT_EQ(ParseWholeInt("12abc"), std::nullopt);
    EXPECT_EQ(ParseWholeInt("1,5"), std::nullopt);
    EXPECT_EQ(ParseWholeInt("+"), std::nullopt);
}
