/*
 * Checks how a matrix is sized, filled with a rotation from three angles and applied to a point.
 * Rotated points are compared within 1e-6, since the float cosine of a quarter turn is not exactly
 * zero. The tests of rounding and grouping compare exactly instead, so a rearranged formula can
 * fail them.
 */
#include "numerics/Matrix.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {
// The size comes first because Set writes only elements that already exist.
CVector Point(float x, float y, float z) {
    CVector v;
    v.SetSize(3);
    v.Set(x, y, z);
    return v;
}

// A failed ASSERT_EQ returns from this helper only: it guards the three reads below, but the
// calling test goes on.
void ExpectNear(const CVector& v, float x, float y, float z) {
    ASSERT_EQ(v.Count(), 3);
    EXPECT_NEAR(v[0], x, 1e-6);
    EXPECT_NEAR(v[1], y, 1e-6);
    EXPECT_NEAR(v[2], z, 1e-6);
}
} // namespace

TEST(MatrixTest, SetSizeCreatesRowsOfColumns) {
    CMatrix m;
    EXPECT_EQ(m.RowCount(), 0);
    m.SetSize(4, 4);
    EXPECT_EQ(m.RowCount(), 4);
    EXPECT_EQ(m.ColumnCount(), 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(m[r].Count(), 4);
    }
    m.SetSize(2, 5);
    EXPECT_EQ(m.RowCount(), 2);
    EXPECT_EQ(m[1].Count(), 5);
    m.SetSize(0, 4);
    EXPECT_EQ(m.RowCount(), 0);
}

TEST(MatrixTest, ZeroAnglesGiveTheIdentity) {
    CMatrix m;
    m.SetSize(4, 4);
    m.SetRotation(0, 0, 0);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(m[r][c], r == c ? 1.0f : 0.0f) << r << "," << c;
        }
    }
}

// The angles turn about x, y and z in field order, though they are applied x, z, y.
struct RotationCase {
    double alpha, beta, gamma;
    float in[3];
    float out[3];
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, TurnsRightHanded) {
    const RotationCase& c = GetParam();
    CMatrix m;
    m.SetSize(4, 4);
    m.SetRotation(c.alpha, c.beta, c.gamma);
    ExpectNear(TransformPoint(m, Point(c.in[0], c.in[1], c.in[2])), c.out[0], c.out[1], c.out[2]);
}

constexpr double kQuarter = std::numbers::pi / 2;
INSTANTIATE_TEST_SUITE_P(
    Axes, RotationTest,
    ::testing::Values(RotationCase{kQuarter, 0, 0, {0, 1, 0}, {0, 0, 1}},
                      RotationCase{0, kQuarter, 0, {1, 0, 0}, {0, 0, -1}},
                      RotationCase{0, 0, kQuarter, {1, 0, 0}, {0, 1, 0}},
                      // x first, then z, then y: (1,0,0) -> (1,0,0) -> (0,1,0) -> (0,1,0)
                      // and (0,1,0) -> (0,0,1) -> (0,0,1) -> (1,0,0).
                      RotationCase{kQuarter, kQuarter, kQuarter, {1, 0, 0}, {0, 1, 0}},
                      RotationCase{kQuarter, kQuarter, kQuarter, {0, 1, 0}, {1, 0, 0}}));

TEST(MatrixTest, SinesAndCosinesAreRoundedToFloatFirst) {
    const double a = 0.3;
    const double b = 0.7;
    const double g = 1.1;
    CMatrix m;
    m.SetSize(4, 4);
    m.SetRotation(a, b, g);
    // Held as double but already rounded to float: the products below run in double and are
    // rounded once more at the end, as the exact comparison needs.
    const double ca = float(std::cos(a)), sa = float(std::sin(a));
    const double cb = float(std::cos(b)), sb = float(std::sin(b));
    const double sg = float(std::sin(g));
    EXPECT_EQ(m[0][1], float(sa * sb - ca * cb * sg));
    EXPECT_EQ(m[1][0], float(sg));
    EXPECT_EQ(m[3][3], 1.0f);
    EXPECT_EQ(m[0][3], 0.0f);
}

TEST(MatrixTest, SetRotationSizesASmallMatrix) {
    CMatrix m;
    m.SetRotation(0, 0, 0);
    EXPECT_EQ(m.RowCount(), 4);
    EXPECT_EQ(m.ColumnCount(), 4);
}

TEST(MatrixTest, TransformPointAddsColumnThreeAndIgnoresRowThree) {
    CMatrix m;
    m.SetSize(4, 4);
    m.SetRotation(0, 0, 0);
    m[0][3] = 1;
    m[1][3] = 2;
    m[2][3] = 3;
    // With row three unlike 0, 0, 0, 1, a division by its result of 7 would give 1/7, 2/7, 3/7.
    m[3][0] = 100;
    m[3][3] = 7;
    ExpectNear(TransformPoint(m, Point(0, 0, 0)), 1, 2, 3);
}

TEST(MatrixTest, TransformPointGroupsTheSum) {
    // x*m0 + (y*m1 + z*m2) + m3: the inner sum cancels exactly before the
    // small x term is added; summed left to right the x term would be lost.
    CMatrix m;
    m.SetSize(4, 4);
    for (int r = 0; r < 4; ++r) {
        m[r].Fill(0.0f);
    }
    m[0][0] = 1.0f;
    m[0][1] = 1e20f;
    m[0][2] = -1e20f;
    // 0.25 + (1e20 - 1e20) + 0 gives 0.25, whereas 0.25 + 1e20 already rounds to 1e20 and would
    // end at 0.
    const CVector p = TransformPoint(m, Point(0.25f, 1.0f, 1.0f));
    EXPECT_EQ(p[0], 0.25f);
}

// The matrix has no rows here, so the point has to come back unchanged.
TEST(MatrixTest, TransformPointWithTooSmallMatrixKeepsThePoint) {
    CMatrix m;
    ExpectNear(TransformPoint(m, Point(1, 2, 3)), 1, 2, 3);
}
