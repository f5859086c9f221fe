// The corotational elements on their own: forces, energy, stiffness and
// what becomes of elements turned inside out or flat.
#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "network/cut/Cut.h"
#include "network/fem/ElasticElements.h"
#include "network/fem/LatticeTetrahedra.h"
#include "network/step/ThreadPool.h"
#include "network/storage/MeshStorage.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using fem::Vector3;

// Nodes of a 3x3x3 lattice 0.1 m apart, split into tetrahedra.
struct Patch {
    static constexpr int kSide = 3;
    static constexpr double kSpacing = 0.1;
    std::vector<NodeMotion> motion;
    std::vector<float> mass;
    std::vector<Vector3> rest;
    fem::ElasticElements elements;
    step::ThreadPool pool{1};

    explicit Patch(fem::CellSplit split = fem::CellSplit::Five) {
        for (int k = 0; k < kSide; ++k) {
            for (int j = 0; j < kSide; ++j) {
                for (int i = 0; i < kSide; ++i) {
                    rest.push_back({i * kSpacing, j * kSpacing, k * kSpacing});
                }
            }
        }
        motion.resize(rest.size());
        Move([](const Vector3& x) { return x; });
        fem::Material m;
        m.young = 1.0e6;
        m.poisson = 0.3;
        m.massDamping = 0.0;
        m.stiffnessDamping = 0.0;
        const auto count = static_cast<std::int32_t>(rest.size());
        elements.Add(fem::LatticeTetrahedra(kSide, kSide, kSide, split), motion.data(), count, m);
        elements.Finish(count);
        mass.assign(rest.size(), 1.0f);
    }
    // Every node to place(rest position), at rest.
    void Move(const std::function<Vector3(const Vector3&)>& place) {
        for (std::size_t n = 0; n < rest.size(); ++n) {
            const Vector3 x = place(rest[n]);
            motion[n] = NodeMotion{};
            for (std::size_t c = 0; c < 3; ++c) {
                motion[n].position[c] = static_cast<float>(x[c]);
            }
        }
    }
    Vector3 Force(int n) {
        elements.ComputeForces(pool, motion.data(), mass.data());
        return elements.Force(n);
    }
    double Energy() {
        elements.ComputeForces(pool, motion.data(), mass.data()); // the rotations of this state
        return elements.ElasticEnergy(motion.data());
    }
};

constexpr int kCentre = 13; // the one inner node of the patch

double Norm(const Vector3& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// A rotation by `angle` about the unit axis (x, y, z), by rows.
std::array<double, 9> Turn(double angle, double x, double y, double z) {
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    return {t * x * x + c,     t * x * y - s * z, t * x * z + s * y,
            t * x * y + s * z, t * y * y + c,     t * y * z - s * x,
            t * x * z - s * y, t * y * z + s * x, t * z * z + c};
}

Vector3 Apply(const std::array<double, 9>& m, const Vector3& x) {
    return {m[0] * x[0] + m[1] * x[1] + m[2] * x[2], m[3] * x[0] + m[4] * x[1] + m[5] * x[2],
            m[6] * x[0] + m[7] * x[1] + m[8] * x[2]};
}

// A uniform strain: the inner node is in equilibrium and the energy is the
// strain energy density times the volume, both exactly up to rounding.
TEST(Elements, PatchOfUniformStrain) {
    for (const fem::CellSplit split : {fem::CellSplit::Five, fem::CellSplit::Six}) {
        Patch patch(split);
        const std::array<double, 9> strain{1e-3, 2e-4, 0.0, 2e-4, -5e-4, 1e-4, 0.0, 1e-4, 3e-4};
        patch.Move([&](const Vector3& x) {
            const Vector3 u = Apply(strain, x);
            return Vector3{x[0] + u[0], x[1] + u[1], x[2] + u[2]};
        });
        // Force scale of the strain on one cell: E e h^2 = 1e6 * 1e-3 * 0.01 = 10 N;
        // the float positions round by 1e-8 m, a force of about 1e-3 N.
        EXPECT_LT(Norm(patch.Force(kCentre)), 1e-2);
        const fem::Material m = patch.elements.Materials()[0];
        double ee = 0.0;
        for (const double e : strain) {
            ee += e * e;
        }
        const double trace = strain[0] + strain[4] + strain[8];
        const double density = m.Mu() * ee + 0.5 * m.Lambda() * trace * trace;
        EXPECT_NEAR(patch.Energy(), density * 0.2 * 0.2 * 0.2, 1e-3 * density * 0.008);
    }
}

// A rigid turn and shift give no force: the rotation is taken out.
TEST(Elements, RigidTurnGivesNoForce) {
    for (const double angle : {0.3, 1.5, 3.0}) { // radians, up to nearly half a turn
        Patch patch;
        const auto turn = Turn(angle, 0.48, 0.6, 0.64);
        patch.Move([&](const Vector3& x) {
            const Vector3 y = Apply(turn, x);
            return Vector3{y[0] + 1.0, y[1] - 2.0, y[2] + 0.5};
        });
        for (int n = 0; n < 27; ++n) {
            // Float positions carry rounding of about 1e-7 m: a strain of 1e-6, 1e-2 N.
            EXPECT_LT(Norm(patch.Force(n)), 0.05) << "angle " << angle << " node " << n;
        }
    }
}

// The force is minus the gradient of the energy: central differences of the
// energy at a stretched and turned state, node by node and axis by axis.
TEST(Elements, ForceIsTheEnergysGradient) {
    Patch patch;
    const auto turn = Turn(0.7, 0.0, 0.6, 0.8);
    const auto place = [&](const Vector3& x) {
        const Vector3 s{x[0] * 1.02, x[1] * 0.99 + 0.01 * x[0], x[2]};
        return Apply(turn, s);
    };
    patch.Move(place);
    for (const int n : {0, 4, kCentre, 26}) {
        const Vector3 force = patch.Force(n);
        for (std::size_t c = 0; c < 3; ++c) {
            constexpr float kStep = 1e-4f; // m
            const float x = patch.motion[static_cast<std::size_t>(n)].position[c];
            patch.motion[static_cast<std::size_t>(n)].position[c] = x + kStep;
            const float up = patch.motion[static_cast<std::size_t>(n)].position[c] - x;
            const double eUp = patch.Energy();
            patch.motion[static_cast<std::size_t>(n)].position[c] = x - kStep;
            const float down = x - patch.motion[static_cast<std::size_t>(n)].position[c];
            const double eDown = patch.Energy();
            patch.motion[static_cast<std::size_t>(n)].position[c] = x;
            const double slope = (eUp - eDown) / (double(up) + double(down));
            EXPECT_NEAR(force[c], -slope, 1e-3 * (1.0 + std::abs(slope)))
                << "node " << n << " axis " << c;
        }
    }
}

// The stiffness product against central differences of the force, at rest
// and turned rigidly (where the stress is zero and the corotated stiffness
// is the exact derivative).
TEST(Elements, StiffnessMatchesCentralDifferences) {
    for (const double angle : {0.0, 1.1}) {
        Patch patch;
        const auto turn = Turn(angle, 0.6, 0.0, 0.8);
        patch.Move([&](const Vector3& x) { return Apply(turn, x); });
        // A smooth direction: every node moves.
        std::vector<Vector3> p(27);
        for (std::size_t n = 0; n < 27; ++n) {
            p[n] = {std::sin(double(n)), std::cos(1.7 * double(n)), 0.3 * double(n % 5) - 0.6};
        }
        patch.Force(0); // the rotations at this state
        patch.elements.ElementProducts(patch.pool, p.data(), 1.0, 0.0);
        std::vector<Vector3> product(27, Vector3{0.0, 0.0, 0.0});
        for (int n = 0; n < 27; ++n) {
            patch.elements.AddProduct(n, product[static_cast<std::size_t>(n)]);
        }
        constexpr double kStep = 1e-5; // m along p
        const auto forcesAt = [&](double s) {
            patch.Move([&](const Vector3& x) { return Apply(turn, x); });
            for (std::size_t n = 0; n < 27; ++n) {
                for (std::size_t c = 0; c < 3; ++c) {
                    patch.motion[n].position[c] += static_cast<float>(s * p[n][c]);
                }
            }
            patch.elements.ResetRotations();
            patch.Force(0);
            std::vector<Vector3> f(27);
            for (int n = 0; n < 27; ++n) {
                f[static_cast<std::size_t>(n)] = patch.elements.Force(n);
            }
            return f;
        };
        const std::vector<Vector3> up = forcesAt(kStep);
        const std::vector<Vector3> down = forcesAt(-kStep);
        double scale = 0.0;
        for (const Vector3& v : product) {
            scale = std::max(scale, Norm(v));
        }
        for (std::size_t n = 0; n < 27; ++n) {
            for (std::size_t c = 0; c < 3; ++c) {
                const double difference = -(up[n][c] - down[n][c]) / (2.0 * kStep);
                EXPECT_NEAR(product[n][c], difference, 2e-2 * scale)
                    << "angle " << angle << " node " << n << " axis " << c;
            }
        }
    }
}

// One tetrahedron turned inside out, squashed flat, collapsed to a point or
// sent to infinity: finite forces, and the inverted one pushes back.
TEST(Elements, InvertedAndDegenerateStayFinite) {
    std::vector<NodeMotion> motion(4);
    const float rest[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const auto place = [&](const float(*x)[3]) {
        for (std::size_t n = 0; n < 4; ++n) {
            motion[n] = NodeMotion{};
            for (std::size_t c = 0; c < 3; ++c) {
                motion[n].position[c] = x[n][c];
            }
        }
    };
    place(rest);
    fem::ElasticElements elements;
    const std::array<fem::Tetrahedron, 1> one{{{0, 1, 2, 3}}};
    ASSERT_EQ(elements.Add(one, motion.data(), 4, fem::Material{}), 1);
    elements.Finish(4);
    step::ThreadPool pool(1);
    const std::vector<float> mass(4, 1.0f);
    struct Case {
        const char* what;
        float x[4][3];
    };
    const Case cases[] = {
        {"inverted: the apex through its base", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -0.5f}}},
        {"flat: all corners in one plane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3f, 0.3f, 0}}},
        {"a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        {"a point", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        place(c.x);
        for (int repeat = 0; repeat < 2; ++repeat) { // from the last rotation, too
            elements.ComputeForces(pool, motion.data(), mass.data());
            for (int n = 0; n < 4; ++n) {
                for (const double f : elements.Force(n)) {
                    EXPECT_TRUE(std::isfinite(f)) << c.what;
                }
            }
            EXPECT_TRUE(std::isfinite(elements.ElasticEnergy(motion.data()))) << c.what;
        }
    }
    place(cases[0].x);
    elements.ResetRotations();
    elements.ComputeForces(pool, motion.data(), mass.data());
    EXPECT_GT(elements.Force(3)[2], 0.0) << "the inverted apex is pushed back up";
    // Non-finite positions leave the rotation as it was: still finite forces elsewhere.
    motion[3].position[0] = std::numeric_limits<float>::infinity();
    elements.ComputeForces(pool, motion.data(), mass.data());
    place(rest);
    elements.ComputeForces(pool, motion.data(), mass.data());
    for (int n = 0; n < 4; ++n) {
        EXPECT_LT(Norm(elements.Force(n)), 1e-6);
    }
}

// Tetrahedra without volume at rest, or with a node outside the mesh, are left out.
TEST(Elements, DegenerateAtRestAreLeftOut) {
    std::vector<NodeMotion> motion(5);
    const float x[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, 0.5f, 0}, {0, 0, 1}};
    for (std::size_t n = 0; n < 5; ++n) {
        for (std::size_t c = 0; c < 3; ++c) {
            motion[n].position[c] = x[n][c];
        }
    }
    fem::ElasticElements elements;
    const std::array<fem::Tetrahedron, 4> tetrahedra{{
        {0, 1, 2, 3}, // flat
        {0, 0, 1, 2}, // a repeated corner
        {0, 1, 2, 7}, // node 7 does not exist
        {0, 2, 1, 4}, // negative volume: turned, kept
    }};
    EXPECT_EQ(elements.Add(tetrahedra, motion.data(), 5, fem::Material{}), 1);
    elements.Finish(5);
    EXPECT_NEAR(elements.Elements()[0].volume, 1.0 / 6.0, 1e-12);
    EXPECT_NEAR(elements.LumpedMass(4), 1000.0 / 24.0, 1e-9);
    EXPECT_FALSE(elements.HasNode(3));
}

} // namespace

namespace {

// A plane through an elastic lattice removes every element it crosses and no
// other: the part beyond it, no longer held, falls away.
TEST(ElasticCut, PlaneRemovesTheElementsItCrosses) {
    fem::Material m;
    SimulationParameters p;
    p.material = fem::MaterialKind::Elastic; // 4 x 4 x 4 nodes at -1, -0.5, 0, 0.5
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(p);
    const std::size_t before = mesh->Elastic()->Elements().size();
    CutPlane plane;
    plane.point[0] = -0.25;
    plane.normal[0] = 1.0;
    plane.normal[2] = 0.0;
    CutByPlane(*mesh, plane);
    const auto elements = mesh->Elastic()->Elements();
    EXPECT_EQ(elements.size(), before - 5 * 9); // the nine cells between x = -0.5 and 0
    for (const fem::Element& e : elements) {
        int beyond = 0;
        for (const std::int32_t n : e.nodes) {
            beyond += mesh->Nodes()[n].m_position[0] > -0.25f ? 1 : 0;
        }
        EXPECT_TRUE(beyond == 0 || beyond == 4);
    }
    for (int n = 0; n < mesh->m_nodeCount; ++n) {
        mesh->Nodes()[n].m_fixed = mesh->Nodes()[n].m_position[0] < -0.9f;
    }
    StepRequest request;
    request.integrator = Integrator::Implicit;
    request.gravity = 9.81f;
    for (int s = 0; s < 5; ++s) {
        mesh->Advance(request);
    }
    // Free fall for 0.5 s drops 1.2 m; the held part sags by millimetres.
    EXPECT_LT(mesh->LatticeNode(3, 3, 3)->m_position[1], 0.5f - 1.0f);
    EXPECT_GT(mesh->LatticeNode(0, 3, 3)->m_position[1], 0.5f - 0.01f);
    EXPECT_GT(mesh->LatticeNode(1, 3, 3)->m_position[1], 0.5f - 0.05f);
}

} // namespace
