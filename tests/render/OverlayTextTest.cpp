#include "render/overlay/OverlayText.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(OverlayText, FormatsTheTimeAndKeepsTwentySixCharacters) {
    struct Case {
        float seconds;
        const char* expected;
    };
    const Case cases[] = {
        {0.0f, "Simulation Time:    0.00 s"},      {7.0f, "Simulation Time:    7.00 s"},
        {0.125f, "Simulation Time:    0.12 s"}, // round half to even of an exact binary value
        {9999.99f, "Simulation Time: 9999.99 s"},  {-1.5f, "Simulation Time:   -1.50 s"},
        {12345.67f, "Simulation Time: 12345.67 "}, // 27 characters: the final s is cut
        {1.0e30f, "Simulation Time: 100000001"},   // 1.0000000150e30: digits cut
    };
    for (const Case& c : cases) {
        const std::string text = OverlayText(c.seconds);
        EXPECT_EQ(text, std::string(c.expected).substr(0, kOverlayLength)) << c.seconds;
        EXPECT_LE(text.size(), kOverlayLength);
    }
    EXPECT_EQ(OverlayText(0.0f).size(), 26u);
}

TEST(OverlayText, NonFiniteTimesStillGiveAText) {
    EXPECT_EQ(OverlayText(std::numeric_limits<float>::infinity()), "Simulation Time:     inf s");
    EXPECT_EQ(OverlayText(std::numeric_limits<float>::max()).substr(0, 17), "Simulation Time: ");
}

} // namespace
