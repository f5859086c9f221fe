#pragma once

#include "session/commands/WorldCommand.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

// One applied command and when: `pass` passes had run since the world was
// made when it took effect (it acts on the state the next pass starts from).
struct JournalEntry {
    std::int64_t pass = 0;
    WorldCommand command;
};
// A window's journal gains an entry per drawn frame (ClearVisitedFlags) and
// per pass of a drag (AimPull): tens of thousands an hour. Every command
// larger than an aim keeps its payload behind a pointer (SharedPayload), so
// that an entry is the pass, the variant's index and 32 bytes.
static_assert(sizeof(JournalEntry) <= 48, "a large command payload belongs in a SharedPayload");

// The commands applied to one world in the order they took effect; written
// and read under the world's lock. Replayed onto a fresh world with the same
// passes between them (ReplayJournal), they reproduce its states bit for bit.
class CCommandJournal {
public:
    void Append(std::int64_t pass, WorldCommand command) {
        m_entries.push_back({pass, std::move(command)});
    }
    const std::vector<JournalEntry>& Entries() const { return m_entries; }
    // Removes the entries from `first` on and hands them out (a world taken
    // back to an earlier point of its history).
    std::vector<JournalEntry> TakeFrom(std::size_t first) {
        first = std::min(first, m_entries.size());
        std::vector<JournalEntry> later(
            std::make_move_iterator(m_entries.begin() + static_cast<std::ptrdiff_t>(first)),
            std::make_move_iterator(m_entries.end()));
        m_entries.resize(first);
        return later;
    }

private:
    std::vector<JournalEntry> m_entries;
};
