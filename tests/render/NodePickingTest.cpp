/*
 * Checks the camera mathematics that links model points to pixels, and the picking, pulling and
 * fitting built on it. ProjectToScreen gives the reference: the other tests project a point first,
 * then feed the resulting pixel and depth to the function under test and compare within a small
 * tolerance or a pixel radius. The tests share only the View helper, so each runs alone and in any
 * order.
 */
#include "render/camera/NodePicking.h"

#include "session/MeshHands.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

constexpr double kWidth = 640.0;
constexpr double kHeight = 480.0;

// A pose lists three angles, two shifts and the scale, in that order. With the default pose the
// eye is 4.5 units from the origin, so a node at height z on the view axis has depth 4.5 - z.
ViewGeometry View(CameraPose pose = {}) {
    return ViewGeometry{pose, 4.5, kWidth, kHeight};
}

TEST(ProjectToScreen, DefaultCameraPutsTheOriginInTheMiddleAndModelYUp) {
    const ProjectedPoint origin = ProjectToScreen(View(), {0.0, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(origin.x, kWidth / 2);
    EXPECT_DOUBLE_EQ(origin.y, kHeight / 2);
    EXPECT_DOUBLE_EQ(origin.depth, 4.5);

    // One unit up at depth 4.5 under a 45 degree field of view: f / 4.5 of the half height.
    const double f = 1.0 / std::tan(22.5 * 3.14159265358979323846 / 180.0);
    const ProjectedPoint up = ProjectToScreen(View(), {0.0, 1.0, 0.0});
    EXPECT_NEAR(up.y, kHeight / 2 * (1.0 - f / 4.5), 1e-9);
    // The aspect factor cancels against the wider half width, so one unit covers about 128.8
    // pixels both sideways and upwards.
    const ProjectedPoint right = ProjectToScreen(View(), {1.0, 0.0, 0.0});
    EXPECT_NEAR(right.x, kWidth / 2 * (1.0 + f / 4.5 * kHeight / kWidth), 1e-9);
    // The shift is applied negated sideways and as it stands upwards.
    const ProjectedPoint shifted = ProjectToScreen(View({0, 0, 0, 0.5f, 0.5f, 1}), {0.0, 0.0, 0.0});
    // Screen y grows downwards, so a smaller y means the origin moved up.
    EXPECT_LT(shifted.x, kWidth / 2);
    EXPECT_LT(shifted.y, kHeight / 2);
}

TEST(PointerInDepthPlane, UndoesTheProjectionForEveryCamera) {
    const CameraPose poses[] = {
        {},
        {30.0f, -20.0f, 10.0f, 0.0f, 0.0f, 1.0f},
        {-75.0f, 40.0f, 200.0f, 0.3f, -0.2f, 2.0f},
        {10.0f, 5.0f, 0.0f, -0.4f, 0.1f, -0.5f}, // mirrored
    };
    const Point3 points[] = {{0.0, 0.0, 0.0}, {0.5, -0.25, 0.75}, {-0.3, 0.6, -0.4}};
    for (const CameraPose& pose : poses) {
        for (const Point3& p : points) {
            const ProjectedPoint seen = ProjectToScreen(View(pose), p);
            const auto back = PointerInDepthPlane(View(pose), seen.x, seen.y, seen.depth);
            // Stops the test before an empty result is dereferenced below.
            ASSERT_TRUE(back.has_value());
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR((*back)[i], p[i], 1e-9) << "angleY " << pose.angleY;
            }
        }
    }
    // At scale 0 the whole model collapses to one spot, so no model point can be recovered from a
    // pixel and the result is empty.
    EXPECT_FALSE(PointerInDepthPlane(View({0, 0, 0, 0, 0, 0.0f}), 10, 10, 4.5).has_value());
}

TEST(PullForce, PointsFromTheNodeToThePointerWithinTheScreenPlane) {
    const CameraPose pose{40.0f, -30.0f, 15.0f, 0.1f, 0.2f, 1.5f};
    const Point3 node{0.5, 0.5, -0.5};
    const ProjectedPoint seen = ProjectToScreen(View(pose), node);
    // The pointer is 40 pixels right of the node and 30 above it. Passing the node's own depth
    // fixes the one coordinate that a pixel leaves open.
    const Point3 target =
        *PointerInDepthPlane(View(pose), seen.x + 40.0, seen.y - 30.0, seen.depth);
    const Point3 force = CMeshHands::PullForce(2.0, target, node);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(force[i], 2.0 * (target[i] - node[i]));
    }
    // The target lies in the node's depth plane, and seen where the pointer is.
    const ProjectedPoint aimed = ProjectToScreen(View(pose), target);
    EXPECT_NEAR(aimed.depth, seen.depth, 1e-9);
    EXPECT_NEAR(aimed.x, seen.x + 40.0, 1e-9);
    EXPECT_NEAR(aimed.y, seen.y - 30.0, 1e-9);
    // A pointer resting on the node gives no pull.
    EXPECT_EQ(CMeshHands::PullForce(2.0, node, node), (Point3{0.0, 0.0, 0.0}));
}

TEST(PickNode, FrontMostWithinEightPixelsAndInsideTheClipPlanes) {
    // Nodes on the view axis lie on the middle pixel at different depths.
    const std::vector<Point3> onAxis{{0.0, 0.0, -1.0}, {0.0, 0.0, 1.0}, {0.0, 0.0, 0.0}};
    EXPECT_EQ(PickNode(View(), onAxis, kWidth / 2, kHeight / 2), 1);
    // In front of the near plane (depth 4.5 - 2 < 3): not in the picture.
    const std::vector<Point3> clipped{{0.0, 0.0, 2.0}, {0.0, 0.0, -1.0}};
    EXPECT_EQ(PickNode(View(), clipped, kWidth / 2, kHeight / 2), 1);

    const std::vector<Point3> one{{0.25, -0.25, 0.0}};
    const ProjectedPoint seen = ProjectToScreen(View(), one[0]);
    struct Case {
        double dx, dy;
        int expected;
    } cases[] = {{0, 0, 0}, {7.9, 0, 0}, {0, -7.9, 0}, {5.6, 5.6, 0}, {8.1, 0, -1}, {6, 6, -1}};
    // The reach is a circle, not a square: (5.6, 5.6) is about 7.92 pixels away and hits, while
    // (6, 6) is about 8.49 away and misses, although each offset alone is below 8.
    for (const Case& c : cases) {
        EXPECT_EQ(PickNode(View(), one, seen.x + c.dx, seen.y + c.dy), c.expected)
            << c.dx << ", " << c.dy;
    }
    EXPECT_EQ(PickNode(View(), {}, 0, 0), -1);
}

TEST(FitPose, KeepsTheAnglesAndBringsEveryPointIntoThePicture) {
    // A cube landed on the floor at -2, low in the default view, with and without the floor.
    std::vector<Point3> cube;
    cube.reserve(8);
    for (int c = 0; c < 8; ++c) {
        // Each bit of c picks one side on one axis: c = 5 gives x = 0.5, y = -2 and z = 0.5.
        cube.push_back(
            {(c & 1) != 0 ? 0.5 : -0.5, (c & 2) != 0 ? -1.0 : -2.0, (c & 4) != 0 ? 0.5 : -0.5});
    }
    std::vector<Point3> withFloor = cube;
    for (const double x : {-5.0, 5.0}) {
        for (const double z : {-5.0, 5.0}) {
            withFloor.push_back({x, -2.01, z});
        }
    }
    const CameraPose start{20.0f, -10.0f, 5.0f, 0.7f, 0.3f, 1.0f};
    // The floor is 10 units wide and deep, far more than the 4 units of depth between the clip
    // planes, so this set can fit only at a reduced scale, while the cube alone is small.
    for (const auto* points : {&cube, &withFloor}) {
        const CameraPose fitted = FitPose(View(start), *points);
        EXPECT_EQ(fitted.angleY, start.angleY);
        EXPECT_EQ(fitted.angleX, start.angleX);
        EXPECT_EQ(fitted.angleZ, start.angleZ);
        EXPECT_GT(fitted.scale, 0.0f);
        for (const Point3& p : *points) {
            const ProjectedPoint seen = ProjectToScreen(View(fitted), p);
            // Depth is checked as well as the pixel, since a point can project inside the frame
            // and still be cut off by a clip plane.
            EXPECT_GT(seen.depth, 3.0);
            EXPECT_LT(seen.depth, 7.0);
            EXPECT_GE(seen.x, 0.0);
            EXPECT_LE(seen.x, kWidth);
            EXPECT_GE(seen.y, 0.0);
            EXPECT_LE(seen.y, kHeight);
        }
        // As large as fits: 5 % larger, a point leaves the picture's inner
        // nine tenths or comes near a clip plane.
        CameraPose larger = fitted;
        larger.scale *= 1.05f;
        // The shifts grow with the scale, so the test enlarges the framing as a whole instead of
        // letting the body slide against an unchanged shift.
        larger.shiftX *= 1.05f;
        larger.shiftY *= 1.05f;
        bool outside = false;
        for (const Point3& p : *points) {
            const ProjectedPoint seen = ProjectToScreen(View(larger), p);
            // One point past a limit is enough. The pixel is mapped to -1..1, so 0.9 leaves a
            // margin of 32 pixels at the left and right and 24 at the top and bottom.
            outside = outside || seen.depth < 3.05 || seen.depth > 6.95 ||
                      std::abs(seen.x / kWidth * 2 - 1) > 0.9 ||
                      std::abs(seen.y / kHeight * 2 - 1) > 0.9;
        }
        EXPECT_TRUE(outside);
    }
    // Without points there is nothing to fit, and the pose comes back unchanged.
    EXPECT_EQ(FitPose(View(start), {}), start);
    std::vector<Point3> blownUp = cube;
    // A point with non-finite coordinates must not influence the fit; the result equals that of
    // the cube alone, exactly.
    blownUp.push_back({std::nan(""), 0.0, std::numeric_limits<double>::infinity()});
    EXPECT_EQ(FitPose(View(start), blownUp), FitPose(View(start), cube));
}

} // namespace
