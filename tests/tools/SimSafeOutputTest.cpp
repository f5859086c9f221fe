// Outputs of a run: never two into one file, and nothing replaced until the run has succeeded.
#include "SimTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Directory iteration has no defined order, so the names are sorted to allow comparison with a
// fixed list.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs each test with a fresh scratch directory as the working directory, so relative names in the
// options and in the checks mean the same files. The working directory belongs to the whole
// process, so these tests cannot share it with others running at the same time.
class SimSafeOutput : public ::testing::Test {
protected:
    SimSafeOutput() { fs::current_path(m_dir.Path()); }
    // Runs before the members are destroyed, so the process has left m_dir by the time its own
    // destructor starts.
    ~SimSafeOutput() override { fs::current_path(m_previous); }

    // Initialized before the constructor body changes the directory, so it holds the place to
    // return to.
    const fs::path m_previous = fs::current_path();
    const ScratchDirectory m_dir{"safe-output"};
};

TEST_F(SimSafeOutput, TwoOutputsIntoOneFileAreRefusedBeforeAnythingIsWritten) {
    fs::create_directory("sub");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the links are made and the runs start.
    std::ofstream("existing.csv") << "old\n";
    fs::create_hard_link("existing.csv", "hard.csv");
    fs::create_symlink("existing.csv", "link.csv");
    const std::vector<std::string> lattice = {"--lattice", "2", "1", "1", "--steps", "3"};
    // The first four pairs spell one path differently, before the file exists. The next two reach
    // an existing file through links; a hard link has its own path, so comparing resolved names
    // would miss it. The rest clash with a member of a series or with its collection e.pvd. Steps
    // 3 with --every 2 writes 0, 2 and 3, hence e3.vtk.
    const std::vector<std::vector<std::string>> cases = {
        {"--out", "same.csv", "--energy", "same.csv"},
        {"--out", "same.csv", "--energy", "./same.csv"},
        {"--out", "same.csv", "--energy", "sub/../same.csv"},
        {"--out", m_dir.File("same.csv"), "--energy", "same.csv"},
        {"--out", "existing.csv", "--energy", "link.csv"},
        {"--out", "existing.csv", "--energy", "hard.csv"},
        {"--format", "vtk", "--every", "1", "--out", "e%d.vtk", "--energy", "e1.vtk"},
        {"--format", "vtk", "--every", "1", "--out", "e%d.vtk", "--energy", "./e3.vtk"},
        {"--format", "vtk", "--every", "1", "--out", "e%d.vtk", "--energy", "e.pvd"},
        {"--format", "vtk", "--every", "2", "--out", "e%d.vtk", "--energy", "e3.vtk"}, // the last
        {"--format", "vtk", "--every", "1", "--out", "sub/e%d.vtk", "--energy",
         "sub/../sub/e2.vtk"},
    };
    for (const auto& outputs : cases) {
        std::vector<std::string> args = lattice;
        args.insert(args.end(), outputs.begin(), outputs.end());
        const SimRun run = RunSim(args);
        // In every case the last three entries are the --out value, "--energy" and its value, so
        // this shows the two clashing names.
        const std::string shown = outputs[outputs.size() - 3] + " " + outputs.back();
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_NE(run.err.find(" both write "), std::string::npos) << shown << ": " << run.err;
        // An unchanged listing shows that neither an output nor a temporary was left behind.
        EXPECT_EQ(Listing(m_dir.Path()),
                  (std::vector<std::string>{"existing.csv", "hard.csv", "link.csv", "sub"}))
            << shown;
        EXPECT_TRUE(fs::is_empty("sub")) << shown;
        EXPECT_EQ(ReadWholeFile("existing.csv"), "old\n");
    }
}

TEST_F(SimSafeOutput, DistinctFilesAndDevicesAreNoConflict) {
    const std::vector<std::string> lattice = {"--lattice", "2", "1", "1", "--steps", "3"};
    // The cases share one directory, so the last one also writes e2.vtk over the energy file of
    // the case before it.
    const std::vector<std::vector<std::string>> cases = {
        {"--out", "/dev/null", "--energy", "/dev/null"},
        {"--out", "a.csv", "--energy", "b.csv"},
        // Step 2 is not written with --every 3 --steps 3; e03.vtk is no member name.
        {"--format", "vtk", "--every", "3", "--out", "e%d.vtk", "--energy", "e2.vtk"},
        {"--format", "vtk", "--every", "1", "--out", "e%d.vtk", "--energy", "e03.vtk"},
    };
    for (const auto& outputs : cases) {
        std::vector<std::string> args = lattice;
        args.insert(args.end(), outputs.begin(), outputs.end());
        const SimRun run = RunSim(args);
        EXPECT_EQ(run.status, 0) << outputs.back() << ": " << run.err;
    }
}

TEST_F(SimSafeOutput, FailedRunLeavesExistingFilesAsTheyWere) {
    // The --out file itself can be written; only the energy file fails. Its old content must
    // survive because the run as a whole did not succeed.
    std::ofstream("results.csv") << "old results\n";
    const SimRun run = RunSim(
        {"--lattice", "2", "1", "1", "--out", "results.csv", "--energy", "/nonexistent/e.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "gelvora-sim: cannot create /nonexistent/e.csv\n");
    EXPECT_EQ(ReadWholeFile("results.csv"), "old results\n");
    EXPECT_EQ(Listing(m_dir.Path()), std::vector<std::string>{"results.csv"}); // no temporary left
}

TEST_F(SimSafeOutput, SeriesThatFailsHalfwayReplacesNoMember) {
    std::ofstream("e0.vtk") << "old state\n";
    // Steps 0 and 1 come before the blocked one, so e0.vtk would already be lost if members were
    // replaced one by one.
    fs::create_directory("e2.vtk"); // the member of step 2 cannot be made
    const SimRun run = RunSim({"--lattice", "2", "1", "1", "--steps", "3", "--every", "1",
                               "--format", "vtk", "--out", "e%d.vtk"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "gelvora-sim: cannot create e2.vtk\n");
    EXPECT_EQ(ReadWholeFile("e0.vtk"), "old state\n");
    // No e1.vtk either: the members that could be made are dropped with the rest.
    EXPECT_EQ(Listing(m_dir.Path()), (std::vector<std::string>{"e0.vtk", "e2.vtk"}));
}

TEST_F(SimSafeOutput, SuccessReplacesTheFileThroughItsLinkAndKeepsItsMode) {
    std::ofstream("states.csv") << "old\n";
    // Sets a mode explicitly, so the check below does not depend on the umask.
    ASSERT_EQ(::chmod("states.csv", 0640), 0);
    fs::create_symlink("states.csv", "link.csv");
    const SimRun run = RunSim({"--lattice", "2", "1", "1", "--out", "link.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Writing a new file over the name link.csv would leave a regular file here and the old text
    // in states.csv.
    EXPECT_TRUE(fs::is_symlink("link.csv"));
    EXPECT_EQ(ReadWholeFile("states.csv").rfind("step,time,node", 0), 0u);
    struct stat status {};
    ASSERT_EQ(::stat("states.csv", &status), 0);
    // The mask drops the file type bits and keeps the permission bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Listing(m_dir.Path()), (std::vector<std::string>{"link.csv", "states.csv"}));
}

} // namespace
