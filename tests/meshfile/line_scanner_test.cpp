// The scanf-like pieces the reader parses lines with.
#include "meshfile/LineScanner.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Feeds short strings to CLineScanner and checks what each read returns, what it stores and how
// far Position() moves. In the two tables every row gets a fresh scanner, and a failed read must
// leave both the output and the position as they were. The last test instead runs one scanner
// through a single string, so each of its calls depends on where the one before it stopped.
TEST(LineScanner, IntegersSkipSpaceTakeASignAndSaturate) {
    struct Case {
        const char* text;
        bool read;
        int value;
        int consumed;
    };
    const Case cases[] = {
        {"42,", true, 42, 2},
        {" \t-7)", true, -7, 4},
        {"+3", true, 3, 2},
        {"2147483647", true, INT_MAX, 10},
        {"2147483648", true, INT_MAX, 10},
        {"-2147483648", true, INT_MIN, 11},
        {"-99999999999999999999", true, INT_MIN, 21},
        {"-", false, 0, 0},
        {"+-1", false, 0, 0},
        {"x1", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        CLineScanner scan(c.text);
        int value = 0;
        EXPECT_EQ(scan.Integer(value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        // Skipped space counts as consumed, so " \t-7)" gives 4. A saturated number still uses up
        // all its digits: 21 characters for the minus sign and twenty nines.
        EXPECT_EQ(scan.Position() - c.text, c.consumed) << c.text;
    }
}

TEST(LineScanner, NumbersAreDecimalFiniteFloats) {
    struct Case {
        const char* text;
        bool read;
        float value;
        int consumed;
    };
    const Case cases[] = {
        {"0.5,", true, 0.5f, 3},  {"  -1.25)", true, -1.25f, 7},
        {"+2e1", true, 20.0f, 4}, {".5", true, 0.5f, 2},
        {"3.", true, 3.0f, 2},    {"1e", true, 1.0f, 1},
        {"0.1", true, 0.1f, 3},   {"1e-50", true, 0.0f, 5}, // too small for float: nearest float
        {"1e39", false, 9.0f, 0},                           // too large for float
        {"inf", false, 9.0f, 0},  {"nan", false, 9.0f, 0},
        {"0x10", true, 0.0f, 1}, // decimal only: reads the 0
        {",", false, 9.0f, 0},    {"-", false, 9.0f, 0},
        {"", false, 9.0f, 0},
    };
    for (const Case& c : cases) {
        CLineScanner scan(c.text);
        // No row reads 9, so a 9 afterwards proves that a failed read stored nothing. Starting
        // from 0 would not tell that apart from the rows that do read 0, such as "1e-50".
        float value = 9.0f;
        EXPECT_EQ(scan.Number(value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(scan.Position() - c.text, c.consumed) << c.text;
    }
}

TEST(LineScanner, WordsLiteralsAndCharacters) {
    CLineScanner scan("  TRANSLATE (1");
    EXPECT_TRUE(scan.Word());
    EXPECT_EQ(std::string(scan.Position()), " (1");
    EXPECT_FALSE(scan.Literal('(')); // a literal does not skip space
    scan.Spaces();
    EXPECT_TRUE(scan.Literal('('));
    char c = '\0';
    EXPECT_TRUE(scan.Character(c));
    EXPECT_EQ(c, '1');
    EXPECT_FALSE(scan.Character(c));
    EXPECT_FALSE(scan.Word());
    // The scanner now stands on the terminating NUL. Matching it as a literal would move the
    // position past the end of the string.
    EXPECT_FALSE(scan.Literal('\0'));
}

} // namespace
