// Loading a saved state and stepping on gives what stepping on from the
// saved moment gives, bit for bit, at any thread count.
#include "StateCompare.h"
#include "meshfile/state/StateFile.h"
#include "network/Mesh.h"
#include "tests/meshfile/TempDir.h"

#include <bit>
#include <gtest/gtest.h>

namespace {

constexpr int kStepsBefore = 5; // an odd count leaves the flags of a pass that began with some set
constexpr int kStepsAfter = 8;

// The parameters are the scene and the number of stepping threads.
class StateContinuation : public ::testing::TestWithParam<std::tuple<StateScene, int>> {};

TEST_P(StateContinuation, SteppingTheLoadedStateMatchesSteppingOn) {
    const auto [which, threads] = GetParam();
    bmptest::TempDir dir("state-continuation");
    // The name contains a blank, so writing and reading must both cope with one in a path.
    const std::string file = dir.PathOf("saved state.vtu");

    SceneUnderTest running = MakeScene(which, kStepsBefore, threads);
    // An empty string means success. The state is saved after five steps, and the running scene
    // then goes on from memory, untouched by the file.
    ASSERT_EQ(WriteStateFile(file, running.Mesh(), running.settings), "");
    for (int step = 0; step < kStepsAfter; ++step) {
        StepScene(running.Mesh(), running.settings);
        running.settings.time += running.settings.parameters.timeIncrement;
    }

    LoadedState loaded = ReadStateFile(file);
    ASSERT_EQ(loaded.error, "");
    // The thread count is set again because this is a new mesh; it goes before the first step, as
    // in MakeScene.
    loaded.mesh->SetStepThreads(threads);
    for (int step = 0; step < kStepsAfter; ++step) {
        StepScene(*loaded.mesh, loaded.settings);
        loaded.settings.time += loaded.settings.parameters.timeIncrement;
    }
    EXPECT_EQ(FirstDifference(running.Mesh(), *loaded.mesh), "");
    // The time is no part of the mesh, so FirstDifference does not cover it.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(running.settings.time),
              std::bit_cast<std::uint32_t>(loaded.settings.time));
}

// What a reset builds from the snapshot kept when the body was made.
TEST_P(StateContinuation, SteppingAMeshBuiltFromASnapshotMatchesSteppingOn) {
    const auto [which, threads] = GetParam();
    SceneUnderTest running = MakeScene(which, kStepsBefore, threads);
    const MeshSnapshot snapshot = TakeSnapshot(running.Mesh());
    const std::unique_ptr<CMesh> rebuilt = BuildMesh(snapshot);
    rebuilt->SetStepThreads(threads);
    // Checked before stepping as well as after, so a failure tells whether the copy itself or the
    // steps that followed went wrong.
    EXPECT_EQ(FirstDifference(running.Mesh(), *rebuilt), "");
    for (int step = 0; step < kStepsAfter; ++step) {
        StepScene(running.Mesh(), running.settings);
        // Both meshes use the running scene's settings. The time is not moved along here, since
        // StepScene does not read it.
        StepScene(*rebuilt, running.settings);
    }
    EXPECT_EQ(FirstDifference(running.Mesh(), *rebuilt), "");
}

// Three scenes times two thread counts give six runs of each test above, with names such as
// Crash_8Threads.
INSTANTIATE_TEST_SUITE_P(ScenesAndThreads, StateContinuation,
                         ::testing::Combine(::testing::Values(StateScene::Crash,
                                                              StateScene::GallBladder,
                                                              StateScene::DetachedLattice),
                                            ::testing::Values(1, 8)),
                         [](const auto& info) {
                             return std::string(SceneName(std::get<0>(info.param))) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "Threads";
                         });

// The loaded gall bladder has its bitmap again, found through the saved name.
TEST(StateTexture, LoadedFromTheSavedName) {
    bmptest::TempDir dir("state-texture");
    const std::string file = dir.PathOf("gall.vtu");
    SceneUnderTest scene = MakeScene(StateScene::GallBladder, 0, 1);
    // Without a texture in the original scene the comparison with the loaded one would have
    // nothing to compare.
    ASSERT_NE(scene.Mesh().m_texture, nullptr);
    ASSERT_EQ(WriteStateFile(file, scene.Mesh(), scene.settings), "");
    const LoadedState loaded = ReadStateFile(file);
    ASSERT_EQ(loaded.error, "");
    ASSERT_NE(loaded.mesh->m_texture, nullptr);
    EXPECT_EQ(loaded.mesh->m_texture->width, scene.Mesh().m_texture->width);
    EXPECT_EQ(loaded.mesh->m_quadCount, scene.Mesh().m_quadCount);
    // Equal counts alone would also hold if both meshes had no quads.
    EXPECT_GT(loaded.mesh->m_quadCount, 0);
}

} // namespace
