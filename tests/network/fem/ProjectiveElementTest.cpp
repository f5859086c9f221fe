// The projective integrator's element constraints: a body keeps its shape
// under its weight and comes to rest where the implicit step of the same
// material rests.
#include "FemBodies.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<float> Positions(const CMesh& mesh) {
    std::vector<float> out;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        for (int c = 0; c < 3; ++c) {
            out.push_back(mesh.Nodes()[n].m_position[c]);
        }
    }
    return out;
}

// A 0.8 m cantilever, 0.2 m square, E 10 MPa, held at one end under its
// weight: a tip sag of about 1 cm. Returns the nodes at rest.
std::vector<float> CantileverAtRest(Integrator integrator, std::vector<float>* start) {
    fem::Material m;
    m.young = 1.0e7;
    m.poisson = 0.3;
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(femtest::ElasticLattice(9, 3, 3, 0.1f, m));
    femtest::FixFirstLayer(*mesh);
    if (start != nullptr) {
        *start = Positions(*mesh);
    }
    StepRequest request;
    request.integrator = integrator;
    request.timeIncrement = 0.01f;
    request.gravity = 9.81f;
    // Past 6 s both have long come to rest (the projective rounds' slowest
    // mode, the bending, settles last).
    for (int s = 0; s < 600; ++s) {
        mesh->Advance(request);
    }
    EXPECT_LT(femtest::KineticEnergy(*mesh), 1e-9) << IntegratorName(integrator);
    return Positions(*mesh);
}

TEST(ProjectiveElements, ComeToRestWhereTheImplicitStepRests) {
    std::vector<float> start;
    const std::vector<float> implicit = CantileverAtRest(Integrator::Implicit, &start);
    const std::vector<float> projective = CantileverAtRest(Integrator::Projective, nullptr);
    double largest = 0.0; // the largest displacement, m
    double apart = 0.0;   // the largest distance between the two rests, m
    for (std::size_t i = 0; i < start.size(); ++i) {
        largest = std::max(largest, double(std::abs(implicit[i] - start[i])));
        apart = std::max(apart, double(std::abs(implicit[i] - projective[i])));
    }
    EXPECT_GT(largest, 0.01);
    EXPECT_LT(apart, 0.01 * largest) << "largest displacement " << largest;
}

// The default lattice of the default material, dropped onto the floor under
// 9.81 m/s^2: it bounces, rests and stays within 5 % of its height.
TEST(ProjectiveElements, HoldTheShapeOfADroppedBody) {
    std::unique_ptr<CMesh> mesh =
        NewLatticeFrom(femtest::ElasticLattice(4, 4, 4, 0.5f, fem::Material{}));
    const auto height = [&] {
        float low = mesh->Nodes()[0].m_position[1], high = low;
        for (int n = 0; n < mesh->m_nodeCount; ++n) {
            low = std::min(low, mesh->Nodes()[n].m_position[1]);
            high = std::max(high, mesh->Nodes()[n].m_position[1]);
        }
        return high - low;
    };
    const float before = height();
    StepRequest request;
    request.integrator = Integrator::Projective;
    request.timeIncrement = 0.01f;
    request.gravity = 9.81f;
    request.floorHeight = -1.5f; // a drop of 0.75 m
    for (int s = 0; s < 400; ++s) {
        mesh->Advance(request);
    }
    EXPECT_LT(femtest::KineticEnergy(*mesh), 1e-3);
    EXPECT_NEAR(height(), before, 0.05f * before);
    EXPECT_GE(mesh->Nodes()[0].m_position[1], -1.5f);
}

} // namespace
