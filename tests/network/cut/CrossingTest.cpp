#include "network/cut/Crossing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Crossing, StrokeAgainstSpringOnTheScreen) {
    // The stroke runs from (0, 0) to (10, 0); its positive side is y > 0.
    const ScreenPoint a{0, 0};
    const ScreenPoint b{10, 0};
    struct Case {
        const char* what;
        ScreenPoint p, q;
        bool cut;
    };
    const Case cases[] = {
        {"through the middle", {5, -1}, {5, 1}, true},
        {"either direction", {5, 1}, {3, -2}, true},
        {"slanted", {-1, -1}, {4, 3}, true},
        {"beside the stroke", {5, 1}, {5, 2}, false},
        {"past its end", {11, -1}, {11, 1}, false},
        {"before its start", {-0.5, -1}, {-0.5, 1}, false},
        {"through its end point", {10, -1}, {10, 1}, true},
        {"through its start point", {0, -1}, {0, 1}, true},
        {"ending on it, other end positive", {5, 0}, {5, 1}, true},
        {"ending on it, other end negative", {5, 0}, {5, -1}, false},
        {"ending on its end point, other end positive", {10, 0}, {12, 1}, true},
        {"ending on its line past the end", {11, 0}, {11, 1}, false},
        {"lying along it", {2, 0}, {8, 0}, false},
        {"seen end on", {5, 0}, {5, 0}, false},
        {"a non-finite end", {5, kNaN}, {5, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrokeCrossesSpring(a, b, c.p, c.q), c.cut) << c.what;
        // The spring's direction never matters.
        EXPECT_EQ(StrokeCrossesSpring(a, b, c.q, c.p), c.cut) << c.what << ", reversed";
    }
    EXPECT_FALSE(StrokeCrossesSpring(a, a, {0, -1}, {0, 1})) << "a stroke of no length";
}

TEST(Crossing, NodeOnTheStrokeStaysWithOneSideOnly) {
    // A node exactly on the stroke: of its springs, those to the positive
    // side are cut and those to the other side stay, so it is neither cut
    // loose nor left joining the two sides.
    const ScreenPoint a{0, 0};
    const ScreenPoint b{10, 0};
    const ScreenPoint node{4, 0};
    EXPECT_TRUE(StrokeCrossesSpring(a, b, node, {4, 1}));
    EXPECT_TRUE(StrokeCrossesSpring(a, b, node, {3, 1}));
    EXPECT_FALSE(StrokeCrossesSpring(a, b, node, {4, -1}));
    EXPECT_FALSE(StrokeCrossesSpring(a, b, node, {6, 0}));
    // Drawn the other way, the node stays with the other side.
    EXPECT_FALSE(StrokeCrossesSpring(b, a, node, {4, 1}));
    EXPECT_TRUE(StrokeCrossesSpring(b, a, node, {4, -1}));
}

TEST(Crossing, ConsecutivePiecesLeaveNoGapAtTheirJoint) {
    // A spring crossing exactly where two pieces of a stroke meet.
    const ScreenPoint joint{5, 5};
    const ScreenPoint p{0, 10};
    const ScreenPoint q{10, 0};
    EXPECT_TRUE(StrokeCrossesSpring({0, 0}, joint, p, q) ||
                StrokeCrossesSpring(joint, {10, 10}, p, q));
}

TEST(Crossing, PlaneSeparatesEndsOnItsTwoSides) {
    CutPlane plane;
    plane.point[0] = 0.5;
    plane.normal[0] = 2.0; // any length: the plane x = 0.5, positive towards +x
    plane.normal[2] = 0.0;
    struct Case {
        const char* what;
        float x1[3], x2[3];
        bool cut;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"across", {0, 0, 0}, {1, 0, 0}, true},
        {"both negative", {0, 0, 0}, {0.25f, 1, 0}, false},
        {"both positive", {0.75f, 0, 0}, {1, 5, 5}, false},
        {"one end on it, other positive", {0.5f, 0, 0}, {1, 0, 0}, true},
        {"one end on it, other negative", {0.5f, 0, 0}, {0, 0, 0}, false},
        {"lying in it", {0.5f, 0, 0}, {0.5f, 1, 1}, false},
        {"a non-finite end", {nan, 0, 0}, {1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaneSeparates(plane, c.x1, c.x2), c.cut) << c.what;
        EXPECT_EQ(PlaneSeparates(plane, c.x2, c.x1), c.cut) << c.what << ", reversed";
    }
    // A point of the plane off its normal's line gives the same plane.
    CutPlane shifted = plane;
    shifted.point[1] = 7.0;
    const float across1[3] = {0.49f, 3, 3};
    const float across2[3] = {0.51f, -3, 3};
    EXPECT_TRUE(PlaneSeparates(shifted, across1, across2));
}
} // namespace
