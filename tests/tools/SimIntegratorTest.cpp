// The runner's integrator, field-force, stability and comparison options.
#include "SimCsv.h"
#include "SimTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Pulls node 63, the last of the default lattice's 64 nodes, along x and y while node 0 is held,
// so the springs are stretched instead of the whole body drifting away.
const std::vector<std::string> kPulled = {"--force", "63", "0.5", "0.3", "0", "--fix", "0"};

// Takes `args` by value, so a shared base list stays unchanged and can be extended differently for
// several runs.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}
} // namespace

TEST(SimIntegrator, BadValuesAndCombinationsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // Each case holds a fragment of the expected message, not the full text. The cases cover
    // unknown names, including one wrong only in its capital letter, numbers that are malformed,
    // infinite or out of range, and options that do not go together.
    for (const Case& c : {
             Case{{"--integrator", "rk4"},
                  "'rk4' is not one of explicit, symplectic, implicit, projective"},
             Case{{"--compare", "Implicit"}, "is not one of explicit"},
             Case{{"--gravity", "9,81"}, "'9,81' is not a finite number"},
             Case{{"--drag", "inf"}, "'inf' is not a finite number"},
             Case{{"--compare", "implicit", "--every", "2"}, "--compare writes body A's last"},
             Case{{"--contact", "--friction", "-0.2"}, "'-0.2' is below 0"},
             Case{{"--contact-thickness", "0"}, "'0' is not greater than 0"},
             Case{{"--compare-material", "fem"}, "--compare-material makes the compared copy"},
             Case{{"--compare", "implicit", "--compare-material", "wood"},
                  "'wood' is not a material"},
         }) {
        const SimRun run = RunSim(c.args);
        // Status 2 marks a refused command line, unlike status 3 for a run that became unstable.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    }
}

// Naming the default integrator, or field forces of 0, changes no bit.
TEST(SimIntegrator, TheDefaultsGiveTheRetryingStepUnchanged) {
    const std::vector<std::string> base = With(kPulled, {"--steps", "40", "--every", "10"});
    const SimRun plain = RunSim(base);
    // Checked first because two failed runs could also have equal, empty outputs and would pass
    // the comparisons below.
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(RunSim(With(base, {"--integrator", "explicit"})).out, plain.out);
    EXPECT_EQ(RunSim(With(base, {"--gravity", "0", "--drag", "0"})).out, plain.out);
    // Contact's values alone leave contact off.
    EXPECT_EQ(RunSim(With(base, {"--friction", "0.5", "--contact-thickness", "0.3"})).out,
              plain.out);
}

TEST(SimIntegrator, ImplicitRunsWhereTheExplicitStepBlowsUp) {
    // An increment of 1 is far above the explicit limit, which the stable step test places between
    // 0.1 and 0.2.
    const std::vector<std::string> base =
        With(kPulled, {"--time-increment", "1", "--steps", "100"});
    EXPECT_EQ(RunSim(base).status, 3);
    for (const char* integrator : {"implicit", "projective"}) {
        const SimRun run = RunSim(With(base, {"--integrator", integrator}));
        EXPECT_EQ(run.status, 0) << integrator << ": " << run.err;
    }
}

TEST(SimIntegrator, StableStepPrintsTheEstimateAndStops) {
    const SimRun explicitStep = RunSim({"--stable-step", "--steps", "1000"});
    ASSERT_EQ(explicitStep.status, 0);
    // One line in total shows that the 1000 requested steps were not run, since a run would print
    // a CSV header and rows.
    ASSERT_EQ(Lines(explicitStep.out).size(), 1u);
    const double h = std::stod(explicitStep.out);
    EXPECT_GT(h, 0.1); // the default increment is within it ...
    EXPECT_LT(h, 0.2); // ... and 0.2 blows the lattice up
    // Ten times as stiff needs less than half the increment.
    EXPECT_LT(std::stod(RunSim({"--stable-step", "--spring-constant", "15"}).out), 0.5 * h);
    // The implicit integrator has no limit on its increment, and this is printed as the word inf.
    EXPECT_EQ(RunSim({"--stable-step", "--integrator", "implicit"}).out, "inf\n");
}

TEST(SimIntegrator, GravityDropsABodyThatDragBringsToRestOnTheFloor) {
    const SimRun run =
        RunSim({"--lattice", "3", "3", "3", "--gravity", "9.81", "--drag", "0.3", "--floor", "-2",
                "--integrator", "implicit", "--time-increment", "0.2", "--steps", "150"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CsvRow> rows = ParseCsv(run.out);
    // Only the last state is written, one row for each of the 3 x 3 x 3 nodes, after 150 * 0.2 =
    // 30 units of time.
    ASSERT_EQ(rows.size(), 27u);
    for (const CsvRow& row : rows) {
        EXPECT_NEAR(row.values[1], -2.0, 0.5); // on the floor, the lattice a little squashed
        // The slack below the floor is what gravity moves a node in one step from rest: 9.81 * 0.2
        // = 1.962 of speed, times 0.2, is about 0.392. The lowest height accepted is therefore
        // about -2.392, tighter than the -2.5 of the check above.
        EXPECT_GE(row.values[1], -2.0f - 9.81f * 0.2f * 0.2f);
        // A resting node may still show the speed that gravity adds in one step, 1.962, plus a
        // small margin for rounding.
        EXPECT_LT(std::abs(row.values[4]), 9.81 * 0.2 + 1e-3);
    }
}

// Body A as a run of its own, body B stopped at its blow-up with empty cells
// from then on, and the run ends unstable.
TEST(SimIntegrator, CompareWritesBothEnergiesAndStopsOnlyTheBodyThatBlowsUp) {
    const ScratchDirectory dir("compare");
    const std::vector<std::string> base = With(kPulled, {"--time-increment", "1", "--steps", "30"});
    // This run of body A alone is the reference for both the state file and the energy columns of
    // the comparison.
    const SimRun alone = RunSim(With(
        base, {"--integrator", "implicit", "--energy", dir.File("a.csv"), "--out", dir.File("x")}));
    ASSERT_EQ(alone.status, 0);
    const SimRun both =
        RunSim(With(base, {"--integrator", "implicit", "--compare", "explicit", "--energy",
                           dir.File("ab.csv"), "--out", dir.File("y")}));
    // Body B's blow-up sets the status although body A runs to its end.
    EXPECT_EQ(both.status, 3);
    EXPECT_NE(both.err.find("body B (explicit)"), std::string::npos) << both.err;
    // The state output holds body A only, so adding a second body must not change a single byte of
    // it.
    EXPECT_EQ(ReadWholeFile(dir.File("x")), ReadWholeFile(dir.File("y")));

    const auto single =
        CsvRecords(ReadWholeFile(dir.File("a.csv")), "step,time,kinetic,spring,total");
    const auto pair = CsvRecords(ReadWholeFile(dir.File("ab.csv")),
                                 "step,time,total_A,total_B,kinetic_A,spring_A,kinetic_B,spring_B");
    ASSERT_EQ(single.size(), 31u);
    // All 31 rows, step 0 and 30 more, are present even though body B stops early. The size checks
    // must come before the loop, which indexes both lists with the same i; they also catch a wrong
    // header, for which CsvRecords returns nothing.
    ASSERT_EQ(pair.size(), 31u);
    bool stopped = false;
    for (std::size_t i = 0; i < pair.size(); ++i) {
        // The two files order their columns differently: total is column 4 in the single file but
        // column 2 here, followed by body A's kinetic and spring energy in columns 4 and 5. The
        // fields are compared as text, so each printed digit must agree.
        EXPECT_EQ(pair[i][2], single[i][4]);
        EXPECT_EQ(pair[i][4], single[i][2]);
        EXPECT_EQ(pair[i][5], single[i][3]);
        // Tested before the flag is updated, so the first empty total sets the flag and each later
        // row must then be empty too.
        if (stopped) {
            EXPECT_EQ(pair[i][3], "");
        }
        stopped = stopped || pair[i][3].empty();
    }
    // Without this check the test would also pass if body B never stopped, because the loop would
    // then compare body A alone.
    EXPECT_TRUE(stopped);
}

// Across materials body B, the lattice's cells as finite elements, runs as an
// elastic lattice of its own; A as the springs alone.
TEST(SimIntegrator, CompareAcrossMaterialsRunsTheCopyAsABodyOfThatMaterial) {
    const ScratchDirectory dir("compare-material");
    const std::vector<std::string> base = {"--lattice",
                                           "4",
                                           "4",
                                           "3",
                                           "--gravity",
                                           "9.81",
                                           "--floor",
                                           "-2",
                                           "--integrator",
                                           "implicit",
                                           "--time-increment",
                                           "0.01",
                                           "--steps",
                                           "20"};
    // Here the elastic material is the only body, which makes this run the reference for body B
    // below.
    const SimRun elastic = RunSim(With(base, {"--material", "fem", "--young", "2e5", "--energy",
                                              dir.File("b.csv"), "--out", dir.File("x")}));
    ASSERT_EQ(elastic.status, 0) << elastic.err;
    // Without --material body A keeps the springs, while --compare-material gives the elements and
    // their stiffness to body B.
    const SimRun both =
        RunSim(With(base, {"--compare", "implicit", "--compare-material", "fem", "--young", "2e5",
                           "--energy", dir.File("ab.csv"), "--out", dir.File("y")}));
    ASSERT_EQ(both.status, 0) << both.err;
    const auto single = CsvRecords(ReadWholeFile(dir.File("b.csv")),
                                   "step,time,kinetic,elastic,total,gravitational");
    const auto pair = CsvRecords(ReadWholeFile(dir.File("ab.csv")),
                                 "step,time,total_A,total_B,kinetic_A,spring_A,kinetic_B,spring_B");
    ASSERT_EQ(single.size(), 21u);
    ASSERT_EQ(pair.size(), 21u);
    for (std::size_t i = 0; i < pair.size(); ++i) {
        // Body B's total, kinetic and spring columns are matched with the elastic run's total,
        // kinetic and elastic ones. So spring_B carries the elastic energy here, and the
        // gravitational column has no counterpart in the paired file.
        EXPECT_EQ(pair[i][3], single[i][4]);
        EXPECT_EQ(pair[i][6], single[i][2]);
        EXPECT_EQ(pair[i][7], single[i][3]);
    }
}
