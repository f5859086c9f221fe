#include "meshfile/import/IsolatedRead.h"

#include "meshfile/import/Import.h"
#include "meshfile/import/MesherLocation.h"
#include "meshfile/import/MesherPipe.h"
#include "meshfile/import/SurfaceFill.h"
#include "meshfile/import/SurfaceReader.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <locale>
#include <mutex>
#include <pthread.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The supervision runs a stand-in helper whose outcome the test chooses.
class IsolatedRead : public ::testing::Test {
protected:
    void SetUp() override { SetMesherPathForTesting(GELVORA_FAKE_MESHER); }
    void TearDown() override { SetMesherPathForTesting({}); }
};

TEST_F(IsolatedRead, TheChildsMeshComesBackWhole) {
    ReadOutcome<TriangleSurface> sent;
    sent.mesh.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5}};
    sent.mesh.triangles = {{0, 1, 2}};
    sent.mesh.notes = {"one note"};
    const ReadOutcome<TriangleSurface> surface =
        RunInChildProcess<TriangleSurface>("reader", "echo-surface", PackOutcome(sent), 10);
    ASSERT_FALSE(surface.failed) << surface.failure.message;
    EXPECT_EQ(surface.mesh.points.size(), 3u);
    EXPECT_EQ(surface.mesh.points[2][2], 0.5);
    EXPECT_EQ(surface.mesh.triangles.size(), 1u);
    EXPECT_EQ(surface.mesh.notes.at(0), "one note");

    ReadOutcome<VolumeMesh> refused;
    refused.failed = true;
    refused.failure = {"no room", 7};
    const ReadOutcome<VolumeMesh> failed =
        RunInChildProcess<VolumeMesh>("mesher", "echo-volume", PackOutcome(refused), 10);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.failure.message, "no room");
    EXPECT_EQ(failed.failure.line, 7);

    // A cell that names a missing point, or bytes of another version, are no result.
    ReadOutcome<TriangleSurface> dangling = sent;
    dangling.mesh.triangles = {{0, 1, 3}};
    std::string otherVersion = PackOutcome(sent);
    otherVersion[0] = 1;
    const std::string helper = GELVORA_FAKE_MESHER;
    const std::pair<std::string, std::string> bad[] = {
        {PackOutcome(dangling),
         "the import helper " + helper + " sent an answer the program cannot read"},
        {otherVersion, "the import helper " + helper +
                           " is of another build (its pipe version is 1, the program's 2)"},
    };
    for (const auto& [input, message] : bad) {
        const ReadOutcome<TriangleSurface> refused =
            RunInChildProcess<TriangleSurface>("reader", "raw", input, 10);
        EXPECT_TRUE(refused.failed);
        EXPECT_EQ(refused.failure.message, message);
    }
}

// A helper that keeps to no limit is held to one from here: its memory, the
// length of its answer against what it announced and against its limit.
TEST_F(IsolatedRead, AHelperIsHeldToItsLimits) {
    struct Case {
        const char* task;
        std::string input;
        std::string message;
    };
    const std::string helper = GELVORA_FAKE_MESHER;
    const Case cases[] = {
        {"hog", {}, "reader ran out of memory (the import helper's limit is 64.0 MiB)"},
        {"zeros",
         {},
         "the import helper " + helper +
             " is of another build (its pipe version is 0, the program's 2)"},
        {"flood", std::to_string(std::uint64_t{1} << 40),
         "the import helper announced an answer of 1.0 TiB, more than its memory limit of 64.0 "
         "MiB"},
        {"flood", "1000", "the import helper sent more than the 1000 bytes it announced"},
    };
    ChildRunOptions options;
    options.memoryLimit = std::uint64_t{64} << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const ReadOutcome<TriangleSurface> refused =
            RunInChildProcess<TriangleSurface>("reader", c.task, c.input, 60, nullptr, options);
        EXPECT_TRUE(refused.failed);
        EXPECT_EQ(refused.failure.message, c.message);
    }
}

// What the helper started ends with it.
TEST_F(IsolatedRead, TheHelpersChildrenEndWithIt) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const ReadOutcome<VolumeMesh> hung =
        RunInChildProcess<VolumeMesh>("Gmsh", "grandchild", std::to_string(fds[1]), 1);
    EXPECT_EQ(hung.failure.message, "Gmsh took longer than 1 s and was stopped");
    pid_t grandchild = 0;
    ASSERT_EQ(::read(fds[0], &grandchild, sizeof grandchild), ssize_t(sizeof grandchild));
    bool gone = false;
    for (int attempt = 0; attempt < 100 && !gone; ++attempt) {
        gone = ::kill(grandchild, 0) != 0;
        ::usleep(20000);
    }
    EXPECT_TRUE(gone);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(IsolatedRead, ACrashOrAHangOfTheChildIsAFailure) {
    const ReadOutcome<TriangleSurface> crashed =
        RunInChildProcess<TriangleSurface>("Assimp", "abort", {}, 10);
    EXPECT_TRUE(crashed.failed);
    EXPECT_EQ(crashed.failure.message, "Assimp crashed on this file (signal 6)");

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const ReadOutcome<VolumeMesh> hung =
        RunInChildProcess<VolumeMesh>("Gmsh", "hang", std::to_string(fds[1]), 1);
    EXPECT_TRUE(hung.failed);
    EXPECT_EQ(hung.failure.message, "Gmsh took longer than 1 s and was stopped");
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(IsolatedRead, TheChildDiesWithItsParent) {
    // A parent of its own runs a child that would hang for a minute, and is
    // killed; the child must not run on alone.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        RunInChildProcess<VolumeMesh>("mesher", "hang", std::to_string(fds[1]), 60);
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

// Without the helper neither Assimp's read nor Gmsh's fill can run: both say
// where it was looked for.
TEST(MesherLocation, AMissingHelperIsNamed) {
    SetMesherPathForTesting("/nonexistent/gelvora-mesher");
    const std::string expected =
        "the import helper gelvora-mesher was not found beside the program or in /nonexistent/";
    const ReadOutcome<TriangleSurface> read = ReadSurface("solid x\nendsolid x\n", "stl");
    TriangleSurface tetrahedron;
    tetrahedron.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    tetrahedron.triangles = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    const ReadOutcome<VolumeMesh> filled = FillSurface(tetrahedron, {});
    SetMesherPathForTesting({});
    EXPECT_TRUE(read.failed);
    EXPECT_EQ(read.failure.message, expected);
    EXPECT_TRUE(filled.failed);
    EXPECT_EQ(filled.failure.message, expected);

    std::string message;
    EXPECT_FALSE(FindMesher(message).empty()) << message;
}

// Set while a test forbids plain fork(): a child that runs the process's
// fork handlers (as fork() does, posix_spawn does not) ends at once.
std::atomic<bool> g_forbidFork{false};

void EndForkedChild() {
    if (g_forbidFork) {
        ::_exit(99);
    }
}

// Other threads that hold the allocator's, the locale's and their own locks
// all the time must not stop an import: the helper is started without
// running any of the calling process's code in between.
TEST(IsolatedImport, RunsWhileOtherThreadsHoldLocks) {
    static const bool registered = ::pthread_atfork(nullptr, nullptr, EndForkedChild) == 0;
    ASSERT_TRUE(registered);
    g_forbidFork = true;
    std::atomic<bool> stop{false};
    std::mutex shared;
    std::vector<std::thread> busy;
    busy.reserve(4);
    for (int t = 0; t < 4; ++t) {
        busy.emplace_back([&] {
            while (!stop) {
                const std::lock_guard<std::mutex> lock(shared);
                std::ostringstream text;
                text.imbue(std::locale::classic());
                text << std::vector<double>(1000, 1.5).size() << 2.5;
            }
        });
    }
    for (const char* file : {"cube.stl", "cube-with-hole.obj", "open-cylinder.ply"}) {
        SCOPED_TRACE(file);
        ImportSettings coarse;
        coarse.meshSize = 0.2f;
        const ImportedBody body = ImportBody(std::string(GELVORA_IMPORT_SAMPLES) + file, coarse);
        EXPECT_TRUE(body.mesh) << body.error;
    }
    stop = true;
    g_forbidFork = false;
    for (std::thread& thread : busy) {
        thread.join();
    }
}

} // namespace
