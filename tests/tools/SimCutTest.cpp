/*
 * Runs gelvora-sim command lines that remove springs, by --cut planes and by --tear-strain, and
 * checks the states, the summary on the error stream and the exit code. RunSim takes an argument
 * list and hands back the status and both output texts. Tests either match these with a fixed text
 * or compare two runs that differ in one respect, so With is used to add options to a shared base.
 * The seven values of --cut are the step, then a point x y z on the plane, then the plane's normal
 * x y z.
 */
#include "SimTestSupport.h"

#include <gtest/gtest.h>

namespace {

// 12 x 12 x 12 gives nodes 0 to 1727, so the two opposite forces pull at the first and the last
// node and stretch the body between them. Twelve steps with a state every 4 leave output both
// before and after the cuts at steps 3 and 7.
const std::vector<std::string> kPulledLattice = {
    "--lattice", "12",   "12", "12", "--force", "0",       "-2", "-2",      "-2",
    "--force",   "1727", "2",  "2",  "2",       "--steps", "12", "--every", "4"};

// Takes args by value: the caller's list is copied before it grows, so a shared constant stays as
// it is and calls can be nested.
std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(SimCut, CutsAndTearingAreTheSameAtAnyThreadCount) {
    // A tearing limit of 0.02 together with one cut at step 3 and two at step 7. The last two
    // planes are tilted, with normals such as (0.5, 1, 0), so they do not run along the lattice
    // layers.
    const std::vector<std::string> args = With(kPulledLattice, {"--tear-strain",
                                                                "0.02",
                                                                "--cut",
                                                                "3",
                                                                "0.1",
                                                                "0",
                                                                "0",
                                                                "1",
                                                                "0",
                                                                "0",
                                                                "--cut",
                                                                "7",
                                                                "0",
                                                                "0.2",
                                                                "0",
                                                                "0.5",
                                                                "1",
                                                                "0",
                                                                "--cut",
                                                                "7",
                                                                "0",
                                                                "-0.3",
                                                                "0",
                                                                "0",
                                                                "1",
                                                                "0.25"});
    for (const char* format : {"csv", "json"}) {
        const SimRun one = RunSim(With(args, {"--threads", "1", "--format", format}));
        const SimRun eight = RunSim(With(args, {"--threads", "8", "--format", format}));
        // Both statuses are asserted before the texts are compared, because two runs that failed
        // in the same way would also have equal output.
        ASSERT_EQ(one.status, 0) << one.err;
        ASSERT_EQ(eight.status, 0) << eight.err;
        // Compares the printed text, so a rounding difference between thread counts fails here as
        // soon as it reaches a written digit.
        EXPECT_EQ(one.out, eight.out) << format;
        EXPECT_EQ(one.err, eight.err) << format;
        // Both kinds of removal happened, and the summary says how many.
        ASSERT_EQ(Lines(one.err).size(), 1u) << one.err;
        // rfind with position 0 can match at the start alone, which makes it a test for a prefix.
        EXPECT_EQ(one.err.rfind("gelvora-sim: springs removed: ", 0), 0u) << one.err;
        // A zero count would read " 0 by cuts" or " 0 by tearing". The leading blank keeps a count
        // such as 120 from matching.
        EXPECT_EQ(one.err.find(" 0 by"), std::string::npos) << one.err;
    }
}

TEST(SimCut, SummaryAndJsonCountTheRemovedSprings) {
    // The 4x4x4 lattice's layers lie at x = -1, -0.5, 0, 0.5: the plane
    // x = -0.25 cuts 16 axis springs and 36 diagonals; cut again after step 2,
    // it finds nothing more.
    const SimRun run =
        RunSim({"--steps", "2", "--format", "json", "--cut", "0", "-0.25", "0", "0", "1",
                "0",       "0", "--cut",    "2",    "-0.25", "0", "0",     "1", "0", "0",
                "--cut",   "9", "0",        "0",    "0",     "0", "1",     "0"});
    // The third cut is set for step 9, but the run ends at step 2: it is neither an error nor part
    // of the count.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "gelvora-sim: springs removed: 52 by cuts, 0 by tearing\n");
    EXPECT_TRUE(run.out.ends_with("\n],\"springsRemoved\":{\"cuts\":52,\"tearing\":0}}\n"))
        << run.out.substr(run.out.size() - 80);

    // Without cuts or tearing nothing is added.
    const SimRun plain = RunSim({"--steps", "2", "--format", "json"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_TRUE(plain.err.empty()) << plain.err;
    EXPECT_EQ(plain.out.find("springsRemoved"), std::string::npos);
}

// A state is written before the cut of the same step shows in it, so a cut at step 2 first affects
// step 3. The run without the cut is the reference.
TEST(SimCut, ACutChangesTheMotionFromTheStepAfterIt) {
    const std::vector<std::string> base = {"--lattice", "3",       "3",   "3",   "--force",
                                           "26",        "0.5",     "0.5", "0.5", "--steps",
                                           "4",         "--every", "1"};
    const SimRun whole = RunSim(base);
    const SimRun cut = RunSim(With(base, {"--cut", "2", "0", "0", "0", "1", "0", "0"}));
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(cut.status, 0) << cut.err;
    const std::vector<std::string> a = Lines(whole.out);
    const std::vector<std::string> b = Lines(cut.out);
    // std::equal below reads as many lines from b as from a, so the two lists must have the same
    // length first.
    ASSERT_EQ(a.size(), b.size());
    // Header and 27 nodes per state: steps 0 to 2 are the same, step 3 is not.
    const std::size_t throughStep2 = 1 + 3 * 27;
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + throughStep2, b.begin()));
    // One differing line is enough here; nodes that the cut has not yet influenced may still
    // agree.
    EXPECT_FALSE(std::equal(a.begin() + throughStep2, a.end(), b.begin() + throughStep2));
}

TEST(SimCut, BadValuesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // Covers a missing seventh value, a negative step, a normal of length zero and numbers that
    // are not finite. Each is a command line error, hence status 2 and no states.
    const Case cases[] = {
        {{"--cut", "1", "0", "0", "0", "1", "0"}, "--cut needs 7 values"},
        {{"--cut", "-1", "0", "0", "0", "1", "0", "0"}, "'-1' must be at least 0"},
        {{"--cut", "1", "0", "0", "0", "0", "0", "0"}, "the normal 0 0 0 has no direction"},
        {{"--cut", "1", "nan", "0", "0", "1", "0", "0"}, "'nan' is not a finite number"},
        {{"--tear-strain", "-0.1"}, "'-0.1' must be at least 0"},
        {{"--tear-strain", "inf"}, "'inf' is not a finite number"},
    };
    for (const Case& c : cases) {
        const SimRun run = RunSim(c.args);
        EXPECT_EQ(run.status, 2) << c.expected;
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    }
}
} // namespace
