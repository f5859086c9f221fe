#include "CgroupLimit.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// The limit written in a cgroup file: a byte count, or none for "max" (v2),
// an unreadable file and v1's "no limit", which is the largest page-aligned
// 64-bit count (anything from 2^62 on is taken as that).
std::uint64_t ReadLimitFile(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    if (!(file >> text)) {
        return 0;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() ||
        value >= (std::uint64_t{1} << 62)) {
        return 0;
    }
    return value;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == separator) {
            parts.emplace_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    return parts;
}

// Where a hierarchy is mounted: the group path its mount shows (the
// "root" field of mountinfo) and the mount point.
struct Mount {
    std::string groupRoot;
    std::string point;
    bool found = false;
};

// The mount of the v2 hierarchy (`controller` empty) or of the v1 hierarchy
// that holds `controller`.
Mount FindMount(const std::string& mountInfoPath, const std::string& controller) {
    std::ifstream file(mountInfoPath);
    for (std::string line; std::getline(file, line);) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) {
            continue;
        }
        std::istringstream head(line.substr(0, dash));
        std::istringstream tail(line.substr(dash + 3));
        std::string id, parent, device, root, point, type, source, options;
        if (!(head >> id >> parent >> device >> root >> point) || !(tail >> type >> source)) {
            continue;
        }
        tail >> options;
        const bool match =
            controller.empty()
                ? type == "cgroup2"
                : type == "cgroup" && std::ranges::count(Split(options, ','), controller) > 0;
        if (match) {
            return {root, point, true};
        }
    }
    return {};
}

// The smallest limit named `fileName` from the group's folder up to the mount point.
std::uint64_t LimitAlongPath(const std::string& root, const Mount& mount, std::string group,
                             const char* fileName) {
    // The group path is relative to the hierarchy's root; the mount shows its groupRoot.
    if (mount.groupRoot != "/" && group.starts_with(mount.groupRoot)) {
        group.erase(0, mount.groupRoot.size());
    } else if (mount.groupRoot != "/") {
        group.clear(); // a group outside what is mounted: only the mount point's own limit
    }
    std::uint64_t limit = 0;
    for (;;) {
        while (!group.empty() && group.back() == '/') {
            group.pop_back();
        }
        std::string path = root;
        path += mount.point;
        path += group;
        path += '/';
        path += fileName;
        limit = SmallerLimit(limit, ReadLimitFile(path));
        if (group.empty()) {
            return limit;
        }
        group.erase(group.rfind('/') == std::string::npos ? 0 : group.rfind('/'));
    }
}

} // namespace

std::uint64_t CgroupMemoryLimitBytes(const std::string& root) {
    std::ifstream groups(root + "/proc/self/cgroup");
    const std::string mountInfo = root + "/proc/self/mountinfo";
    std::uint64_t limit = 0;
    for (std::string line; std::getline(groups, line);) {
        // hierarchy-id:controllers:path; v2 has id 0 and no controllers.
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string group = line.substr(second + 1);
        if (controllers.empty() && line.starts_with("0:")) {
            const Mount mount = FindMount(mountInfo, {});
            if (mount.found) {
                limit = SmallerLimit(limit, LimitAlongPath(root, mount, group, "memory.max"));
            }
        } else if (std::ranges::count(Split(controllers, ','), "memory") > 0) {
            const Mount mount = FindMount(mountInfo, "memory");
            if (mount.found) {
                limit = SmallerLimit(limit,
                                     LimitAlongPath(root, mount, group, "memory.limit_in_bytes"));
            }
        }
    }
    return limit;
}
