// The elastic material gives the same bits on any number of threads, with
// every integrator, a floor, gravity and a pull.
#include "FemBodies.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds a fresh mesh on each call, so two runs with the same integrator differ only in the thread
// count. Returns nine floats a node in node order, 9000 for the 1000 nodes.
std::vector<float> RunWith(int threads, Integrator integrator) {
    fem::Material m;
    m.young = 2.0e5;
    // 10^3 nodes: four blocks of the node passes.
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(femtest::ElasticLattice(10, 10, 10, 0.1f, m));
    mesh->SetStepThreads(threads);
    mesh->Rotate(10.0f, 20.0f, 5.0f);
    mesh->Nodes()[7].m_externalForce.Set(50.0f, 0.0f, -20.0f);
    StepRequest request;
    request.integrator = integrator;
    // Explicit and symplectic steps are only conditionally stable on a stiff material, so they
    // take an increment a hundred times shorter than the other two.
    request.timeIncrement =
        integrator == Integrator::Implicit || integrator == Integrator::Projective ? 0.05f : 5e-4f;
    request.gravity = 9.81f;
    request.floorHeight = -0.45f; // the lowest layer starts below it
    request.pull = step::Pull{100, {0.0, 1.0, 0.0}, 200.0};
    for (int s = 0; s < 6; ++s) {
        ApplyPull(*mesh, *request.pull);
        mesh->Advance(request);
    }
    std::vector<float> state;
    for (int n = 0; n < mesh->m_nodeCount; ++n) {
        const CNode& node = mesh->Nodes()[n];
        for (int c = 0; c < 3; ++c) {
            state.push_back(node.m_position[c]);
            state.push_back(node.m_velocity[c]);
            // With the force compared too, a different summation order can show even where
            // rounding hides it in the position.
            state.push_back(node.m_totalForce[c]);
        }
    }
    return state;
}

TEST(ElasticThreads, SameBitsAtEveryThreadCount) {
    for (const Integrator integrator : {Integrator::Explicit, Integrator::Symplectic,
                                        Integrator::Implicit, Integrator::Projective}) {
        const std::vector<float> one = RunWith(1, integrator);
        for (const int threads : {2, 3, 8}) {
            const std::vector<float> many = RunWith(threads, integrator);
            // Must hold before memcmp, which reads one.size() floats from both vectors.
            ASSERT_EQ(one.size(), many.size());
            // Compares bits, so 0.0 and -0.0 count as different, and identical NaN patterns as
            // equal.
            EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(float)), 0)
                << IntegratorName(integrator) << " at " << threads << " threads";
        }
    }
}

} // namespace
