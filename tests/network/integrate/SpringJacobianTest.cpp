// The spring law's derivatives against central differences of the law.
#include "network/integrate/SpringJacobian.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {
using V3 = std::array<double, 3>;

// The law on the first end in double: k (L0 - L) u - c (w o u o u).
V3 Law(const V3& d, const V3& w, double rest, double k, double c) {
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    V3 f{};
    for (int i = 0; i < 3; ++i) {
        const double u = d[i] / length;
        f[i] = k * (rest - length) * u - c * w[i] * u * u;
    }
    return f;
}

struct Case {
    V3 d; // x1 - x2
    V3 w; // v1 - v2
    float rest;
    bool stretched;
};

class SpringJacobianTest : public ::testing::TestWithParam<Case> {};

TEST_P(SpringJacobianTest, MatchesTheLawsDifferences) {
    const Case& c = GetParam();
    NodeMotion first{};
    NodeMotion second{};
    for (int i = 0; i < 3; ++i) {
        first.position[i] = static_cast<float>(c.d[i]);
        first.velocity[i] = static_cast<float>(c.w[i]);
    }
    SpringParameters spring{};
    spring.restLength = c.rest;
    spring.springConstant = 2.5f;
    spring.damping = 0.4f;
    const auto j = integrate::SpringJacobian::Of(first, second, spring);
    const double k[3][3] = {
        {j.k[0], j.k[3], j.k[4]}, {j.k[3], j.k[1], j.k[5]}, {j.k[4], j.k[5], j.k[2]}};
    // The law as the float inputs give it.
    V3 d{}, w{};
    for (int i = 0; i < 3; ++i) {
        d[i] = first.position[i];
        w[i] = first.velocity[i];
    }
    constexpr double step = 1e-6;
    for (int col = 0; col < 3; ++col) {
        V3 up = d, down = d, wUp = w, wDown = w;
        up[col] += step;
        down[col] -= step;
        wUp[col] += step;
        wDown[col] -= step;
        const V3 gUp = Law(d, wUp, c.rest, 2.5, 0.4);
        const V3 gDown = Law(d, wDown, c.rest, 2.5, 0.4);
        for (int row = 0; row < 3; ++row) {
            const double byVelocity = (gUp[row] - gDown[row]) / (2 * step);
            EXPECT_NEAR(-(row == col ? j.d[row] : 0.0), byVelocity, 1e-6);
            // The elastic part only: the damping's derivative by position is left out.
            const V3 still{0, 0, 0};
            const double byPosition =
                (Law(up, still, c.rest, 2.5, 0.4)[row] - Law(down, still, c.rest, 2.5, 0.4)[row]) /
                (2 * step);
            if (c.stretched) {
                EXPECT_NEAR(-k[row][col], byPosition, 1e-5) << row << ", " << col;
            } else {
                // Compressed: only the part along the spring, k u u^T, is kept.
                const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                EXPECT_NEAR(k[row][col], 2.5 * d[row] * d[col] / (length * length), 1e-9);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SpringJacobianTest,
                         ::testing::Values(Case{{1.2, 0.3, -0.4}, {0.5, -1.0, 0.25}, 1.0f, true},
                                           Case{{0.0, 2.0, 0.0}, {0.1, 0.2, 0.3}, 1.5f, true},
                                           Case{{0.3, -0.2, 0.1}, {1.0, 0.0, -1.0}, 1.0f, false}));

TEST(SpringJacobianTest, EndsAtOnePointContributeNothing) {
    NodeMotion end{};
    SpringParameters spring{};
    spring.springConstant = 1.5f;
    spring.damping = 0.4f;
    spring.restLength = 1.0f;
    const auto j = integrate::SpringJacobian::Of(end, end, spring);
    for (const double v : j.k) {
        EXPECT_EQ(v, 0.0);
    }
    for (const double v : j.d) {
        EXPECT_EQ(v, 0.0);
    }
}

} // namespace
