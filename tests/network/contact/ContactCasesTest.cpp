// A body touching a fixed surface, case by case, with every integrator: it
// never passes through, keeps the gap, and comes to rest or slides as
// friction says.
#include "HandMade.h"
#include "network/contact/ContactStage.h"
#include "network/contact/Crossings.h"
#include "network/step/StepPass.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

using handmade::Body;
using handmade::Point;

constexpr Integrator kAll[] = {Integrator::Explicit, Integrator::Symplectic, Integrator::Implicit,
                               Integrator::Projective};
// Rounding of single-precision positions near the plane, model units.
constexpr double kOnPlane = 1e-5;

StepRequest ContactRequest(Integrator integrator, float friction, float gravity) {
    StepRequest request;
    request.integrator = integrator;
    request.timeIncrement = 0.1f;
    request.gravity = gravity;
    request.drag = 0.1f;
    request.contact = contact::ContactSettings{friction, 0.1f};
    return request;
}

// Height of node n over the plane through the origin with unit normal `up`.
double Height(const CMesh& mesh, std::int32_t n, const std::array<double, 3>& up) {
    const CVectorView& p = mesh.Nodes()[n].m_position;
    return up[0] * p[0] + up[1] * p[1] + up[2] * p[2];
}

// A contact's separation along its normal: the gap when it holds exactly.
double Separation(const CMesh& mesh, const contact::Contact& c) {
    double along = 0.0;
    for (std::size_t k = 0; k < 4; ++k) {
        if (c.points[k] >= 0) {
            const CVectorView& p = mesh.Nodes()[c.points[k]].m_position;
            along += c.weights[k] * (c.normal[0] * p[0] + c.normal[1] * p[1] + c.normal[2] * p[2]);
        }
    }
    return along;
}

struct Case {
    std::string name;
    Body body;      // nodes 0 .. 3, above the ground (nodes 4 .. 7)
    Point velocity; // of every node of the body at the start
    float friction;
    float gravity;
    bool rests; // comes to rest, at the gap
};

} // namespace

TEST(ContactCasesTest, ABodyNeverPassesThroughAFixedSurface) {
    const Case cases[] = {
        // The base's corners fall onto the inside of a triangle.
        {"node on a face", handmade::Tetrahedron({0.4f, 0.6f, -0.7f}), {0, 0, 0}, 0.3f, 1.0f, true},
        // A corner of the base falls exactly onto the diagonal the two triangles share.
        {"node on an edge", handmade::Tetrahedron({0.5f, 0.6f, 0.3f}), {0, 0, 0}, 0.3f, 1.0f, true},
        // Sliding without friction along the ground, the base just over it.
        {"grazing slide",
         handmade::Tetrahedron({-1.0f, 0.02f, 0.0f}),
         {1, 0, 0},
         0.0f,
         1.0f,
         false},
        // Resting on the ground from the start, the base on its plane.
        {"starting in contact",
         handmade::Tetrahedron({0.2f, 0.0f, 0.1f}),
         {0, 0, 0},
         0.3f,
         1.0f,
         true},
        // Thrown down apex first, faster than its size in one pass.
        {"fast approach", handmade::TipDown({-0.3f, 2.0f, 0.4f}), {0, -15, 0}, 0.3f, 1.0f, false},
    };
    const std::array<double, 3> up{0.0, 1.0, 0.0};
    for (const Case& c : cases) {
        for (const Integrator integrator : kAll) {
            SCOPED_TRACE(c.name + ", " + std::string(IntegratorName(integrator)));
            auto mesh = handmade::Make({c.body, handmade::Ground(4.0f)});
            for (std::int32_t n = 0; n < 4; ++n) {
                mesh->m_nodes[n].m_velocity.Set(c.velocity[0], c.velocity[1], c.velocity[2]);
            }
            const StepRequest request = ContactRequest(integrator, c.friction, c.gravity);
            double lowest = 1e9;
            // Long enough for the explicit step's springs to settle.
            for (int pass = 0; pass < 600; ++pass) {
                const PassReport report = StepPass(*mesh, request);
                ASSERT_TRUE(report.Stable());
                for (std::int32_t n = 0; n < 4; ++n) {
                    lowest = std::min(lowest, Height(*mesh, n, up));
                }
            }
            EXPECT_GE(lowest, -kOnPlane);
            if (c.rests) {
                // At rest: nothing moves any more (the explicit step may keep
                // a velocity its update does not move the node with).
                const std::vector<float> before = handmade::Positions(*mesh);
                for (int pass = 0; pass < 20; ++pass) {
                    StepPass(*mesh, request);
                }
                EXPECT_LT(handmade::LargestChange(before, handmade::Positions(*mesh)), 1e-6);
                // Each contact rests at its gap: where a node and an edge
                // through it have gaps a few percent apart, at the larger one.
                int touching = 0;
                for (const contact::Contact& contact : mesh->Contacts().Contacts()) {
                    EXPECT_GT(contact.gap, 0.0);
                    EXPECT_GT(Separation(*mesh, contact), contact.gap - 1e-4);
                    EXPECT_LT(Separation(*mesh, contact), 1.05 * contact.gap);
                    ++touching;
                }
                EXPECT_GE(touching, 3); // the base
            } else if (c.friction == 0.0f) {
                EXPECT_GT(mesh->m_nodes[0].m_position[0], c.body.nodes[0][0] + 1.0f); // slid on
            }
        }
    }
}

// On a slope of `degrees`, friction 0.3 (about 16.7 degrees) holds a body
// below its angle and lets it slide above.
TEST(ContactCasesTest, FrictionHoldsBelowItsAngleAndLetsSlideAbove) {
    const double frictionAngle = std::atan(0.3) * 180.0 / std::numbers::pi;
    for (const double degrees : {10.0, 25.0}) {
        for (const Integrator integrator : kAll) {
            SCOPED_TRACE(std::to_string(degrees) + " degrees, " +
                         std::string(IntegratorName(integrator)));
            const double a = degrees * std::numbers::pi / 180.0;
            // The tetrahedron's base on the slope, turned with it.
            Body body = handmade::Tetrahedron({0.0f, 0.0f, 0.0f});
            for (Point& p : body.nodes) {
                const double x = p[0], y = p[1];
                p[0] = static_cast<float>(x * std::cos(a) - y * std::sin(a));
                p[1] = static_cast<float>(x * std::sin(a) + y * std::cos(a));
            }
            auto mesh = handmade::Make({body, handmade::Ground(6.0f, float(degrees))});
            const StepRequest request = ContactRequest(integrator, 0.3f, 1.0f);
            float settled = 0.0f; // once its springs took the load
            for (int pass = 0; pass < 200; ++pass) {
                ASSERT_TRUE(StepPass(*mesh, request).Stable());
                if (pass == 99) {
                    settled = mesh->m_nodes[0].m_position[0];
                }
            }
            const double down = settled - mesh->m_nodes[0].m_position[0]; // along -x, downhill
            if (degrees < frictionAngle) {
                EXPECT_LT(std::abs(down), 1e-3);
            } else {
                EXPECT_GT(down, 1.0);
            }
            const std::array<double, 3> up{-std::sin(a), std::cos(a), 0.0};
            for (std::int32_t n = 0; n < 4; ++n) {
                if (std::abs(mesh->m_nodes[n].m_position[0]) < 5.0f) { // still over the slope
                    EXPECT_GE(Height(*mesh, n, up), -kOnPlane);
                }
            }
        }
    }
}

// The check the demonstrations and the fuzzer use: a triangle through
// another crosses it, one beside it or sharing a corner does not.
TEST(ContactCasesTest, CrossingTrianglesCountsOnlyPiercedPairs) {
    Body pair;
    pair.nodes = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1},    // flat
                  {0, -1, 0},  {0, 1, 0},  {0.2f, 1, 0}, // upright through it
                  {5, -1, 0},  {5, 1, 0}};               // upright beside it
    auto mesh = handmade::Make({pair});
    EXPECT_EQ(contact::CrossingTriangles(*mesh, std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}), 1);
    EXPECT_EQ(contact::CrossingTriangles(*mesh, std::vector<std::int32_t>{0, 1, 2, 6, 7, 5}), 0);
    EXPECT_EQ(contact::CrossingTriangles(*mesh, std::vector<std::int32_t>{0, 1, 2, 0, 4, 5}), 0);
}
