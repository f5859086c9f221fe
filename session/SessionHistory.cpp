// CSession: the history of its world (session/history/): gestures,
// keyframes, undo and redo.

#include "network/integrate/Integrator.h"
#include "session/Session.h"
#include "session/history/WorldKeyframe.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <new>
#include <utility>

// Moves the session's world back and forth in time from full keyframes and a replay of the
// journalled commands between them. Undo, Redo and GoTo pick a HistoryPoint, a count of journal
// entries and one of passes. MoveTo then shifts entries, gestures and keyframes between the live
// history and the redo branch, and RestoreTo rebuilds the world at that point. The helpers that
// take no lock rely on their caller holding m_meshMutex and on m_history being set. The size
// summed here goes into the store with each keyframe and helps set how densely a replay keeps new
// ones.
std::size_t WorldKeyframe::Bytes() const {
    std::size_t bytes =
        sizeof(WorldKeyframe) + (mesh ? KeptBytes(*mesh) : 0) +
        (compared ? KeptBytes(compared->mesh) : 0) +
        (energy.samples.size() + comparedEnergy.samples.size()) * sizeof(EnergySample);
    for (const BodyEntry& body : bodies.bodies) {
        bytes += sizeof(body) + body.name.capacity() + body.source.capacity();
    }
    return bytes;
}

void CSession::EnableHistory(const HistorySettings& settings) {
    const std::lock_guard lock(m_meshMutex);
    // Commands already queued go into the world before the first keyframe is taken, so they belong
    // to the starting state and not to the history.
    ApplyQueued();
    m_history = std::make_unique<WorldHistory>(settings);
    // The journal is not emptied here, so this keyframe's point may be, say, 4 entries and 100
    // passes. Readers therefore count from the first keyframe and not from zero.
    KeepKeyframe();
}

// Copies what a replay needs to go on from this moment. The pass count is not in it: KeepKeyframe
// stores that beside the keyframe and PutBack gets it as an argument. Without a mesh the field
// stays empty, and PutBack then leaves the world without one.
std::shared_ptr<const WorldKeyframe> CSession::TakeKeyframe() const {
    auto keyframe = std::make_shared<WorldKeyframe>();
    if (m_mesh) {
        keyframe->mesh = KeepMesh(*m_mesh, m_history->meshOrder);
    }
    keyframe->parameters = m_parameters;
    keyframe->floorHeight = m_floorHeight;
    // The time is a running sum in single precision, so it is kept as it is; working it out again
    // from the pass count could round differently.
    keyframe->time = m_simulationTime;
    keyframe->passesWithFloor = m_journalFloor == PassFloor::World;
    keyframe->hands = m_hands.Kept(m_mesh.get());
    keyframe->bodies = m_bodies;
    keyframe->start = m_start;
    if (m_compared) {
        const ComparedBody& c = *m_compared;
        keyframe->compared = WorldKeyframe::Compared{KeepMesh(*c.mesh, m_history->comparedOrder),
                                                     c.integrator,
                                                     c.offset,
                                                     c.stoppedA,
                                                     c.stoppedB,
                                                     c.keepStoppedState,
                                                     c.steppedA,
                                                     c.steppedB};
    }
    keyframe->energy = m_energyHistory.Keep();
    keyframe->comparedEnergy = m_comparedHistory.Keep();
    return keyframe;
}

void CSession::KeepKeyframe() {
    try {
        std::shared_ptr<const WorldKeyframe> keyframe = TakeKeyframe();
        // Measured before the call below moves the pointer away.
        const std::size_t bytes = keyframe->Bytes();
        m_history->keyframes.Add(
            {{m_journal.Entries().size(), m_passCount.load()}, bytes, std::move(keyframe)});
    } catch (const std::bad_alloc&) {
        // No memory for it: a restore starts at an earlier keyframe.
        m_history->keyframeFailedAt = m_passCount.load();
    }
}

// Replaces the whole world by the keyframe's, then leaves it to RestoreTo to replay up to the
// target. The keyframe is only read, so the same one can serve many restores.
void CSession::PutBack(const WorldKeyframe& keyframe, std::int64_t passes) {
    m_hands = CMeshHands{};
    m_compared.reset();
    m_mesh.reset(); // the current mesh and its picture go first
    if (keyframe.mesh) {
        m_mesh = RebuildMesh(*keyframe.mesh);
        TakeIn(*m_mesh);
    }
    m_parameters = keyframe.parameters;
    m_floorHeight = keyframe.floorHeight;
    m_simulationTime = keyframe.time;
    // Set directly and not through a command, so the restore itself adds no journal entry. RunPass
    // compares its floor with this value and records a change if they differ.
    m_journalFloor = keyframe.passesWithFloor ? PassFloor::World : PassFloor::None;
    // Needs the rebuilt mesh: the hands are tied to a mesh by pointer, and the one they knew is
    // gone.
    m_hands = keyframe.hands.Rebound(m_mesh.get());
    m_bodies = keyframe.bodies;
    m_start = keyframe.start;
    if (keyframe.compared) {
        const WorldKeyframe::Compared& c = *keyframe.compared;
        ComparedBody body;
        body.mesh = RebuildMesh(c.mesh);
        TakeIn(*body.mesh);
        body.integrator = c.integrator;
        body.offset = c.offset;
        body.stoppedA = c.stoppedA;
        body.stoppedB = c.stoppedB;
        body.keepStoppedState = c.keepStoppedState;
        body.steppedA = c.steppedA;
        body.steppedB = c.steppedB;
        m_compared = std::move(body);
    }
    m_energyHistory.Restore(keyframe.energy);
    m_comparedHistory.Restore(keyframe.comparedEnergy);
    m_passCount = passes;
    m_dirty = true;
}

CSession::PassResult CSession::RunKeptPass() {
    // The keyframe is taken before the step, when RunPass has already applied this pass's
    // commands. Its entry count includes them, so a replay from it does not apply them twice.
    // RestoreTo steps through StepLocked and spaces its keyframes itself.
    if (!m_history->replaying && m_history->KeyframeDue(m_passCount.load())) {
        KeepKeyframe();
    }
    return StepLocked();
}

// Rebuilds the world at the target from the latest keyframe not after it. The journal must already
// reach target.entries, which MoveTo sees to. With a keyframe at pass 100, a command at pass 103
// and a target of pass 110, it runs three steps, applies the command and runs seven more.
void CSession::RestoreTo(HistoryPoint target) {
    WorldHistory& history = *m_history;
    history.keyframes.TakeAfter(target); // taken after the target: of a future now gone
    const StoredKeyframe* keyframe = history.keyframes.LatestUpTo(target);
    if (keyframe == nullptr) {
        return; // never: the history's first keyframe stays
    }
    const HistoryPoint from = keyframe->at;
    // The stretch replayed keeps keyframes closer together than a run does:
    // the next undo or timeline position near it starts from one of them.
    const std::int64_t every =
        std::max(HistorySettings::kMinEvery,
                 history.KeyframeInterval(keyframe->bytes) / WorldHistory::kDenserReplayed);
    // The entries leave the journal because the replay hands each of them to ApplyAndRecord again.
    // The resize then cuts off those that lie beyond the target.
    std::vector<JournalEntry> again = m_journal.TakeFrom(from.entries);
    again.resize(target.entries - from.entries);
    PutBack(*keyframe->world, from.passes); // `keyframe` may go from here on: kept ones are thinned
    history.replaying = true;
    std::int64_t kept = from.passes;
    const auto step = [&] {
        if (m_passCount.load() - kept >= every) {
            KeepKeyframe();
            // Moved on even if no memory was found for the keyframe, so the next try comes a full
            // interval later and not at the next step.
            kept = m_passCount.load();
        }
        StepLocked();
    };
    for (JournalEntry& entry : again) {
        // An entry's pass is the count of passes done when it was applied, so the world must reach
        // that count first. Entries of the same pass follow each other with no step between.
        while (m_passCount.load() < entry.pass) {
            step();
        }
        ApplyAndRecord(std::move(entry.command));
    }
    // Passes after the last command still have to run, as a target may lie well beyond it.
    while (m_passCount.load() < target.passes) {
        step();
    }
    history.replaying = false;
    history.keyframeFailedAt = -1;
    m_dirty = true;
}

// Splits the recorded history at the target: what lies before it stays live, what lies after it
// waits in the redo branch. Callers pass a target between the first keyframe and the end of the
// recorded history.
void CSession::MoveTo(HistoryPoint target) {
    WorldHistory& history = *m_history;
    // The first move back opens the branch at the present end. Later moves reuse it, so the end of
    // the recorded history is not lost when moving several times.
    if (!history.redo) {
        const HistoryPoint head{m_journal.Entries().size(), m_passCount.load()};
        history.redo = RedoBranch{head, {}, head.passes, {}, {}};
    }
    RedoBranch& redo = *history.redo;
    // What ran since the last move (passes, drawn frames) is dropped.
    m_journal.TakeFrom(redo.from.entries);
    history.keyframes.TakeAfter(redo.from);
    // A gesture that starts exactly at the target has not happened there yet, so it belongs to the
    // redo side.
    const auto startsFrom = [&](const Gesture& g) { return g.start >= target; };
    if (target <= redo.from) {
        std::vector<JournalEntry> back = m_journal.TakeFrom(target.entries);
        // Put in front, as these entries are older than those already waiting. Going from 5
        // entries to 3 moves entries 3 and 4 here, ahead of the former entry 5.
        redo.entries.insert(redo.entries.begin(), std::make_move_iterator(back.begin()),
                            std::make_move_iterator(back.end()));
        const auto gone =
            std::find_if(history.gestures.begin(), history.gestures.end(), startsFrom);
        redo.gestures.insert(redo.gestures.begin(), gone, history.gestures.end());
        history.gestures.erase(gone, history.gestures.end());
        std::vector<StoredKeyframe> later = history.keyframes.TakeAfter(target);
        redo.keyframes.insert(redo.keyframes.begin(), std::make_move_iterator(later.begin()),
                              std::make_move_iterator(later.end()));
    } else {
        const std::size_t count = target.entries - redo.from.entries;
        for (std::size_t e = 0; e < count; ++e) {
            // Only the record is brought back here, with its old pass number; the commands take
            // effect when RestoreTo replays them.
            m_journal.Append(redo.entries[e].pass, std::move(redo.entries[e].command));
        }
        redo.entries.erase(redo.entries.begin(), redo.entries.begin() + std::ptrdiff_t(count));
        const auto kept = std::find_if(redo.gestures.begin(), redo.gestures.end(), startsFrom);
        history.gestures.insert(history.gestures.end(), redo.gestures.begin(), kept);
        redo.gestures.erase(redo.gestures.begin(), kept);
        // A keyframe exactly at the target returns too, and RestoreTo can then start there with
        // nothing to replay.
        const auto firstLater =
            std::find_if(redo.keyframes.begin(), redo.keyframes.end(),
                         [&](const StoredKeyframe& k) { return k.at > target; });
        history.keyframes.PutBack(
            {std::make_move_iterator(redo.keyframes.begin()), std::make_move_iterator(firstLater)});
        redo.keyframes.erase(redo.keyframes.begin(), firstLater);
    }
    redo.from = target;
    if (redo.gestures.empty() && target == redo.End()) {
        history.redo.reset(); // back where the recorded history ends: nothing to bring again
    }
    // A group still open goes on as a gesture of its own.
    history.groupMarked = false;
    RestoreTo(target);
}

bool CSession::Undo() {
    const std::lock_guard lock(m_meshMutex);
    ApplyQueued();
    if (!m_history || m_history->gestures.empty()) {
        return false;
    }
    // The target is the last gesture's own start, so MoveTo hands that gesture to the redo branch
    // and the next undo finds the one before.
    MoveTo(m_history->gestures.back().start);
    return true;
}

bool CSession::Redo() {
    const std::lock_guard lock(m_meshMutex);
    ApplyQueued();
    if (!m_history || !m_history->redo) {
        return false;
    }
    const RedoBranch& redo = *m_history->redo;
    // The next gesture's start, or where the recorded history ends.
    const auto next = std::find_if(redo.gestures.begin(), redo.gestures.end(),
                                   [&](const Gesture& g) { return g.start > redo.from; });
    MoveTo(next != redo.gestures.end() ? next->start : redo.End());
    return true;
}

bool CSession::GoTo(std::int64_t passes) {
    const std::lock_guard lock(m_meshMutex);
    ApplyQueued();
    if (!m_history) {
        return false;
    }
    const WorldHistory& history = *m_history;
    const HistoryPoint base = history.keyframes.Kept().front().at;
    const HistoryPoint from = history.redo
                                  ? history.redo->from
                                  : HistoryPoint{m_journal.Entries().size(), m_passCount.load()};
    const HistoryPoint end = history.redo ? history.redo->End() : from;
    // A pass outside the recorded history goes to its nearest end and is not refused.
    passes = std::clamp(passes, base.passes, end.passes);
    // Before the commands recorded at that pass: the entries of earlier passes.
    const auto before = [passes](const JournalEntry& entry) { return entry.pass < passes; };
    const std::vector<JournalEntry>& live = m_journal.Entries();
    // The search stops at from.entries, since entries recorded after the last move are dropped by
    // MoveTo. It relies on entries lying in order of pass: with passes 0, 4, 4 and 9, going to
    // pass 4 gives one entry.
    std::size_t entries = static_cast<std::size_t>(
        std::partition_point(live.begin(), live.begin() + std::ptrdiff_t(from.entries), before) -
        live.begin());
    // Only when all live entries are earlier than the pass can the count run on into the waiting
    // ones.
    if (entries == from.entries && history.redo) {
        const std::vector<JournalEntry>& later = history.redo->entries;
        entries += static_cast<std::size_t>(
            std::partition_point(later.begin(), later.end(), before) - later.begin());
    }
    // The first keyframe may already hold commands of its own pass, which the search leaves out.
    // The count is raised to the keyframe's, or no keyframe would lie at or before the target.
    MoveTo({std::max(entries, base.entries), passes});
    return true;
}

void CSession::BeginGesture() {
    const std::lock_guard lock(m_meshMutex);
    ApplyQueued(); // what came before belongs to no group
    // Groups nest, and only the outermost one clears the mark. An inner begin leaves it as it is,
    // so the whole nest counts as one group.
    if (m_history && m_history->openGroups++ == 0) {
        m_history->groupMarked = false;
    }
}

void CSession::EndGesture() {
    const std::lock_guard lock(m_meshMutex);
    ApplyQueued(); // the group's commands are applied within it
    // A group begun before the history was enabled was not counted, so its end must not take the
    // count below zero.
    if (m_history && m_history->openGroups > 0) {
        --m_history->openGroups;
    }
}

CSession::HistoryInfo CSession::History() const {
    const std::lock_guard lock(m_meshMutex);
    HistoryInfo info;
    if (!m_history) {
        return info;
    }
    const WorldHistory& history = *m_history;
    info.enabled = true;
    info.canUndo = !history.gestures.empty();
    info.canRedo = history.redo.has_value();
    for (const Gesture& gesture : history.gestures) {
        info.marks.push_back(gesture.time);
        info.markPasses.push_back(gesture.start.passes);
    }
    if (history.redo) {
        // Waiting gestures follow the live ones, which keeps both lists in order of start and
        // index for index in step.
        for (const Gesture& gesture : history.redo->gestures) {
            info.marks.push_back(gesture.time);
            info.markPasses.push_back(gesture.start.passes);
        }
    }
    info.startPasses = history.keyframes.Kept().front().at.passes;
    info.passes = m_passCount.load();
    info.endPasses = history.redo ? history.redo->endPasses : info.passes;
    info.time = m_simulationTime;
    info.keyframes = history.keyframes.Kept().size();
    info.keyframeBytes = history.keyframes.Bytes();
    return info;
}

// Copies the live history into a lesson that starts at the first keyframe. Gestures and entries
// waiting for redo are left out, and so are commands still queued, as ApplyQueued is not called.
std::optional<Lesson> CSession::TakeLesson(float nodeSize, std::string& error,
                                           FileReason* why) const {
    const std::lock_guard lock(m_meshMutex);
    if (!m_history) {
        error = "the world keeps no history";
        if (why != nullptr) {
            *why = FileReason(ReasonCode::NoHistory);
        }
        return std::nullopt;
    }
    const WorldHistory& history = *m_history;
    const StoredKeyframe& base = history.keyframes.Kept().front();
    const WorldKeyframe& world = *base.world;
    if (!world.mesh || world.compared || world.hands.Holding()) {
        error = "the history began without a body, with a held pull or during a comparison";
        if (why != nullptr) {
            *why = FileReason(ReasonCode::HistoryStartUnfit);
        }
        return std::nullopt;
    }
    Lesson lesson;
    lesson.startMesh = world.mesh->snapshot;
    StateSettings& start = lesson.start;
    start.parameters = world.parameters;
    start.integrator = std::string(IntegratorName(world.parameters.integrator));
    start.floorHeight = world.floorHeight;
    start.time = world.time;
    start.textureFile = world.start ? world.start->textureFile : std::string();
    start.bodies = world.bodies;
    start.nodeSize = nodeSize;
    lesson.passesWithFloor = world.passesWithFloor;
    const std::vector<JournalEntry>& entries = m_journal.Entries();
    for (std::size_t e = base.at.entries; e < entries.size(); ++e) {
        // Passes are counted from the lesson's start: with the first keyframe at pass 100, a
        // command at pass 130 is stored at 30. Gestures and keyframes below are shifted the same
        // way.
        lesson.entries.push_back({entries[e].pass - base.at.passes, entries[e].command});
    }
    lesson.passes = m_passCount.load() - base.at.passes;
    for (const Gesture& g : history.gestures) {
        lesson.gestures.push_back(
            {{g.start.entries - base.at.entries, g.start.passes - base.at.passes}, g.time});
    }
    for (const StoredKeyframe& k : history.keyframes.Kept()) {
        lesson.keyframes.push_back({k.at.passes - base.at.passes, k.world->time});
    }
    return lesson;
}
