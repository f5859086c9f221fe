/*
 * Drives a session through a recorded lesson in small steps. The constructor submits the start
 * state, then each Step either runs one pass or submits one journal entry, whichever the pass
 * count calls for. The cursors m_entry and m_gesture only move forward, and a gesture opens when
 * the entry it starts at is due.
 */
#include "session/history/LessonReplay.h"

#include "network/integrate/Integrator.h"

#include <memory>
#include <variant>

CLessonPlay::CLessonPlay(CSession& world, const Lesson& lesson,
                         const std::optional<HistorySettings>& history)
    : m_world(world), m_lesson(lesson), m_history(history.has_value()) {
    const StateSettings& start = lesson.start;
    SimulationParameters parameters = start.parameters;
    // An integrator name that is not recognised leaves the one already in the parameters.
    parameters.integrator = IntegratorFromName(start.integrator).value_or(parameters.integrator);
    world.Submit(command::LoadState{command::LoadedWorld{
        command::SnapshotBody{std::make_shared<const MeshSnapshot>(lesson.startMesh), {}, {}},
        parameters, start.time, start.floorHeight, start.bodies}});
    world.KeepStart(start.textureFile);
    if (!lesson.passesWithFloor) {
        m_floor = CSession::PassFloor::None;
        world.Submit(command::PassFloorMode{false});
    }
    if (history) {
        world.EnableHistory(*history);
    }
    // Read after the setup, so Passes() starts at 0 whatever the session's own counter holds.
    m_base = world.PassCount();
}

bool CLessonPlay::Done() const {
    return m_entry >= m_lesson.entries.size() && Passes() >= m_lesson.passes;
}

std::optional<std::size_t> CLessonPlay::GestureAhead() const {
    if (m_entry < m_lesson.entries.size() && m_lesson.entries[m_entry].pass <= Passes() &&
        m_gesture < m_lesson.gestures.size() &&
        m_lesson.gestures[m_gesture].start.entries == m_entry) {
        return m_gesture;
    }
    return std::nullopt;
}

bool CLessonPlay::Step() {
    if (m_entry < m_lesson.entries.size()) {
        const JournalEntry& entry = m_lesson.entries[m_entry];
        // With 1 pass run and an entry recorded at pass 3, two calls run a pass each and the third
        // submits the entry.
        if (entry.pass > Passes()) {
            m_world.RunPass(m_floor);
            return true;
        }
        // Each recorded gesture's commands as one group: marked where it was.
        if (m_history && GestureAhead()) {
            if (m_grouped) {
                m_world.EndGesture();
            }
            m_world.BeginGesture();
            m_grouped = true;
            ++m_gesture;
        }
        // RunPass takes the floor as an argument, so the recorded mode must be remembered here for
        // the passes that follow.
        if (const auto* mode = std::get_if<command::PassFloorMode>(&entry.command)) {
            m_floor = mode->withFloor ? CSession::PassFloor::World : CSession::PassFloor::None;
        }
        m_world.Submit(entry.command);
        ++m_entry;
        // No later gesture would close the last group, so it ends here, before the trailing
        // passes.
        if (m_entry == m_lesson.entries.size() && m_grouped) {
            m_world.EndGesture();
            m_grouped = false;
        }
        return true;
    }
    if (Passes() < m_lesson.passes) {
        m_world.RunPass(m_floor);
        return true;
    }
    return false;
}

void ReplayLesson(CSession& world, const Lesson& lesson,
                  const std::optional<HistorySettings>& history) {
    CLessonPlay play(world, lesson, history);
    while (play.Step()) {
    }
}
