/*
 * Drives a world through recorded commands by its own pass count.
 */
#include "session/commands/Replay.h"

#include <variant>

void ReplayJournal(CSession& world, std::span<const JournalEntry> entries, std::int64_t passes) {
    CSession::PassFloor floor = CSession::PassFloor::World;
    for (const JournalEntry& entry : entries) {
        // Entries with the same pass are submitted back to back, with no pass between them.
        while (world.PassCount() < entry.pass) {
            world.RunPass(floor);
        }
        // Passes up to entry.pass have already run with the previous floor.
        if (const auto* mode = std::get_if<command::PassFloorMode>(&entry.command)) {
            floor = mode->withFloor ? CSession::PassFloor::World : CSession::PassFloor::None;
        }
        world.Submit(entry.command);
    }
    while (world.PassCount() < passes) {
        world.RunPass(floor);
    }
}
