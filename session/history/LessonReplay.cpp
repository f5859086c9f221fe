#include "session/history/LessonReplay.h"

#include "network/integrate/Integrator.h"

#include <memory>
#include <variant>

void ReplayLesson(CSession& world, const Lesson& lesson,
                  const std::optional<HistorySettings>& history) {
    const StateSettings& start = lesson.start;
    SimulationParameters parameters = start.parameters;
    parameters.integrator = IntegratorFromName(start.integrator).value_or(parameters.integrator);
    world.Submit(command::LoadState{command::LoadedWorld{
        command::SnapshotBody{std::make_shared<const MeshSnapshot>(lesson.startMesh), {}, {}},
        parameters, start.time, start.floorHeight, start.bodies}});
    world.KeepStart(start.textureFile);
    CSession::PassFloor floor =
        lesson.passesWithFloor ? CSession::PassFloor::World : CSession::PassFloor::None;
    if (floor == CSession::PassFloor::None) {
        world.Submit(command::PassFloorMode{false});
    }
    if (history) {
        world.EnableHistory(*history);
    }
    const std::int64_t base = world.PassCount();
    std::size_t nextGesture = 0;
    bool grouped = false;
    for (std::size_t e = 0; e < lesson.entries.size(); ++e) {
        const JournalEntry& entry = lesson.entries[e];
        while (world.PassCount() < base + entry.pass) {
            world.RunPass(floor);
        }
        // Each recorded gesture's commands as one group: marked where it was.
        if (history && nextGesture < lesson.gestures.size() &&
            lesson.gestures[nextGesture].start.entries == e) {
            if (grouped) {
                world.EndGesture();
            }
            world.BeginGesture();
            grouped = true;
            ++nextGesture;
        }
        if (const auto* mode = std::get_if<command::PassFloorMode>(&entry.command)) {
            floor = mode->withFloor ? CSession::PassFloor::World : CSession::PassFloor::None;
        }
        world.Submit(entry.command);
    }
    if (grouped) {
        world.EndGesture();
    }
    while (world.PassCount() < base + lesson.passes) {
        world.RunPass(floor);
    }
}
