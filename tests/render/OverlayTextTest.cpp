#include "render/overlay/OverlayText.h"

#include "render/view/SceneView.h"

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
    // The loop cuts its expected texts with kOverlayLength too, so a smaller constant could pass
    // there; this line holds the length at 26.
    EXPECT_EQ(OverlayText(0.0f).size(), 26u);
}

TEST(OverlayText, NonFiniteTimesStillGiveAText) {
    EXPECT_EQ(OverlayText(std::numeric_limits<float>::infinity()), "Simulation Time:     inf s");
    // The largest float has 39 digits before the point, so only the caption is compared.
    EXPECT_EQ(OverlayText(std::numeric_limits<float>::max()).substr(0, 17), "Simulation Time: ");
}

} // namespace

// The two comparison labels never print over each other and stay inside the frame.
TEST(ComparedLabels, AreKeptApartAndInsideTheFrame) {
    const QRect cell(100, 200, 80, 16);
    const auto placed = PlaceLabelsApart({cell, cell.translated(10, 4)}, 400, 300);
    ASSERT_TRUE(placed[0] && placed[1]);
    EXPECT_EQ(*placed[0], cell);
    EXPECT_FALSE(placed[0]->intersects(*placed[1]));
    // At the frame's foot the second goes above the first.
    const QRect low(100, 284, 80, 16);
    const auto above = PlaceLabelsApart({low, low}, 400, 300);
    EXPECT_FALSE(above[0]->intersects(*above[1]));
    EXPECT_LT(above[1]->top(), above[0]->top());
    // Apart already, or one not shown: as they were, moved inside.
    const auto apart = PlaceLabelsApart({QRect(-20, 10, 80, 16), std::nullopt}, 400, 300);
    EXPECT_EQ(apart[0]->left(), 0);
    EXPECT_FALSE(apart[1].has_value());
}
