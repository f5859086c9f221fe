#include "meshfile/import/IsolatedRead.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(IsolatedRead, TheChildsMeshComesBackWhole) {
    const ReadOutcome<TriangleSurface> surface = RunInChildProcess<TriangleSurface>(
        "reader",
        [] {
            ReadOutcome<TriangleSurface> outcome;
            outcome.mesh.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5}};
            outcome.mesh.triangles = {{0, 1, 2}};
            outcome.mesh.notes = {"one note"};
            return outcome;
        },
        10);
    ASSERT_FALSE(surface.failed) << surface.failure.message;
    EXPECT_EQ(surface.mesh.points.size(), 3u);
    EXPECT_EQ(surface.mesh.points[2][2], 0.5);
    EXPECT_EQ(surface.mesh.triangles.size(), 1u);
    EXPECT_EQ(surface.mesh.notes.at(0), "one note");

    const ReadOutcome<VolumeMesh> failed = RunInChildProcess<VolumeMesh>(
        "mesher",
        [] {
            ReadOutcome<VolumeMesh> outcome;
            outcome.failed = true;
            outcome.failure = {"no room", 7};
            return outcome;
        },
        10);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.failure.message, "no room");
    EXPECT_EQ(failed.failure.line, 7);
}

TEST(IsolatedRead, ACrashOrAHangOfTheChildIsAFailure) {
    const ReadOutcome<TriangleSurface> crashed = RunInChildProcess<TriangleSurface>(
        "Assimp", []() -> ReadOutcome<TriangleSurface> { std::abort(); }, 10);
    EXPECT_TRUE(crashed.failed);
    EXPECT_EQ(crashed.failure.message, "Assimp crashed on this file (signal 6)");

    const ReadOutcome<VolumeMesh> hung = RunInChildProcess<VolumeMesh>(
        "Gmsh",
        []() -> ReadOutcome<VolumeMesh> {
            for (;;) {
                ::pause();
            }
        },
        1);
    EXPECT_TRUE(hung.failed);
    EXPECT_EQ(hung.failure.message, "Gmsh took longer than 1 s and was stopped");
}

TEST(IsolatedRead, TheChildDiesWithItsParent) {
    // A parent of its own runs a child that would hang for a minute, and is
    // killed; the child must not run on alone.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        RunInChildProcess<VolumeMesh>(
            "mesher",
            [&]() -> ReadOutcome<VolumeMesh> {
                const pid_t self = ::getpid();
                (void)!::write(fds[1], &self, sizeof self);
                for (;;) {
                    ::pause();
                }
            },
            60);
        ::_exit(0);
    }
    pid_t child = 0;
    ASSERT_EQ(::read(fds[0], &child, sizeof child), ssize_t(sizeof child));
    ::kill(parent, SIGKILL);
    ::waitpid(parent, nullptr, 0);
    bool gone = false;
    for (int attempt = 0; attempt < 100 && !gone; ++attempt) {
        gone = ::kill(child, 0) != 0;
        ::usleep(50000);
    }
    EXPECT_TRUE(gone);
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
