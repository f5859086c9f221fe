// --pull and --grab-radius: the hand of the window on the command line.
#include "SimCsv.h"

#include <gtest/gtest.h>

namespace {

// A 6 x 6 x 6 lattice held at a corner of its +x side and pulled outwards;
// the plane x = 0 cut before the first step parts it into two halves, and
// the far half's nearest nodes (x = -0.2) lie within a grab radius of 1.5.
const std::vector<std::string> kPulled = {"--lattice", "6", "6",       "6",  "--pull", "215", "2",
                                          "1.2",       "1", "--steps", "15", "--cut",  "0",   "0",
                                          "0",         "0", "1",       "0",  "0"};
const std::vector<std::string> kUnpulled = {"--lattice", "6", "6", "6", "--steps", "15", "--cut",
                                            "0",         "0", "0", "0", "1",       "0",  "0"};

std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<CsvRow> Rows(const std::vector<std::string>& args) {
    const SimRun run = RunSim(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return ParseCsv(run.out);
}

TEST(SimPull, AGrabRadiusPullsTheJoinedNodesAroundTheHeldOneAlikeAtAnyThreadCount) {
    const std::vector<CsvRow> alone = Rows(kPulled);
    // A radius of 0 is the node alone, byte for byte.
    EXPECT_EQ(RunSim(With(kPulled, {"--grab-radius", "0"})).out, RunSim(kPulled).out);
    const std::vector<std::string> region = With(kPulled, {"--grab-radius", "1.5"});
    const SimRun one = RunSim(With(region, {"--threads", "1"}));
    EXPECT_EQ(RunSim(With(region, {"--threads", "8"})).out, one.out);
    const std::vector<CsvRow> taken = ParseCsv(one.out);
    const std::vector<CsvRow> unpulled = Rows(kUnpulled);
    ASSERT_EQ(taken.size(), 216u);
    ASSERT_EQ(alone.size(), 216u);
    ASSERT_EQ(unpulled.size(), 216u);
    // Node 214, one spacing (0.4) from the held node 215: taken along, it moves
    // far more than with the node alone.
    const auto movedX = [](const std::vector<CsvRow>& rows, int node) {
        return rows[std::size_t(node)].values[0] - 0.6f;
    };
    EXPECT_GT(movedX(taken, 214), 2.0f * movedX(alone, 214));
    // The half beyond the cut (x < 0) is no part of the hand's body: it steps
    // as if nothing pulled.
    for (int node = 0; node < 216; ++node) {
        if (node % 6 < 3) {
            for (int c = 0; c < 6; ++c) {
                EXPECT_EQ(taken[std::size_t(node)].values[c], unpulled[std::size_t(node)].values[c])
                    << node;
            }
        }
    }
}

} // namespace
