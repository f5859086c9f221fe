#pragma once

#include "session/commands/CommandJournal.h"

#include <cstdint>
#include <optional>
#include <span>

class CSession;

// Replays `entries` onto `world`: before each entry the passes that ran
// before it in the recorded world (counted from the world's own pass count),
// then the command; then passes until `passes` have run. Each pass with the
// floor at `floorHeight` (none: without a floor), as the recorded run had.
// A world made afresh ends in the recorded world's state bit for bit.
void ReplayJournal(CSession& world, std::span<const JournalEntry> entries, std::int64_t passes,
                   std::optional<float> floorHeight);
