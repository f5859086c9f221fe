// The cost of contact per pass: the same world stepped with contact on and
// off, interleaved in one run, at 1 and 8 threads.
//   Obstacle: a 32³ lattice resting on a fixed lattice of 160 x 2 x 160
//             nodes, whose surface has 102,396 triangles.
//   Stacked:  two 16³ lattices, one on the other, on the floor.
// The lattices' springs are stiff enough (200) to hold their shape. Both
// worlds first settle with contact for 40 passes; each timed pass then
// starts from that settled state (copied back outside the timing), so contact
// on and off step the same bodies in the same place.
#include "network/Mesh.h"
#include "network/step/StepPass.h"
#include "session/bodies/World.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

struct World {
    std::unique_ptr<CMesh> mesh;
    BodyTable bodies;
    std::vector<std::array<float, 6>> settled; // position and velocity of each node
    float floor = 0.0f;
};

// The lowest and highest y of body b's nodes.
std::array<float, 2> Heights(const CMesh& mesh, const BodyEntry& body) {
    std::array<float, 2> range{1e30f, -1e30f};
    for (std::int32_t n = body.firstNode; n < body.firstNode + body.nodeCount; ++n) {
        range[0] = std::min(range[0], mesh.Nodes()[n].m_position[1]);
        range[1] = std::max(range[1], mesh.Nodes()[n].m_position[1]);
    }
    return range;
}

BodyRequest LatticeRequest(int nx, int ny, int nz, std::array<float, 3> at, bool fixed) {
    BodyRequest request;
    request.source = BodySource::Lattice(nx, ny, nz);
    request.placement.position = at;
    request.fixed = fixed;
    request.parameters.springConstant = 200.0f; // holds its shape under its weight
    return request;
}

StepRequest PassRequest(bool contact, float floor) {
    StepRequest request;
    request.integrator = Integrator::Implicit;
    request.timeIncrement = 0.1f;
    request.gravity = 1.0f;
    request.drag = 0.1f;
    request.floorHeight = floor;
    if (contact) {
        request.contact = contact::ContactSettings{};
    }
    return request;
}

// `lower` fixed or not, `upper` placed just above it.
World Build(std::array<int, 3> lower, bool lowerFixed, std::array<int, 3> upper) {
    World world;
    world.mesh = AddToWorld(nullptr, world.bodies,
                            LatticeRequest(lower[0], lower[1], lower[2], {0, 0, 0}, lowerFixed))
                     .mesh;
    const float top = Heights(*world.mesh, world.bodies.bodies[0])[1];
    BodyTable alone;
    const std::unique_ptr<CMesh> probe =
        AddToWorld(nullptr, alone, LatticeRequest(upper[0], upper[1], upper[2], {0, 0, 0}, false))
            .mesh;
    const float below = -Heights(*probe, alone.bodies[0])[0];
    world.mesh = AddToWorld(world.mesh.get(), world.bodies,
                            LatticeRequest(upper[0], upper[1], upper[2],
                                           {0.0f, top + below + 0.05f, 0.0f}, false))
                     .mesh;
    world.mesh->m_surface.NoteFirstSides(*world.mesh);
    // The floor just under the lower body: the stack stands on it.
    world.floor = Heights(*world.mesh, world.bodies.bodies[0])[0] - 0.01f;
    StepRequest settle = PassRequest(true, world.floor);
    for (int pass = 0; pass < 40; ++pass) {
        StepPass(*world.mesh, settle, world.bodies);
    }
    for (std::int32_t n = 0; n < world.mesh->m_nodeCount; ++n) {
        const CNode& node = world.mesh->Nodes()[n];
        world.settled.push_back({node.m_position[0], node.m_position[1], node.m_position[2],
                                 node.m_velocity[0], node.m_velocity[1], node.m_velocity[2]});
    }
    return world;
}

void Restore(World& world) {
    for (std::int32_t n = 0; n < world.mesh->m_nodeCount; ++n) {
        const auto& s = world.settled[static_cast<std::size_t>(n)];
        CNode& node = world.mesh->Nodes()[n];
        node.m_position.Set(s[0], s[1], s[2]);
        node.m_velocity.Set(s[3], s[4], s[5]);
    }
}

World& Obstacle() {
    static World world = Build({160, 2, 160}, true, {32, 32, 32});
    return world;
}
World& Stacked() {
    static World world = Build({16, 16, 16}, false, {16, 16, 16});
    return world;
}

void Passes(benchmark::State& state, World& world) {
    const bool contact = state.range(0) != 0;
    world.mesh->SetStepThreads(static_cast<int>(state.range(1)));
    const StepRequest request = PassRequest(contact, world.floor);
    std::int64_t touching = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(world);
        state.ResumeTiming();
        const PassReport report = StepPass(*world.mesh, request, world.bodies);
        touching += report.faceContacts;
    }
    state.counters["nodes"] = world.mesh->m_nodeCount;
    state.counters["contacts/pass"] =
        benchmark::Counter(static_cast<double>(touching), benchmark::Counter::kAvgIterations);
}

void ObstaclePass(benchmark::State& state) {
    Passes(state, Obstacle());
}
void StackedPass(benchmark::State& state) {
    Passes(state, Stacked());
}

// {contact off / on} x {1, 8 threads}, interleaved.
void Arguments(benchmark::internal::Benchmark* b) {
    for (const int threads : {1, 8}) {
        for (const int contact : {0, 1}) {
            b->Args({contact, threads});
        }
    }
    b->ArgNames({"contact", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(ObstaclePass)->Apply(Arguments);
BENCHMARK(StackedPass)->Apply(Arguments);
BENCHMARK_MAIN();
