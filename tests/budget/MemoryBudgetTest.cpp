/*
 * Checks the budget arithmetic, the cap on the budget, and the search for a cgroup memory limit.
 * The arithmetic tests use fixed numbers, while the cap test changes state that outlives a call
 * and has to clear it again. The cgroup tests write mount and group files below a temporary root,
 * then ask for the limit with that root in place of the real one.
 */
#include "budget/MemoryBudget.h"

#include "budget/CgroupLimit.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// 3 << 39 is 1.5 * 2^40, hence 1.5 TiB, and 768 << 20 is 768 MiB.
TEST(MemoryBudget, ShortageNamesNeedAndBudget) {
    EXPECT_EQ(DescribeMemoryShortage(std::uint64_t{3} << 39, std::uint64_t{768} << 20),
              "needs about 1.5 TiB of memory; the memory budget is 768.0 MiB");
    EXPECT_EQ(DescribeBytes(512), "512 bytes");
}

// The margin is an eighth of the limit, raised to 256 MiB, then cut to half the limit. For 256 MiB
// the eighth is 32, raised to 256, cut to 128. For 64 GiB it is 8 GiB, which leaves 56.
TEST(MemoryBudget, BudgetLeavesAMarginBelowTheLimit) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    EXPECT_EQ(BudgetWithinLimit(0), 0u);
    EXPECT_EQ(BudgetWithinLimit(256 * kMiB), 128 * kMiB);          // never more than half
    EXPECT_EQ(BudgetWithinLimit(kGiB), 768 * kMiB);                // at least 256 MiB
    EXPECT_EQ(BudgetWithinLimit(3 * kGiB), 3 * kGiB - 384 * kMiB); // an eighth
    EXPECT_EQ(BudgetWithinLimit(64 * kGiB), 56 * kGiB);
}

TEST(MemoryBudget, CapLowersTheBudgetAndComesOff) {
    const std::uint64_t automatic = MemoryBudgetBytes();
    // Unless the automatic budget exceeds 1 MiB, the cap below would not lower anything.
    ASSERT_GT(automatic, std::uint64_t{1} << 20);
    SetMemoryBudgetCap(std::uint64_t{1} << 20);
    EXPECT_EQ(MemoryBudgetBytes(), std::uint64_t{1} << 20);
    EXPECT_EQ(MemoryBudgetCap(), std::uint64_t{1} << 20);
    // A cap above the automatic budget does not raise it.
    SetMemoryBudgetCap(UINT64_MAX);
    EXPECT_EQ(MemoryBudgetBytes(), automatic);
    // Zero removes the cap, which also keeps it from reaching later tests in the same process.
    SetMemoryBudgetCap(0);
    EXPECT_EQ(MemoryBudgetBytes(), automatic);
    const std::uint64_t physical = PhysicalMemoryBytes();
    if (physical != 0) {
        EXPECT_LE(automatic, BudgetWithinLimit(physical));
    }
}

// A file tree that stands in for /proc and /sys/fs/cgroup.
class CgroupTree : public ::testing::Test {
protected:
    CgroupTree()
        : m_root(std::filesystem::temp_directory_path() /
                 ("gelvora-cgroup-" + std::to_string(::getpid()))) {
        // A process with the same id may have left a tree behind; its files would count as limits
        // here.
        std::filesystem::remove_all(m_root);
    }
    ~CgroupTree() override {
        // The error code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    void Write(const std::string& path, const std::string& text) const {
        // The leading slash must go: joining an absolute path would replace m_root and write to
        // the real /proc.
        const std::filesystem::path file = m_root / path.substr(1);
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so Limit() sees the full text.
        // Writing a path again replaces its content.
        std::ofstream(file) << text;
    }
    std::uint64_t Limit() const { return CgroupMemoryLimitBytes(m_root.string()); }

    std::filesystem::path m_root;
};

constexpr char kV2Mount[] =
    "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
constexpr char kV1Mounts[] =
    "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "37 36 0:33 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "40 36 0:36 /docker/abc /sys/fs/cgroup/memory rw,relatime shared:9 - cgroup cgroup "
    "rw,memory\n";

TEST_F(CgroupTree, V2TakesTheSmallestMemoryMaxUpToTheRoot) {
    Write("/proc/self/mountinfo", kV2Mount);
    Write("/proc/self/cgroup", "0::/user.slice/app.scope\n");
    Write("/sys/fs/cgroup/user.slice/app.scope/memory.max", "max\n");
    EXPECT_EQ(Limit(), 0u); // no limit anywhere
    Write("/sys/fs/cgroup/user.slice/memory.max", "3221225472\n");
    EXPECT_EQ(Limit(), 3221225472u); // the parent's limit binds the child
    Write("/sys/fs/cgroup/user.slice/app.scope/memory.max", "1073741824\n");
    EXPECT_EQ(Limit(), 1073741824u);
}

// Taking the mounted root /docker/abc off the group /docker/abc/job leaves /job, so the limits
// come from memory/job and memory. The cpu lines must not be mistaken for the memory controller.
TEST_F(CgroupTree, V1ReadsLimitInBytesBelowTheMountedRoot) {
    Write("/proc/self/mountinfo", kV1Mounts);
    Write("/proc/self/cgroup", "4:memory:/docker/abc/job\n3:cpu:/docker/abc\n");
    // The mount shows /docker/abc at its mount point.
    Write("/sys/fs/cgroup/memory/memory.limit_in_bytes", "2147483648\n");
    // This is 2^63 - 4096, far above the parent's 2 GiB.
    Write("/sys/fs/cgroup/memory/job/memory.limit_in_bytes", "9223372036854771712\n");
    EXPECT_EQ(Limit(), 2147483648u); // the job's own "no limit" does not count
}

// Adds one piece at a time: an empty tree, a group without a mount, then both with a value that is
// not a number. Each must give 0.
TEST_F(CgroupTree, NoGroupOrNoMountMeansNoLimit) {
    EXPECT_EQ(Limit(), 0u);
    Write("/proc/self/cgroup", "0::/\n");
    EXPECT_EQ(Limit(), 0u);
    Write("/proc/self/mountinfo", kV2Mount);
    Write("/sys/fs/cgroup/memory.max", "garbage\n");
    EXPECT_EQ(Limit(), 0u);
}

} // namespace
