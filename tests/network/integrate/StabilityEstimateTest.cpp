// The stability estimate: its closed forms on one spring, and its place
// between half the measured blow-up increment and the measured one.
#include "network/integrate/StabilityEstimate.h"

#include "Bodies.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// One free node of mass m on a spring of constant k to a fixed node.
std::unique_ptr<CMesh> Spring(float mass, float k, float c) {
    auto mesh = std::make_unique<CMesh>(2, 1, 1, mass);
    mesh->BuildLattice(false, k, c, 0.0f);
    mesh->m_nodes[0].m_fixed = true;
    return mesh;
}

// The smallest increment (to 1 %) at which a small motion of every node
// grows past ten body sizes or to non-finite values within 400 steps.
double MeasuredBlowUp(const std::function<std::unique_ptr<CMesh>()>& build, Integrator integrator,
                      double from) {
    const auto blowsUp = [&](double h) {
        auto mesh = build();
        for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
            const float s = static_cast<float>((n * 37) % 11) / 11.0f - 0.5f;
            mesh->m_nodes[n].m_velocity.Set(0.02f * s, -0.015f * s, 0.01f);
        }
        for (int step = 0; step < 400; ++step) {
            mesh->Advance(testbodies::Request(integrator, static_cast<float>(h)));
        }
        if (!testbodies::Finite(*mesh)) {
            return true;
        }
        for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
            if (std::abs(mesh->m_nodes[n].m_position[0]) > 40.0f) {
                return true;
            }
        }
        return false;
    };
    double low = from;
    double high = from;
    do {
        low = high;
        high *= 1.5;
    } while (!blowsUp(high));
    while (high - low > 0.01 * low) {
        const double mid = 0.5 * (low + high);
        (blowsUp(mid) ? high : low) = mid;
    }
    return high;
}
} // namespace

TEST(StabilityEstimateTest, ClosedFormsOnOneSpring) {
    // omega^2 = k / m = 4.
    const auto undamped = Spring(0.5f, 2.0f, 0.0f);
    const StabilityEstimate e = EstimateStability(*undamped, Integrator::Symplectic, 0.0f);
    EXPECT_NEAR(e.omegaSquared, 4.0, 1e-6);
    EXPECT_NEAR(e.stableIncrement, 1.0, 1e-6); // 2 / omega
    // Without damping Euler's step is never stable; the retries' is up to 1 / omega.
    EXPECT_NEAR(EstimateStability(*undamped, Integrator::Explicit, 0.0f).stableIncrement, 0.5,
                1e-4);
    // Drag 1.5 on mass 0.5, gamma = 3: along the spring Euler's limit is
    // gamma / omega^2 = 0.75, across it (no stiffness) 2 / gamma, the smaller.
    EXPECT_NEAR(EstimateStability(*undamped, Integrator::Explicit, 1.5f).stableIncrement, 2.0 / 3.0,
                1e-4);
    // Symplectic with gamma = 2: (-2 + sqrt(4 + 16)) / 4.
    EXPECT_NEAR(EstimateStability(*undamped, Integrator::Symplectic, 1.0f).stableIncrement,
                (-2.0 + std::sqrt(20.0)) / 4.0, 1e-9);
    for (const Integrator integrator : {Integrator::Implicit, Integrator::Projective}) {
        EXPECT_TRUE(std::isinf(EstimateStability(*undamped, integrator, 0.0f).stableIncrement));
    }
}

TEST(StabilityEstimateTest, LiesBetweenHalfTheMeasuredBlowUpAndIt) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CMesh>()> build;
    };
    const Case cases[] = {
        {"default", [] { return testbodies::Lattice(4, 4, 4); }},
        {"mass 0.05", [] { return testbodies::Lattice(4, 4, 4, 0.05f); }},
        {"stiff 6^3", [] { return testbodies::Lattice(6, 6, 6, 0.2f, 10.0f); }},
    };
    for (const Case& c : cases) {
        for (const Integrator integrator : {Integrator::Explicit, Integrator::Symplectic}) {
            const double estimate = EstimateStability(*c.build(), integrator, 0.0f).stableIncrement;
            const double measured = MeasuredBlowUp(c.build, integrator, estimate / 4.0);
            EXPECT_GE(estimate, 0.5 * measured) << c.name << " " << IntegratorName(integrator);
            EXPECT_LE(estimate, measured) << c.name << " " << IntegratorName(integrator);
        }
    }
}
