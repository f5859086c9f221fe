#pragma once

#include <cstdint>
#include <string>

// The memory limit of the process's control group in bytes: the smallest
// memory.max (cgroup v2) or memory.limit_in_bytes (v1) on the way from its
// group up to the root of the hierarchy; 0 when there is none. `root` is
// put in front of every path read (/proc/self/cgroup, /proc/self/mountinfo and
// the mount points), so tests can hand it a tree of their own.
std::uint64_t CgroupMemoryLimitBytes(const std::string& root = {});

// The smaller of two limits, 0 standing for none.
inline std::uint64_t SmallerLimit(std::uint64_t a, std::uint64_t b) {
    if (a == 0) {
        return b;
    }
    return b == 0 ? a : (a < b ? a : b);
}
