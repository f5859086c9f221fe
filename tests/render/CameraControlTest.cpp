/*
 * Checks how pointer movement turns into camera movement. The tracker makes deltas out of absolute
 * positions, and ApplyMouseMove applies such a delta to a pose according to the buttons held.
 * Expected values are computed in double and rounded to float at the end, then compared exactly,
 * so a change in the precision of the arithmetic fails here too.
 */
#include "render/camera/CameraControl.h"

#include <gtest/gtest.h>

namespace {

TEST(PointerTracker, DeltaIsPreviousMinusCurrentStartingAtTheOrigin) {
    CPointerTracker tracker;
    PointerDelta d = tracker.Move(30, 40);
    EXPECT_EQ(d.dx, -30);
    EXPECT_EQ(d.dy, -40);
    // From (30, 40) to (25, 50): 30 - 25 = 5 and 40 - 50 = -10. Each call also stores its position
    // for the next one.
    d = tracker.Move(25, 50);
    EXPECT_EQ(d.dx, 5);
    EXPECT_EQ(d.dy, -10);
    d = tracker.Move(25, 50);
    EXPECT_EQ(d.dx, 0);
    EXPECT_EQ(d.dy, 0);
}

float Expect(double value) {
    return static_cast<float>(value);
}

struct MoveCase {
    const char* name;
    unsigned int flags;
    PointerDelta delta;
    CameraPose expected;
};

TEST(ApplyMouseMove, EachButtonMovesItsOwnCameraValues) {
    const CameraPose start{10.0f, 20.0f, 30.0f, 0.5f, -0.5f, 2.0f};
    // The left and right buttons add to values, but sideways movement with the middle button
    // multiplies the scale by 1 + 0.002 * dx: 1.014 for 7, 0 for -500, -0.2 for -600.
    const MoveCase cases[] = {
        {"no button", 0, {7, -3}, start},
        {"left",
         kLeftButton,
         {7, -3},
         {Expect(10.0 - 0.7), Expect(20.0 + 0.1 * 3), 30.0f, 0.5f, -0.5f, 2.0f}},
        {"right",
         kRightButton,
         {7, -3},
         {10.0f, 20.0f, 30.0f, Expect(0.5 + 0.005 * 7), Expect(-0.5 - 0.005 * 3), 2.0f}},
        {"middle",
         kMiddleButton,
         {7, -3},
         {10.0f, 20.0f, Expect(30.0 + 0.1 * 3), 0.5f, -0.5f, Expect(2.0 * (1.0 + 0.014))}},
        {"all three",
         kLeftButton | kRightButton | kMiddleButton,
         {-4, 6},
         {Expect(10.0 + 0.4), Expect(20.0 - 0.6), Expect(30.0 - 0.6), Expect(0.5 - 0.02),
          Expect(-0.5 + 0.03), Expect(2.0 * (1.0 - 0.008))}},
        {"other flags ignored", 0x4 | 0x8 | 0x20, {7, -3}, start},
        {"500 px right zeroes the scale",
         kMiddleButton,
         {-500, 0},
         {10.0f, 20.0f, 30.0f, 0.5f, -0.5f, 0.0f}},
        {"further right mirrors it",
         kMiddleButton,
         {-600, 0},
         {10.0f, 20.0f, 30.0f, 0.5f, -0.5f, Expect(2.0 * (1.0 - 1.2))}},
    };
    for (const MoveCase& c : cases) {
        // Compares whole poses, so a button that also changed another button's values would fail.
        EXPECT_EQ(ApplyMouseMove(start, c.flags, c.delta), c.expected) << c.name;
    }
}

TEST(ApplyMouseMove, ValuesAreEvaluatedInDoubleAndRoundedOnce) {
    // 0.1 f-ulp effects: the float result must equal the double expression rounded once.
    CameraPose pose{0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    pose = ApplyMouseMove(pose, kLeftButton, {1, 0});
    EXPECT_EQ(pose.angleY, static_cast<float>(static_cast<double>(0.3f) - 0.1));
}

TEST(ApplyMouseMove, ZeroScaleStaysZero) {
    CameraPose pose;
    pose = ApplyMouseMove(pose, kMiddleButton, {-500, 0});
    ASSERT_EQ(pose.scale, 0.0f);
    // The factor here is 1.6, but 0 * 1.6 is still 0: dragging back cannot recover the scale.
    pose = ApplyMouseMove(pose, kMiddleButton, {300, 0});
    EXPECT_EQ(pose.scale, 0.0f);
}

} // namespace
