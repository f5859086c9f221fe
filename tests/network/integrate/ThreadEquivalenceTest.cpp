// Every integrator gives the same bits at any thread count and on either
// instruction set of the spring evaluation: sums run over fixed blocks,
// combined in block order, and both instruction sets perform the same
// operations.
#include "Bodies.h"
#include "network/step/Instructions.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    Integrator integrator;
    float h;
    bool floor;
};

class IntegratorThreads : public ::testing::TestWithParam<Case> {};

std::vector<std::uint32_t> Stepped(const Case& c, int threads, step::Instructions instructions) {
    const step::Instructions before = step::ActiveInstructions();
    step::UseInstructions(instructions);
    // 16 x 16 x 17 nodes: past the size at which threads are used, and not a
    // whole number of blocks.
    auto mesh = testbodies::Lattice(16, 16, 17);
    mesh->SetStepThreads(threads);
    for (std::int32_t n = 0; n < mesh->m_nodeCount; n += 97) {
        mesh->m_nodes[n].m_externalForce.Set(0.01f * static_cast<float>(n % 7), -0.3f, 0.2f);
    }
    mesh->m_nodes[5].m_fixed = true;
    mesh->m_nodes[1000].m_fixed = true;
    mesh->m_nodes[2000].m_mass = 0.0f;
    StepRequest request = testbodies::Request(c.integrator, c.h);
    request.gravity = 2.0f;
    request.drag = 0.05f;
    if (c.floor) {
        request.floorHeight = 0.5f; // a slice of the body starts below it
    }
    for (int s = 0; s < 4; ++s) {
        mesh->Advance(request);
    }
    step::UseInstructions(before);
    return testbodies::State(*mesh);
}

TEST_P(IntegratorThreads, EveryThreadCountOnEitherInstructionSetGivesTheSameBits) {
    const std::vector<std::uint32_t> one = Stepped(GetParam(), 1, step::Instructions::Sse2);
    for (const step::Instructions instructions :
         {step::Instructions::Sse2, step::Instructions::Avx2}) {
        for (const int threads : {1, 2, 3, 8}) {
            if (threads == 1 && instructions == step::Instructions::Sse2) {
                continue;
            }
            EXPECT_EQ(Stepped(GetParam(), threads, instructions), one)
                << threads << " threads, " << step::InstructionsName(instructions);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IntegratorThreads,
                         ::testing::Values(Case{Integrator::Explicit, 0.1f, true},
                                           Case{Integrator::Symplectic, 0.05f, false},
                                           Case{Integrator::Symplectic, 0.05f, true},
                                           Case{Integrator::Implicit, 0.5f, false},
                                           Case{Integrator::Implicit, 0.5f, true},
                                           Case{Integrator::Projective, 0.5f, true}),
                         [](const auto& info) {
                             return std::string(IntegratorName(info.param.integrator)) +
                                    (info.param.floor ? "Floor" : "");
                         });
} // namespace
