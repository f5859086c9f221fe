#include "meshfile/import/IsolatedRead.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(IsolatedRead, TheChildsSurfaceComesBackWhole) {
    const ReadOutcome<TriangleSurface> read = ReadInChildProcess(
        [] {
            ReadOutcome<TriangleSurface> outcome;
            outcome.mesh.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5}};
            outcome.mesh.triangles = {{0, 1, 2}};
            outcome.mesh.notes = {"one note"};
            return outcome;
        },
        10);
    ASSERT_FALSE(read.failed) << read.failure.message;
    EXPECT_EQ(read.mesh.points.size(), 3u);
    EXPECT_EQ(read.mesh.points[2][2], 0.5);
    EXPECT_EQ(read.mesh.triangles.size(), 1u);
    EXPECT_EQ(read.mesh.notes.at(0), "one note");
}

TEST(IsolatedRead, ACrashOrAHangOfTheReaderIsAFailedRead) {
    const ReadOutcome<TriangleSurface> crashed = ReadInChildProcess(
        []() -> ReadOutcome<TriangleSurface> {
            std::signal(SIGABRT, SIG_DFL);
            std::abort();
        },
        10);
    EXPECT_TRUE(crashed.failed);
    EXPECT_NE(crashed.failure.message.find("crashed"), std::string::npos)
        << crashed.failure.message;

    const ReadOutcome<TriangleSurface> hung = ReadInChildProcess(
        []() -> ReadOutcome<TriangleSurface> {
            for (;;) {
                ::pause();
            }
        },
        1);
    EXPECT_TRUE(hung.failed);
    EXPECT_NE(hung.failure.message.find("longer than 1 s"), std::string::npos)
        << hung.failure.message;
}

} // namespace
