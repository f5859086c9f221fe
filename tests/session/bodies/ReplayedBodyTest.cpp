// Bodies handed to the world ready-made (an import built on another thread, a
// scene, a runner's body, a mesh made by hand) replay from what the journal
// kept of them: the same body, bit for bit, not an empty one.
#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "session/Session.h"
#include "session/bodies/BodySource.h"
#include "session/commands/Replay.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string kCube = std::string(GELVORA_SOURCE_DATA_DIR) + "/import/cube-4.1.msh";

// Node count, positions and velocities, and the time.
std::vector<std::uint32_t> WorldBits(const CSession& world) {
    // The time and node count come first, then six words per node, so 27 nodes give 164 words.
    // Comparing bits rather than floats tells 0.0 from -0.0 and lets equal NaN patterns match.
    std::vector<std::uint32_t> bits{std::bit_cast<std::uint32_t>(world.SimulationTime()),
                                    static_cast<std::uint32_t>(world.Mesh()->m_nodeCount)};
    const CMesh& mesh = *world.Mesh();
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.Nodes()[n];
        for (int axis = 0; axis < 3; ++axis) {
            bits.push_back(std::bit_cast<std::uint32_t>(node.m_position[axis]));
            bits.push_back(std::bit_cast<std::uint32_t>(node.m_velocity[axis]));
        }
    }
    return bits;
}

SimulationParameters Small() {
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = 3;
    p.gravity = 0.5f;
    return p;
}

// Writes a scene of a 3 x 3 x 3 lattice and the cube file, the cube placed at height 3. The
// process id in the name keeps parallel test processes from sharing the file; the caller removes
// it.
std::filesystem::path WriteScene() {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("replayed-scene-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path) << R"({ "bodies": [ { "lattice": [3, 3, 3] },
        { "file": ")" << kCube
                        << R"(", "position": [0, 3, 0] } ] })";
    return path;
}

// An ASSERT inside `make` returns from that lambda only; the test body carries on after it.
struct Case {
    const char* name;
    std::function<void(CSession&)> make; // gives the world its body
};

} // namespace

TEST(ReplayedBody, AReadyMadeBodyReplaysBitForBit) {
    const std::filesystem::path scene = WriteScene();
    const Case cases[] = {
        {"a mesh made by hand",
         [](CSession& w) {
             // The turn by 30 comes after the lattice is made, so the parameters alone would not
             // give this mesh back. It is handed over without any source.
             std::unique_ptr<CMesh> mesh = NewLatticeFrom(Small());
             mesh->Rotate(0.0f, 0.0f, 30.0f);
             w.TakeMesh(std::move(mesh));
         }},
        {"an import built on another thread",
         [](CSession& w) {
             // MakeBody runs on the test's own thread here; what matters is that the session
             // receives a finished mesh together with the source it came from.
             const command::SourcedBody source{BodySource::File(kCube), Small(), {}};
             MadeBody made = MakeBody(source.source, source.parameters, source.import);
             ASSERT_TRUE(made.mesh);
             ASSERT_TRUE(w.TakeMesh(source, std::move(made.mesh)));
         }},
        {"a scene file",
         [&](CSession& w) { ASSERT_EQ(w.OpenScene(scene.string(), {}).error, ""); }},
        {"an import added beside a lattice",
         [](CSession& w) {
             // The lattice goes in first, so the import joins a world that already holds a body.
             // The same request feeds MakeBody and AddBody, which keeps the mesh and its
             // description in step.
             w.Submit(command::ReplaceBody{command::LatticeBody{Small()}});
             BodyRequest request;
             request.source = BodySource::File(kCube);
             request.aboveOthers = true;
             request.parameters = Small();
             MadeBody made = MakeBody(request.source, request.parameters, request.import);
             ASSERT_TRUE(made.mesh);
             ASSERT_EQ(w.AddBody(request, std::move(made)).error, "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSession world;
        world.Submit(command::SetParameters{Small()});
        c.make(world);
        // Submitted after the body exists, since the force is held by a node of the mesh and a
        // replaced mesh would not carry it.
        world.Submit(command::SetNodeForce{1, {0.3f, 0.0f, 0.1f}});
        for (int i = 0; i < 12; ++i) {
            world.RunPass();
        }
        // Without nodes the comparison below would cover little more than the time, and two empty
        // worlds could match.
        ASSERT_GT(world.Mesh()->m_nodeCount, 0);

        CSession replayed;
        // The fresh session gets only the journal and the pass count, neither parameters nor mesh,
        // so whatever it ends up with was rebuilt from the record.
        ReplayJournal(replayed, world.Journal(), world.PassCount());
        ASSERT_NE(replayed.Mesh(), nullptr);
        EXPECT_EQ(WorldBits(replayed), WorldBits(world));
    }
    std::filesystem::remove(scene);
}
