#include "session/commands/Replay.h"

void ReplayJournal(CSession& world, std::span<const JournalEntry> entries, std::int64_t passes,
                   CSession::PassFloor floor) {
    for (const JournalEntry& entry : entries) {
        while (world.PassCount() < entry.pass) {
            world.RunPass(floor);
        }
        world.Submit(entry.command);
    }
    while (world.PassCount() < passes) {
        world.RunPass(floor);
    }
}
