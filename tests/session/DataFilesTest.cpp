/*
 * Checks where FindDataFile looks for a data file, and in which order: the working directory, the
 * install folder, then the executable's folder, with the plain name as the answer when none has
 * it. The fixture sets up three folders under one scratch directory and makes one of them the
 * working directory, so the files a test creates decide the result.
 */
#include "session/scenes/DataFiles.h"

#include "SceneTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs each test in a scratch working directory with an install folder and
// an executable folder beside it.
class DataFileLookup : public testing::Test {
protected:
    DataFileLookup() : m_scratch("gelvora-datafiles"), m_oldWorkingDir(fs::current_path()) {
        fs::create_directories(Work());
        fs::create_directories(Install());
        fs::create_directories(Exe());
        fs::current_path(Work());
    }
    // Leaves the scratch tree first; m_scratch is destroyed only after this body has run.
    ~DataFileLookup() override { fs::current_path(m_oldWorkingDir); }

    fs::path Work() const { return m_scratch.Path() / "work"; }
    fs::path Install() const { return m_scratch.Path() / "share"; }
    fs::path Exe() const { return m_scratch.Path() / "bin"; }
    static void Touch(const fs::path& path) { std::ofstream(path) << "x\n"; }
    std::string Find(const std::string& name) const {
        return FindDataFile(name, Exe().string(), Install().string());
    }

private:
    ScratchDir m_scratch;
    fs::path m_oldWorkingDir;
};

constexpr const char* kName = "gall bladder (full).dat";

TEST_F(DataFileLookup, WorkingDirectoryThenInstallFolderThenExecutableFolder) {
    EXPECT_EQ(Find(kName), kName) << "nowhere: the plain name";

    // Files are added from the last place searched to the first, so each new one must win over
    // those already there.
    Touch(Exe() / kName);
    EXPECT_EQ(Find(kName), (Exe() / kName).string());

    Touch(Install() / kName);
    EXPECT_EQ(Find(kName), (Install() / kName).string());

    Touch(Work() / kName);
    EXPECT_EQ(Find(kName), kName);
}

TEST_F(DataFileLookup, MovedInstallKeepsItsDataBesideTheProgramsFolder) {
    // <prefix>/bin/gelvora with <prefix>/share/gelvora, the prefix moved after building.
    const fs::path moved = Exe() / ".." / "share" / "gelvora";
    fs::create_directories(moved);
    Touch(moved / kName);
    // This copy must lose: the share folder beside bin comes before bin itself.
    Touch(Exe() / kName);
    EXPECT_EQ(FindDataFile(kName, Exe().string(), ""), (moved / kName).string());
}

TEST_F(DataFileLookup, SkipsEmptyFoldersAndFoldersNamedLikeTheFile) {
    // A directory with the file's name is no hit, so the search goes on to the executable's
    // folder.
    fs::create_directories(Install() / kName);
    Touch(Exe() / kName);
    EXPECT_EQ(FindDataFile(kName, Exe().string(), ""), (Exe() / kName).string());
    EXPECT_EQ(Find(kName), (Exe() / kName).string());
    EXPECT_EQ(FindDataFile(kName, "", ""), kName);
}

TEST(InstalledDataDir, EndsInTheProgramsShareFolder) {
    EXPECT_TRUE(InstalledDataDir().ends_with("share/gelvora"));
}

} // namespace
