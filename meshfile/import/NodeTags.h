#pragma once

#include <cstdint>
#include <unordered_map>

// Node tags of a file (any 64-bit numbers) to indices into the point list.
class CNodeTags {
public:
    void Reserve(std::size_t count) { m_index.reserve(count); }
    // False when the tag was already given.
    bool Add(std::int64_t tag, std::int32_t index) { return m_index.emplace(tag, index).second; }
    // The index of the tag, or -1 when the file never gave it.
    std::int32_t Find(std::int64_t tag) const {
        const auto found = m_index.find(tag);
        return found == m_index.end() ? -1 : found->second;
    }

private:
    std::unordered_map<std::int64_t, std::int32_t> m_index;
};
