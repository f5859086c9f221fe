/*
 * Runs the simulator with different options and checks which states it writes, how they evolve and
 * how a run fails. Most tests parse the CSV from RunSim and group it with ByStep, so the set of
 * written steps and the rows of each one can be checked apart. Others compare whole outputs byte
 * for byte, across thread counts or between a file and standard output. The failure tests pin the
 * exit status together with the message: 1 for a refused lattice or an output that cannot be
 * created, 3 for a state that stopped being finite.
 */
#include "SimCsv.h"
#include "SimTestSupport.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Rows grouped by step.
std::map<std::int64_t, std::vector<CsvRow>> ByStep(const std::vector<CsvRow>& rows) {
    // The map orders states by step, so begin() is the earliest and rbegin() the last. Rows keep
    // their output order within a step. A step written twice merges into one entry, and only its
    // row count gives that away.
    std::map<std::int64_t, std::vector<CsvRow>> states;
    for (const CsvRow& row : rows) {
        states[row.step].push_back(row);
    }
    return states;
}

TEST(SimRun, WritesOnlyTheFinalStateWithoutEvery) {
    // With 0 steps the starting state is also the final one and must still be written.
    for (const char* steps : {"0", "4"}) {
        const SimRun run = RunSim({"--lattice", "2", "2", "2", "--steps", steps});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto states = ByStep(ParseCsv(run.out));
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states.begin()->first, std::stoll(steps));
        EXPECT_EQ(states.begin()->second.size(), 8u);
    }
}

TEST(SimRun, EveryWritesStepZeroEachKthAndTheFinalStep) {
    struct Case {
        const char* steps;
        const char* every;
        std::vector<std::int64_t> written;
    };
    // With 7 steps and every 3 the final step is no multiple and is added after 6. With 6 steps
    // the final one is already due and must not be written again.
    const Case cases[] = {
        {"7", "3", {0, 3, 6, 7}},
        {"6", "3", {0, 3, 6}},
        {"0", "5", {0}},
        {"3", "1", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        const SimRun run = RunSim({"--lattice", "2", "1", "1", "--force", "1", "0.1", "0", "0",
                                   "--steps", c.steps, "--every", c.every});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto states = ByStep(ParseCsv(run.out));
        std::vector<std::int64_t> written;
        for (const auto& [step, rows] : states) {
            written.push_back(step);
            // Two nodes, two rows: a final step written twice would give four here although the
            // list of steps would look right.
            EXPECT_EQ(rows.size(), 2u);
        }
        EXPECT_EQ(written, c.written) << "steps " << c.steps << " every " << c.every;
    }
}

TEST(SimRun, ThreadCountDoesNotChangeTheStates) {
    // 9 * 8 * 8 = 576 nodes give several threads work to share, and --every 1 writes all six
    // states, so a difference shows even if later steps hide it.
    const std::vector<std::string> base = {
        "--lattice",        "9",  "8",       "8",    "--force", "0", "0.3",     "-0.2", "0.1",
        "--min-node-force", "-1", "--floor", "-0.9", "--steps", "5", "--every", "1"};
    std::string expected;
    for (const char* threads : {"1", "3", "8", "0"}) {
        std::vector<std::string> args = base;
        args.insert(args.end(), {"--threads", threads});
        const SimRun run = RunSim(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // The single-threaded run comes first and sets the reference for the rest. The comparison
        // is on the whole text, so one differing digit in any state fails.
        if (expected.empty()) {
            expected = run.out;
        }
        EXPECT_EQ(run.out, expected) << "--threads " << threads;
    }
    EXPECT_NE(RunSim({"--threads", "-1"}).status, 0);
}

TEST(SimRun, TimeIsTheRunningFloatSumOfIncrements) {
    const SimRun run = RunSim({"--lattice", "1", "1", "1", "--time-increment", "0.01", "--steps",
                               "1000", "--every", "100"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto states = ByStep(ParseCsv(run.out));
    // Steps 0, 100, ... 1000.
    ASSERT_EQ(states.size(), 11u);
    float time = 0.0f;
    for (std::int64_t step = 0; step <= 1000; ++step) {
        if (step > 0) {
            // Adds in float, once per step and before the comparison, since step 0 is written at
            // time 0. Computing step * 0.01f instead would round differently and fail the bit
            // comparison.
            time += 0.01f;
        }
        if (step % 100 == 0) {
            EXPECT_EQ(Bits(states.at(step).front().time), Bits(time)) << step;
        }
    }
    // The float sum drifts away from step * dt; the output must keep the drift.
    EXPECT_NE(Bits(states.at(1000).front().time), Bits(10.0f));
}

TEST(SimRun, FixedNodeStaysWhereItWas) {
    const SimRun start = RunSim({"--lattice", "3", "3", "3"});
    // Node 13 is the middle of the 27 nodes and is both pushed and fixed, so the fix has to win
    // over its own force and over the springs. The force on node 0 proves that the run moved
    // something.
    const SimRun run = RunSim({"--lattice", "3", "3", "3", "--force", "13", "0.3", "-0.2", "0.1",
                               "--force", "0", "-0.1", "0", "0", "--fix", "13", "--steps", "20"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CsvRow> before = ParseCsv(start.out);
    const std::vector<CsvRow> after = ParseCsv(run.out);
    ASSERT_EQ(after.size(), 27u);
    EXPECT_TRUE(after[13].fixed);
    EXPECT_FALSE(after[0].fixed);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Bits(after[13].values[i]), Bits(before[13].values[i]));
        // Compared by value, not by bits, so a velocity of -0 also passes.
        EXPECT_EQ(after[13].values[3 + i], 0.0f);
    }
    EXPECT_LT(after[0].values[0], before[0].values[0]); // the free corner was pushed along -x
}

TEST(SimRun, FloorStopsAFallingNode) {
    // One node has no springs, so only the downward force acts on it. Both runs share these
    // options; the floor is the single difference.
    const std::vector<std::string> drop = {"--lattice", "1",    "1", "1",       "--force", "0",
                                           "0",         "-0.1", "0", "--steps", "40"};
    const SimRun free = RunSim(drop);
    std::vector<std::string> withFloor = drop;
    withFloor.insert(withFloor.end(), {"--floor", "-1.5"});
    const SimRun floored = RunSim(withFloor);
    ASSERT_EQ(free.status, 0) << free.err;
    ASSERT_EQ(floored.status, 0) << floored.err;
    const float freeY = ParseCsv(free.out).at(0).values[1];
    const float flooredY = ParseCsv(floored.out).at(0).values[1];
    EXPECT_LT(freeY, -3.0f); // 0.5 * (0.1 / 0.2) * 4^2 below the start at -1
    // A resting node on the floor sinks by at most one step's fall before it is raised again.
    EXPECT_GE(flooredY, -1.5f - 0.01f);
    // The upper bound shows that the node reached the floor, since one stopped early would pass
    // the lower bound alone. A step from rest falls by at most 0.5 * 0.1 * 0.1 = 0.005, which fits
    // in the 0.01 allowed below.
    EXPECT_LE(flooredY, -1.5f);
}

TEST(SimRun, LatticeBeyondTheMemoryBudgetIsRefusedBeforeBuilding) {
    // A billion nodes and seven billion springs: far more than any test machine holds.
    const SimRun run = RunSim({"--lattice", "1000", "1000", "1000", "--steps", "1"});
    EXPECT_EQ(run.status, 1);
    // Empty output together with the status shows that the refusal came before any state was
    // written.
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err.rfind("gelvora-sim: lattice 1000x1000x1000 needs about ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("; the memory budget is "), std::string::npos) << run.err;

    // --max-memory lowers the budget: 20x20x20 needs some MiB.
    const SimRun capped = RunSim({"--lattice", "20", "20", "20", "--max-memory", "1M"});
    EXPECT_EQ(capped.status, 1);
    EXPECT_EQ(capped.err.rfind("gelvora-sim: lattice 20x20x20 needs about ", 0), 0u) << capped.err;
    EXPECT_NE(capped.err.find("; the memory budget is 1.0 MiB\n"), std::string::npos) << capped.err;
    // The cap held for that run only.
    EXPECT_EQ(RunSim({"--lattice", "20", "20", "20"}).status, 0);
}

TEST(SimRun, NonFiniteStepStopsWritesAndExitsThree) {
    // 3e38 over the mass of 0.2 overflows a float in the very first step. With --every 10 step 1
    // would not be due, yet the failing state is written so that it can be inspected.
    const SimRun run = RunSim({"--lattice", "2", "1", "1", "--force", "1", "3e38", "0", "0",
                               "--steps", "50", "--every", "10"});
    EXPECT_EQ(run.status, 3);
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("warning: step 1 left node 1 with a non-finite"), std::string::npos)
        << run.err;
    const auto states = ByStep(ParseCsv(run.out));
    ASSERT_EQ(states.size(), 2u); // step 0, then the step that failed
    EXPECT_EQ(states.rbegin()->first, 1);
    // Row 1 is the pushed node and values[3] its x velocity.
    EXPECT_TRUE(std::isinf(states.at(1)[1].values[3]));
}

TEST(SimRun, OutFileHoldsWhatStandardOutputWould) {
    const ScratchDirectory dir("out-file");
    const std::vector<std::string> args = {"--lattice", "2",       "2", "1",        "--steps",
                                           "3",         "--every", "1", "--format", "json"};
    std::vector<std::string> toFile = args;
    toFile.insert(toFile.end(), {"--out", dir.File("states.json")});
    const SimRun direct = RunSim(args);
    const SimRun written = RunSim(toFile);
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(written.out.empty());
    // Equal bytes mean that the choice of destination changes nothing in the format. The empty
    // standard output above rules out a second copy there.
    EXPECT_EQ(ReadWholeFile(dir.File("states.json")), direct.out);
}

TEST(SimRun, UnwritableOutputFailsWithStatusOne) {
    const ScratchDirectory dir("unwritable");
    const std::string missing = dir.File("no-such-dir/states.csv");
    // One plain file and one series, both below a directory that does not exist: the run reports
    // it and does not create the directory.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--out", missing},
          std::vector<std::string>{"--format", "vtk", "--every", "1", "--out",
                                   dir.File("no-such-dir/s%d.vtk")}}) {
        const SimRun run = RunSim(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("gelvora-sim: cannot create "), std::string::npos) << run.err;
    }
}

} // namespace
