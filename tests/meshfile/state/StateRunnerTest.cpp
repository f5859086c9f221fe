// The runner saves the state after its last step and continues from a saved
// state as if it had never stopped.
#include "SimTestSupport.h"
#include "meshfile/state/StateFile.h"
#include "network/Mesh.h"

#include <gtest/gtest.h>

namespace {

struct Split {
    // Goes into both the scratch directory's name and the test's name, so it has to be unique and
    // made of letters, digits or underscores.
    const char* name;
    std::vector<std::string> setUp; // the body's options
};

// The second parameter is the thread count, kept as text because it is handed on as an argument.
class RunnerState : public ::testing::TestWithParam<std::tuple<Split, const char*>> {};

std::string FullGallBladder() {
    return std::string(GELVORA_SOURCE_DATA_DIR) + "/gall bladder (full).dat";
}

// N + M steps in one run save what N steps, a save, a load and M steps save.
TEST_P(RunnerState, SaveLoadAndStepOnMatchesOneRun) {
    // Plain names, not a structured binding, which clang 14 cannot capture in the lambda below.
    const Split& split = std::get<0>(GetParam());
    const std::string threads = std::get<1>(GetParam());
    // Each combination gets a directory of its own, such as runner-state-Crash8, so tests running
    // at the same time do not overwrite each other's files.
    ScratchDirectory dir(std::string("runner-state-") + split.name + threads);
    // Takes args by value because the shared options are appended to it; split.setUp must stay
    // unchanged for the second run.
    const auto run = [&](std::vector<std::string> args, const std::string& steps,
                         const std::string& saveAs) {
        // All three runs write the same out.csv. That does no harm, as only the saved states are
        // compared.
        for (const std::string& extra : {std::string("--steps"), steps, std::string("--threads"),
                                         threads, std::string("--out"), dir.File("out.csv"),
                                         std::string("--save-state"), dir.File(saveAs)}) {
            args.push_back(extra);
        }
        const SimRun result = RunSim(args);
        EXPECT_EQ(result.status, 0) << result.err;
    };
    // 13 = 6 + 7 steps. The third run gets none of the set-up options, so the forces, fixed nodes,
    // time increment and floor it steps with have to come out of half.vtu.
    run(split.setUp, "13", "whole.vtu");
    run(split.setUp, "6", "half.vtu");
    run({"--load-state", dir.File("half.vtu")}, "7", "continued.vtu");
    const std::string whole = ReadWholeFile(dir.File("whole.vtu"));
    // Two empty texts would compare equal, so the comparison below means something only once this
    // one has content.
    ASSERT_NE(whole, "");
    EXPECT_EQ(ReadWholeFile(dir.File("continued.vtu")), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, RunnerState,
    ::testing::Combine(
        ::testing::Values(Split{"Crash", {"--demo", "crash"}},
                          Split{"GallBladder",
                                {"--mesh", FullGallBladder(), "--force", "13", "0.1", "-0.1", "0"}},
                          Split{"Lattice",
                                {"--lattice", "5", "4", "3", "--force", "59", "0", "-0.3", "0",
                                 "--fix", "0", "--time-increment", "0.05"}},
                          // The loaded state brings its integrator, field forces and tear strain.
                          Split{"FieldForcesAndTearing",
                                {"--force", "63", "0.8", "0.4", "0", "--fix", "0", "--integrator",
                                 "implicit", "--gravity", "0.5", "--drag", "0.2", "--tear-strain",
                                 "0.02", "--floor", "-2"}}),
        ::testing::Values("1", "8")),
    [](const auto& info) {
        // Gives names such as Lattice_8Threads; four bodies with two thread counts make eight
        // tests.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param) +
               "Threads";
    });

TEST(RunnerStateOptions, SavedNamesTheBitmapAndStepValuesGivenReplaceTheSavedOnes) {
    ScratchDirectory dir("runner-state-options");
    const std::string saved = dir.File("saved.vtu");
    ASSERT_EQ(RunSim({"--mesh", FullGallBladder(), "--steps", "1", "--out", dir.File("a.csv"),
                      "--save-state", saved})
                  .status,
              0);
    // The expected path is normalised as text, without looking at the disk, and must match the
    // saved string exactly.
    EXPECT_EQ(
        ReadStateFile(saved).settings.textureFile,
        std::filesystem::path(GELVORA_SOURCE_DATA_DIR "/tissue.bmp").lexically_normal().string());

    const std::string demo = dir.File("demo.vtu");
    ASSERT_EQ(
        RunSim({"--demo", "empty-gall-bladder", "--out", dir.File("d.csv"), "--save-state", demo})
            .status,
        0);
    EXPECT_EQ(
        ReadStateFile(demo).settings.textureFile,
        std::filesystem::path(GELVORA_SOURCE_DATA_DIR "/tissue.bmp").lexically_normal().string());

    const std::string again = dir.File("again.vtu");
    // Each of these options overrides a value held in the loaded state; the result is saved again
    // so that it can be read from the file.
    ASSERT_EQ(RunSim({"--load-state", saved, "--time-increment", "0.05", "--min-node-force", "0.5",
                      "--floor", "-1.5", "--out", dir.File("b.csv"), "--save-state", again})
                  .status,
              0);
    const LoadedState loaded = ReadStateFile(again);
    // Stops here on a failed read, before loaded.mesh is dereferenced below.
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings.parameters.timeIncrement, 0.05f);
    EXPECT_EQ(loaded.settings.parameters.minNodeForce, 0.5f);
    // Comparing optionals checks in one go that a floor is present and that it has the right
    // height.
    EXPECT_EQ(loaded.settings.floorHeight, std::optional<float>(-1.5f));
    EXPECT_GT(loaded.mesh->m_quadCount, 0);
}

TEST(RunnerStateOptions, BodyOptionsBesideALoadedStateAndBadStatesAreRefused) {
    ScratchDirectory dir("runner-state-refused");
    // The body option comes after --load-state in some cases and before it in another: the order
    // must not matter. This test writes no s.vtu, and the complaint expected is about the options,
    // not the file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--load-state", "s.vtu", "--lattice", "2", "2", "2"},
          {"--demo", "crash", "--load-state", "s.vtu"},
          {"--load-state", "s.vtu", "--spring-constant", "2"},
          {"--load-state", "s.vtu", "--mass", "2"}}) {
        const SimRun run = RunSim(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("--load-state brings its own body"), std::string::npos) << run.err;
    }
    const std::string damaged = dir.File("damaged.vtu");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the runner opens it.
    std::ofstream(damaged) << "<?xml version=\"1.0\"?>\n<VTKFile type=\"UnstructuredGrid\">\n";
    const SimRun run = RunSim({"--load-state", damaged, "--steps", "1"});
    // Status 1 is for a state that cannot be read; the refused option combinations above give 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "gelvora-sim: " + damaged + ": damaged state file: the file ends inside <VTKFile>\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
