#include "session/commands/Replay.h"

#include "session/Session.h"

void ReplayJournal(CSession& world, std::span<const JournalEntry> entries, std::int64_t passes,
                   std::optional<float> floorHeight) {
    for (const JournalEntry& entry : entries) {
        while (world.PassCount() < entry.pass) {
            world.RunPass(floorHeight);
        }
        world.Submit(entry.command);
    }
    while (world.PassCount() < passes) {
        world.RunPass(floorHeight);
    }
}
