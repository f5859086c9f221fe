// A lattice on the floor of a world with contact: every integrator brings it
// to rest, with no kinetic energy left and nothing moving from pass to pass,
// and no node ever below the floor.
#include "HandMade.h"
#include "network/step/StepPass.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr Integrator kAll[] = {Integrator::Explicit, Integrator::Symplectic, Integrator::Implicit,
                               Integrator::Projective};
constexpr float kFloor = -2.0f;

} // namespace

TEST(RestingTest, ALatticeComesToRestOnTheFloorWithEveryIntegrator) {
    for (const Integrator integrator : kAll) {
        SCOPED_TRACE(std::string(IntegratorName(integrator)));
        auto mesh = std::make_unique<CMesh>(4, 4, 4, 0.2f);
        mesh->BuildLattice(true, 1.5f, 0.4f, 0.0f);
        StepRequest request;
        request.integrator = integrator;
        request.gravity = 0.2f; // where the floor rule alone lets the explicit step diverge
        request.drag = 0.1f;
        request.floorHeight = kFloor;
        request.contact = contact::ContactSettings{};
        float lowest = 0.0f;
        std::vector<float> before;
        for (int pass = 0; pass < 1500; ++pass) {
            ASSERT_TRUE(StepPass(*mesh, request).Stable()) << "pass " << pass;
            for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
                lowest = std::min(lowest, mesh->Nodes()[n].m_position[1]);
            }
            if (pass == 1480) {
                before = handmade::Positions(*mesh);
            }
        }
        EXPECT_GE(lowest, kFloor);
        EXPECT_LT(handmade::KineticEnergy(*mesh), 1e-9);
        const double moved = handmade::LargestChange(before, handmade::Positions(*mesh));
        EXPECT_LT(moved, 1e-5); // no jitter over the last passes
    }
}
