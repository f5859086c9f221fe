// Two lattices of a world dropped onto each other and onto the floor, with
// contact: every thread count gives the same bits, every integrator. Small
// enough (6³, 40 passes) to run under ThreadSanitizer in a few minutes.
#include "network/Mesh.h"
#include "network/step/StepPass.h"
#include "session/bodies/World.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

BodyRequest LatticeAt(std::array<float, 3> position) {
    BodyRequest request;
    request.source = BodySource::Lattice(6, 6, 6);
    request.placement.position = position;
    return request;
}

// Node positions and velocities after `passes` passes on `threads` threads, as bits.
std::vector<std::uint32_t> Dropped(Integrator integrator, int threads, int passes) {
    BodyTable bodies;
    std::unique_ptr<CMesh> mesh = AddToWorld(nullptr, bodies, LatticeAt({0, 0, 0})).mesh;
    mesh = AddToWorld(mesh.get(), bodies, LatticeAt({0.6f, 4.0f, 0.3f})).mesh;
    mesh->m_surface.NoteFirstSides(*mesh);
    mesh->SetStepThreads(threads);
    StepRequest request;
    request.integrator = integrator;
    request.gravity = 1.0f;
    request.drag = 0.1f;
    request.floorHeight = -3.0f;
    request.contact = contact::ContactSettings{};
    std::int64_t touching = 0;
    for (int pass = 0; pass < passes; ++pass) {
        touching += StepPass(*mesh, request, bodies).faceContacts;
    }
    EXPECT_GT(touching, 0); // the bodies met
    std::vector<std::uint32_t> bits;
    for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
        const CNode& node = mesh->Nodes()[n];
        for (int c = 0; c < 3; ++c) {
            bits.push_back(std::bit_cast<std::uint32_t>(float{node.m_position[c]}));
            bits.push_back(std::bit_cast<std::uint32_t>(float{node.m_velocity[c]}));
        }
    }
    return bits;
}

} // namespace

TEST(ContactThreadsTest, EveryThreadCountGivesTheSameBits) {
    for (const Integrator integrator : {Integrator::Explicit, Integrator::Implicit}) {
        SCOPED_TRACE(std::string(IntegratorName(integrator)));
        const std::vector<std::uint32_t> one = Dropped(integrator, 1, 40);
        for (const int threads : {2, 3, 8}) {
            EXPECT_EQ(Dropped(integrator, threads, 40), one) << threads << " threads";
        }
    }
}
