#pragma once

#include "session/Session.h"
#include "session/commands/CommandJournal.h"

#include <cstdint>
#include <span>

// Replays `entries` onto `world`: before each entry the passes that ran
// before it in the recorded world (counted from the world's own pass count),
// then the command; then passes until `passes` have run. The passes run with
// the world's floor until a command::PassFloorMode entry says otherwise, as
// the recorded passes did. A world made afresh ends in the recorded world's
// state bit for bit.
void ReplayJournal(CSession& world, std::span<const JournalEntry> entries, std::int64_t passes);
