/*
 * Checks that --demo gives the same scene and motion as the demonstration code run directly. For
 * each entry of kDemos the runner's CSV is set against a HeadlessDemoHost that goes through the
 * same set-up function and is then stepped here by hand, with floats compared bit for bit. The
 * other tests cover the floor, a set-up that becomes unstable and a mesh file that cannot be
 * found.
 */
#include "SimCsv.h"
#include "SimTestSupport.h"
#include "session/scenes/DataFiles.h"
#include "session/scenes/Demonstrations.h"
#include "tests/session/HeadlessDemoHost.h"

#include <bit>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Comparing bit patterns is stricter than ==: 0.0 and -0.0 count as different, while two NaNs with
// the same bits count as equal.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// The name goes to --demo, setUp builds the same scene in this process, and nodes is the expected
// count that both sides must meet.
struct DemoCase {
    const char* name;
    std::function<void(HeadlessDemoHost&)> setUp;
    std::int32_t nodes;
};

std::string DataFile(const char* name) {
    return (std::filesystem::path(GELVORA_SOURCE_DATA_DIR) / name).string();
}

const DemoCase kDemos[] = {
    {"rotation", [](HeadlessDemoHost& host) { RunRotationDemo(host); }, 27},
    {"crash", [](HeadlessDemoHost& host) { SetUpCrashDemo(host); }, 64},
    {"full-gall-bladder",
     [](HeadlessDemoHost& host) { SetUpGallBladderDemo(host, DataFile(kFullGallBladderFile)); },
     192},
    {"empty-gall-bladder",
     [](HeadlessDemoHost& host) { SetUpGallBladderDemo(host, DataFile(kEmptyGallBladderFile)); },
     210},
};

// The runner's states equal the scene as the window sets it up, then stepped
// as the window's propagation does: with the floor at -2.
TEST(SimDemo, StatesAreTheDemonstrationThenFloorSteps) {
    for (const DemoCase& demo : kDemos) {
        SCOPED_TRACE(demo.name);
        // Three steps with a state every 3 write the states of steps 0 and 3, so the rows come in
        // two blocks of demo.nodes each.
        const SimRun run = RunSim({"--demo", demo.name, "--steps", "3", "--every", "3"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<CsvRow> rows = ParseCsv(run.out);
        ASSERT_EQ(rows.size(), 2u * static_cast<std::size_t>(demo.nodes));

        HeadlessDemoHost host;
        demo.setUp(host);
        CMesh& mesh = *host.Mesh();
        ASSERT_EQ(mesh.m_nodeCount, demo.nodes);
        // Starts from the host's clock and not from 0, so time that a set-up has already simulated
        // is included.
        float time = host.SimulationTime();
        // first is the index of a block's first row. For crash with 64 nodes it is 0 for step 0,
        // then 64 for step 3, and node n is row first + n.
        for (const std::size_t first : {std::size_t{0}, static_cast<std::size_t>(demo.nodes)}) {
            // The mesh is compared as set up in the first pass and advanced by three steps before
            // the second.
            if (first > 0) {
                const SimulationParameters& p = host.Parameters();
                for (int step = 0; step < 3; ++step) {
                    mesh.StepWithFloor(p.timeIncrement, p.minNodeForce, -2.0f);
                    // Added once per step, since three rounded float additions need not give the
                    // same bits as one product.
                    time += p.timeIncrement;
                }
            }
            for (std::int32_t n = 0; n < demo.nodes; ++n) {
                const CsvRow& row = rows[first + static_cast<std::size_t>(n)];
                ASSERT_EQ(Bits(row.time), Bits(time));
                ASSERT_EQ(row.fixed, mesh.Nodes()[n].m_fixed) << n;
                for (int axis = 0; axis < 3; ++axis) {
                    ASSERT_EQ(Bits(row.values[axis]), Bits(mesh.Nodes()[n].m_position[axis])) << n;
                    ASSERT_EQ(Bits(row.values[3 + axis]), Bits(mesh.Nodes()[n].m_velocity[axis]))
                        << n;
                }
            }
        }
    }
}

TEST(SimDemo, CrashFallsOntoTheFloorUnlessTheFloorIsMoved) {
    const auto lowestY = [](const std::vector<std::string>& args) {
        const SimRun run = RunSim(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Starting at 0 means that the result is the lowest height below 0, or 0 if there is none.
        float lowest = 0.0f;
        for (const CsvRow& row : ParseCsv(run.out)) {
            lowest = std::min(lowest, row.values[1]);
        }
        return lowest;
    };
    // Without --every just the last state is written, so these look at the body after 60 steps.
    // The bound -2.1 leaves a node a tenth below the floor at -2; with the floor at -100 the same
    // fall goes past -3.
    EXPECT_GT(lowestY({"--demo", "crash", "--steps", "60"}), -2.1f);
    EXPECT_LT(lowestY({"--demo", "crash", "--steps", "60", "--floor", "-100"}), -3.0f);
}

TEST(SimDemo, InstabilityDuringTheSetUpIsReportedWithoutStepping) {
    const SimRun run = RunSim({"--demo", "rotation", "--time-increment", "50", "--steps", "5"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("non-finite position or velocity after the set-up"), std::string::npos)
        << run.err;
    // The state after the set-up is still written, as step 0 for the 27 nodes, and none of the
    // five steps follows it.
    const std::vector<CsvRow> rows = ParseCsv(run.out);
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(rows[0].step, 0);
}

TEST(SimDemo, MissingMeshFileIsAnError) {
    // The runner would find a copy in either place and succeed, so the error can be tested only
    // where both are absent.
    if (std::filesystem::exists(std::filesystem::path(InstalledDataDir()) / kFullGallBladderFile) ||
        std::filesystem::exists(kFullGallBladderFile)) {
        GTEST_SKIP() << "an installed or local copy of the data would be found";
    }
    const SimRun run = RunSim({"--demo", "full-gall-bladder"}, RunEnvironment{false, ""});
    // A file that cannot be found gives status 1, unlike the 2 of a bad command line and the 3 of
    // an unstable run.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("gall bladder (full).dat: not found in the working directory"),
              std::string::npos)
        << run.err;
}

} // namespace
