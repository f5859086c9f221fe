// CSession: the command entry, the journal (with the gestures its commands
// begin, for the history) and what each command does.

#include "meshfile/MeshError.h"
#include "meshfile/state/StateFile.h"
#include "network/LatticeFromParameters.h"
#include "network/cut/Cut.h"
#include "session/Session.h"
#include "session/bodies/BodySource.h"
#include "session/bodies/SceneFile.h"

#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>

// Queues the command with the address of a local outcome, then waits for the mesh mutex and drains
// the queue itself. The local stays valid because this call does not return before the command has
// been applied: either here, or by another holder of the mutex, who finishes the batch before
// letting go. Callers therefore get their result synchronously.
CommandOutcome CSession::Submit(WorldCommand command) {
    CommandOutcome outcome;
    m_queue.Push(std::move(command), &outcome);
    // lock() is served before the worker's next pass: the command takes
    // effect at the boundary after the pass in progress.
    const std::lock_guard lock(m_meshMutex);
    ApplyQueued(); // ours among them, unless a pass start applied it already
    return outcome;
}

// Returns a copy taken under the mesh mutex, since commands are appended while that mutex is held.
std::vector<JournalEntry> CSession::Journal() const {
    const std::lock_guard lock(m_meshMutex);
    return m_journal.Entries();
}

// Expects the caller to hold m_meshMutex, as Submit and AimPull do. The loop ends only when
// TakeAll returns an empty batch, so commands queued in the meantime are not left behind.
void CSession::ApplyQueued() {
    // Taken in batches: a command submitted while these are applied waits for the next round.
    for (std::vector<CCommandQueue::Pending> batch = m_queue.TakeAll(); !batch.empty();
         batch = m_queue.TakeAll()) {
        for (CCommandQueue::Pending& pending : batch) {
            const CommandOutcome outcome = ApplyAndRecord(std::move(pending.command));
            // A command may be queued without anyone waiting for its result; its outcome is then
            // dropped.
            if (pending.outcome != nullptr) {
                *pending.outcome = outcome;
            }
        }
    }
}

namespace {

// The commands that belong to no gesture of their own: a pull's aims and its
// letting go are the pull's, a drawn frame and a pass's floor are nobody's.
bool StartsGesture(const WorldCommand& command) {
    return !std::holds_alternative<command::AimPull>(command) &&
           !std::holds_alternative<command::EndPull>(command) &&
           !std::holds_alternative<command::ClearVisitedFlags>(command) &&
           !std::holds_alternative<command::PassFloorMode>(command);
}

} // namespace

// The one path by which a command takes effect: apply, mark the gesture, strip what cannot be
// replayed, append to the journal. A refused command is journaled too, so the entries show what
// was submitted and not only what succeeded.
CommandOutcome CSession::ApplyAndRecord(WorldCommand command) {
    // Taken before Apply, so that a gesture points at the state just before it. With 7 entries in
    // the journal the point says 7, which is also the index this command's own entry will get.
    const HistoryPoint at{m_journal.Entries().size(), m_passCount.load()};
    const float timeBefore = m_simulationTime;
    CommandOutcome outcome = Apply(command);
    if (m_history) {
        MarkGesture(command, outcome, at, timeBefore);
    }
    // Has to follow Apply, which still needs the prebuilt body, and has to precede Append, which
    // moves the command away.
    KeepForReplay(command);
    m_journal.Append(at.passes, std::move(command));
    return outcome;
}

// Records where an undoable gesture begins, with the time that was showing before it. Refused
// commands, replayed ones and those that belong to no gesture leave no mark. Inside an open group
// only the first command that qualifies makes one: if the first of three is refused, the second
// marks the group and the third adds nothing.
void CSession::MarkGesture(const WorldCommand& command, const CommandOutcome& outcome,
                           HistoryPoint at, float timeBefore) {
    WorldHistory& history = *m_history;
    if (history.replaying || !outcome.done || !StartsGesture(command) ||
        (history.openGroups > 0 && history.groupMarked)) {
        return;
    }
    // Outside a group this stays false, so each single command gets its own mark.
    history.groupMarked = history.openGroups > 0;
    // Acting after an undo starts a new branch: what was taken back goes.
    history.redo.reset();
    history.gestures.push_back({at, timeBefore});
}

namespace {

// An import's cancel flag lives with the window's dialog: a replay never cancels.
void DropCancel(SharedPayload<BodyRequest>& request) {
    // The request is copied, changed and put back as a new payload, not edited through the old
    // one. Without a cancel flag nothing is copied.
    if (request->import.cancel != nullptr) {
        BodyRequest copy = *request;
        copy.import.cancel = nullptr;
        request = std::move(copy);
    }
}

// Only the two sources that carry import settings are looked at; any other kind of source passes
// through unchanged.
void DropCancel(SharedPayload<command::BodySource>& source) {
    if (const auto* sourced = std::get_if<command::SourcedBody>(&*source);
        sourced != nullptr && sourced->import.cancel != nullptr) {
        command::SourcedBody copy = *sourced;
        copy.import.cancel = nullptr;
        source = command::BodySource{std::move(copy)};
    } else if (const auto* scene = std::get_if<command::SceneFileBody>(&*source);
               scene != nullptr && scene->import.cancel != nullptr) {
        command::SceneFileBody copy = *scene;
        copy.import.cancel = nullptr;
        source = command::BodySource{std::move(copy)};
    }
}

} // namespace

// Turns an applied command into one that can be run again later. Prebuilt bodies are dropped, so
// that a replay builds from the recorded source. Only the command is altered, never the session.
void CSession::KeepForReplay(WorldCommand& command) const {
    if (auto* add = std::get_if<command::AddBody>(&command)) {
        add->prebuilt.reset();
        DropCancel(add->request);
    } else if (auto* replace = std::get_if<command::ReplaceBody>(&command)) {
        replace->prebuilt.reset();
        DropCancel(replace->source);
        // This relies on Apply having run already: m_mesh is now the mesh the maker produced, or
        // the empty one put in its place when memory ran out. If the maker returned no mesh, an
        // empty snapshot is kept.
        if (std::holds_alternative<command::BuiltBody>(*replace->source)) {
            // A maker is called once: what it made is kept as the snapshot a replay builds.
            auto made = std::make_shared<const MeshSnapshot>(m_mesh ? TakeSnapshot(*m_mesh)
                                                                    : MeshSnapshot{});
            replace->source = command::BodySource{command::SnapshotBody{std::move(made), {}, {}}};
        }
    } else if (auto* load = std::get_if<command::LoadState>(&command)) {
        load->prebuilt.reset();
    }
}

namespace {

// Joins several lambdas into one visitor, and std::visit picks the one that takes the held type. A
// variant alternative that no lambda accepts fails to compile, so a new command type cannot be
// forgotten here.
template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Valid nodes run from 0 to m_nodeCount - 1: with 10 nodes, 0 and 9 pass while -1 and 10 are
// refused. No mesh means no valid node.
bool HasNode(const CMesh* mesh, std::int32_t node) {
    return mesh != nullptr && node >= 0 && node < mesh->m_nodeCount;
}

std::vector<ScreenPoint> ToScreen(const std::vector<std::array<double, 2>>& points) {
    std::vector<ScreenPoint> screen;
    screen.reserve(points.size());
    for (const auto& [x, y] : points) {
        screen.push_back(ScreenPoint{x, y});
    }
    return screen;
}

} // namespace

// Carries out one command; the caller holds the mesh mutex. The command is taken as const, so it
// is still whole when it is journaled. The raw mesh pointer is read once at the top and goes stale
// as soon as a handler replaces the body, so handlers that do so must not use it afterwards.
CommandOutcome CSession::Apply(const WorldCommand& command) {
    CMesh* const mesh = m_mesh.get();
    // The plain result: a success flag, with no links removed, no error, not cancelled. Commands
    // with more to report build their outcome themselves.
    const auto done = [](bool ok) { return CommandOutcome{ok, 0, {}, false, {}}; };
    return std::visit(
        Overloaded{
            [&](const command::SetParameters& c) {
                // Overwrites the whole set, including an integrator or tear strain set by an
                // earlier command.
                m_parameters = *c.parameters;
                return done(true);
            },
            [&](const command::SetIntegrator& c) {
                m_parameters.integrator = c.integrator;
                return done(true);
            },
            [&](const command::SetTearStrain& c) {
                m_parameters.tearStrain = c.tearStrain;
                return done(true);
            },
            [&](const command::SetTime& c) {
                m_simulationTime = c.time;
                return done(true);
            },
            [&](const command::SetFloor& c) {
                m_floorHeight = c.height;
                return done(true);
            },
            [&](const command::SetBodyConstants& c) {
                if (mesh == nullptr) {
                    return done(false);
                }
                // A compared copy is the same body: it takes the same constants.
                for (CMesh* body : {mesh, ComparedMesh()}) {
                    if (body == nullptr) {
                        continue;
                    }
                    // Tests whether the values were given, not whether they are nonzero. With all
                    // four present the body is set in one go; otherwise the optional values are
                    // handed on as they are, absent ones included.
                    if (c.nodeMass && c.springConstant && c.damping && c.preTension) {
                        body->SetParameters(*c.nodeMass, *c.springConstant, *c.damping,
                                            *c.preTension);
                    } else {
                        body->ChangeParameters(c.nodeMass, c.springConstant, c.damping,
                                               c.preTension);
                    }
                }
                return done(true);
            },
            [&](const command::SetNodeForce& c) {
                if (!HasNode(mesh, c.node)) {
                    return done(false);
                }
                mesh->Nodes()[c.node].m_externalForce.Set(c.force[0], c.force[1], c.force[2]);
                return done(true);
            },
            [&](const command::ClearForces&) {
                if (mesh == nullptr) {
                    return done(false);
                }
                CNode* nodes = mesh->Nodes();
                for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
                    nodes[n].m_externalForce.Set(0.0f, 0.0f, 0.0f);
                }
                return done(true);
            },
            [&](const command::SetNodeFixed& c) {
                if (!HasNode(mesh, c.node)) {
                    return done(false);
                }
                mesh->Nodes()[c.node].m_fixed = c.fixed;
                return done(true);
            },
            [&](const command::TogglePin& c) {
                return done(mesh != nullptr && CMeshHands::TogglePin(*mesh, c.node));
            },
            [&](const command::StartPull& c) {
                return done(mesh != nullptr && m_hands.StartPull(*mesh, c.node, c.radius));
            },
            [&](const command::AimPull& c) {
                // The hand is asked about the current mesh, so a pull that no longer belongs to it
                // is ended here and not aimed. A null mesh is passed on as well.
                if (!m_hands.PulledNode(mesh)) {
                    m_hands.EndPull(mesh); // the mesh was replaced under the hand
                    return done(false);
                }
                // Without a target the pull is applied again as it was last aimed.
                if (c.target) {
                    m_hands.AimPull(*mesh, *c.target);
                } else {
                    m_hands.ApplyPull(*mesh);
                }
                return done(true);
            },
            [&](const command::EndPull&) { return done(m_hands.EndPull(mesh)); },
            [&](const command::CutStroke& c) {
                // The stroke was drawn against one screen position per node, so the counts must
                // agree: 380 positions for a mesh of 400 nodes are refused. The null test comes
                // first because the count is read from the mesh.
                if (mesh == nullptr ||
                    static_cast<std::size_t>(mesh->m_nodeCount) != c.onScreen->size()) {
                    return done(
                        false); // the positions are of another mesh (replaced under the stroke)
                }
                const std::int64_t removed =
                    CutByStroke(*mesh, ToScreen(*c.onScreen), ToScreen(*c.stroke));
                if (removed > 0) {
                    m_dirty = true;
                }
                // A stroke that crosses nothing still counts as done, with 0 removed; only the
                // dirty flag depends on something having been cut.
                return CommandOutcome{true, removed, {}, false, {}};
            },
            [&](const command::CutPlaneThrough& c) {
                if (mesh == nullptr) {
                    return done(false);
                }
                CutPlane plane;
                for (int axis = 0; axis < 3; ++axis) {
                    plane.point[axis] = (*c.point)[axis];
                    plane.normal[axis] = (*c.normal)[axis];
                }
                std::int64_t removed = 0;
                // Without a comparison the body is simply cut. During one, each of the two bodies
                // is cut only if its own flag is set, and the counts are added: 12 from the first
                // and 9 from the second report 21.
                if (!m_compared || m_compared->steppedA) {
                    removed += CutByPlane(*mesh, plane);
                }
                if (m_compared && m_compared->steppedB) {
                    removed += CutByPlane(*m_compared->mesh, plane);
                }
                if (removed > 0) {
                    m_dirty = true;
                }
                return CommandOutcome{true, removed, {}, false, {}};
            },
            [&](const command::RotateBody& c) {
                if (mesh == nullptr) {
                    return done(false);
                }
                mesh->Rotate(c.ax, c.ay, c.az);
                return done(true);
            },
            [&](const command::ReplaceBody& c) {
                m_floorHeight = kDefaultFloorHeight; // a new body falls onto the floor
                const bool made =
                    ReplaceBodyLocked([&] { return BuildBody(*c.source, c.prebuilt.get()); });
                // An empty name is passed, not nullopt, so the new body does not inherit the
                // texture name of the old start. This runs after a failed build too, so the old
                // body's start does not outlive it.
                KeepStartLocked(std::string());
                return done(made);
            },
            [&](const command::KeepStart& c) {
                KeepStartLocked(*c.textureFile);
                // Keeping a start can fail quietly, for want of a mesh or of memory, or because
                // copies are turned off; the outcome tells whether one is there now.
                return done(m_start != nullptr);
            },
            [&](const command::ResetBody&) { return done(ResetLocked()); },
            [&](const command::AddBody& c) { return AddBodyLocked(*c.request, c.prebuilt.get()); },
            [&](const command::SetBodies& c) {
                m_bodies = c.bodies;
                return done(true);
            },
            [&](const command::LoadState& c) {
                const command::LoadedWorld& world = *c.world;
                // Nothing of the loaded world is taken over until its body exists. If memory runs
                // out, the parameters and the floor stay as they were.
                const bool made =
                    ReplaceBodyLocked([&] { return BuildBody(world.body, c.prebuilt.get()); });
                if (!made) {
                    KeepStartLocked(std::string());
                    return done(false);
                }
                // These assignments must come after ReplaceBodyLocked, which sets the time to zero
                // and clears the body table, and before KeepStartLocked, which copies both. A
                // state saved at time 12.5 thus resets to 12.5 and not to 0.
                m_parameters = world.parameters;
                m_simulationTime = world.time;
                m_floorHeight = world.floorHeight; // a loaded state brings its own floor
                m_bodies = world.bodies;
                // A loaded state is the body's new start, at its own time.
                const auto* snapshot = std::get_if<command::SnapshotBody>(&world.body);
                KeepStartLocked(snapshot != nullptr ? snapshot->textureFile : std::string());
                return done(true);
            },
            [&](const command::StartComparison& c) { return done(StartComparisonLocked(c)); },
            [&](const command::EndComparison&) {
                EndComparisonLocked();
                return done(true);
            },
            [&](const command::SetComparedIntegrator& c) {
                if (!m_compared) {
                    return done(false);
                }
                m_compared->integrator = c.second;
                return done(true);
            },
            [&](const command::PassFloorMode& c) {
                m_journalFloor = c.withFloor ? PassFloor::World : PassFloor::None;
                return done(true);
            },
            [&](const command::ClearVisitedFlags&) {
                if (mesh == nullptr) {
                    return done(false);
                }
                for (CMesh* body : {mesh, ComparedMesh()}) {
                    // A missing compared body leaves nodes null, and the loop condition tests that
                    // before it reads the node count.
                    CNode* nodes = body != nullptr ? body->Nodes() : nullptr;
                    for (std::int32_t n = 0; nodes != nullptr && n < body->m_nodeCount; ++n) {
                        nodes[n].m_visited = false;
                    }
                }
                return done(true);
            },
        },
        command);
}

// Takes the prebuilt mesh if there is one still to take, and otherwise builds from the source, as
// a replay does once the journal has dropped the prebuilt body. The result can be null, so callers
// must test it.
std::unique_ptr<CMesh> CSession::BuildBody(const command::BodySource& source,
                                           CPrebuiltBody* prebuilt) {
    if (std::optional<MadeBody> built = prebuilt != nullptr ? prebuilt->Take() : std::nullopt) {
        return std::move(built->mesh);
    }
    return std::visit(
        Overloaded{
            [](const command::LatticeBody& s) { return NewLatticeFrom(s.parameters); },
            [](const command::MeshFileBody& s) { return ReadMeshFile(s.path, s.parameters); },
            [](const command::SnapshotBody& s) {
                std::unique_ptr<CMesh> mesh = BuildMesh(*s.mesh);
                if (!s.textureFile.empty()) {
                    LoadStateTexture(*mesh, s.textureFile, s.stateFile);
                }
                return mesh;
            },
            [](const command::SourcedBody& s) {
                return MakeBody(s.source, s.parameters, s.import).mesh;
            },
            [](const command::SceneFileBody& s) {
                // Only a mesh can be returned from here, so a scene that cannot be read becomes a
                // null mesh and its error text is not passed on.
                const ReadScene read = ReadSceneFile(s.path);
                return read.error.empty()
                           ? BuildSceneWorld(read.scene, s.path, s.defaults, s.import).mesh
                           : std::unique_ptr<CMesh>();
            },
            [](const command::BuiltBody& s) {
                // Calling an empty std::function would throw, so an absent maker gives no mesh
                // instead.
                return s.make ? s.make() : std::unique_ptr<CMesh>();
            },
        },
        source);
}

// Offers the old mesh to the keeper, if one is set, and otherwise destroys it here. In both cases
// m_mesh is null afterwards.
void CSession::RetireMesh() {
    if (m_meshKeeper && m_mesh) {
        m_meshKeeper(std::move(m_mesh));
    }
    m_mesh.reset();
}

// Swaps in whatever make returns and resets what belonged to the old body: pull, body table, time
// and curve. The old mesh is given up before the new one is built, so there is no way back to it.
// False means that memory ran out; a maker that returns null still counts as made. Callers with
// their own time or bodies must set them afterwards.
bool CSession::ReplaceBodyLocked(const std::function<std::unique_ptr<CMesh>()>& make) {
    bool made = true;
    // A pull ends with its mesh; the new mesh may even reuse the old one's address.
    m_hands.EndPull(nullptr);
    m_bodies = {}; // a new mesh is one body until told otherwise
    RetireMesh();  // the old mesh and its picture go first
    try {
        m_mesh = make();
        if (m_mesh) {
            TakeIn(*m_mesh);
        }
    } catch (const std::bad_alloc&) {
        made = false;
        // Also replaces a mesh that was built but ran out of memory in TakeIn, so no half-prepared
        // body stays in the session.
        m_mesh = EmptyMesh(m_parameters.nodeMass);
    }
    m_simulationTime = 0.0f;
    if (made && m_mesh && m_mesh->m_error == Ok) {
        m_dirty = true; // a mesh the reader gave up on has nothing new to show
    }
    // Must wait until m_mesh holds the new body, which the comparison copies.
    if (m_compared) {
        RecopyComparedBody();
    }
    StartNewCurve();
    return made;
}

// Remembers the current body, time and body table as the state to reset to. Passing nullopt keeps
// the texture name of the previous start, while a given name replaces it, even an empty one: after
// a start with "a.png", nullopt keeps "a.png" and an empty string clears it.
void CSession::KeepStartLocked(std::optional<std::string> textureFile) {
    // Worked out first, because the old name lives in m_start, which is dropped or replaced below.
    std::string name =
        textureFile ? std::move(*textureFile) : (m_start ? m_start->textureFile : std::string());
    if (!m_mesh || m_startCopy == StartCopy::None) {
        m_start.reset();
        return;
    }
    try {
        m_start = std::make_shared<const StartState>(
            StartState{TakeSnapshot(*m_mesh), std::move(name), m_simulationTime, m_bodies});
    } catch (const std::bad_alloc&) {
        // Dropping the old start matters here: it would otherwise bring back an earlier body on
        // reset.
        m_start.reset(); // no memory for a copy: this body cannot be reset
    }
}

// Rebuilds the body from the kept start through the same path as any replacement. That path leaves
// m_start alone, so the lambda can read it while the mesh is swapped, and the same start serves
// for further resets.
bool CSession::ResetLocked() {
    if (!m_start) {
        return false;
    }
    const bool made = ReplaceBodyLocked([this] {
        std::unique_ptr<CMesh> mesh = BuildMesh(m_start->mesh);
        if (!m_start->textureFile.empty()) {
            LoadStateTexture(*mesh, m_start->textureFile, "");
        }
        return mesh;
    });
    // ReplaceBodyLocked has just zeroed the time and cleared the table, so both are restored only
    // now.
    m_simulationTime = made ? m_start->time : 0.0f;
    if (made) {
        m_bodies = m_start->bodies;
    }
    return made;
}

// Builds the joined mesh while the current one is still in place, since AddToWorld works from it.
// Only when the new mesh is complete is the old one retired, so a failed or cancelled import
// leaves the session with the mesh it had. Unlike a replacement, this does not set the time back
// to zero.
CommandOutcome CSession::AddBodyLocked(const BodyRequest& request, CPrebuiltBody* prebuilt) {
    CommandOutcome outcome{false, 0, {}, false, {}};
    AddedBody added;
    try {
        std::optional<MadeBody> made = prebuilt != nullptr ? prebuilt->Take() : std::nullopt;
        added = made ? AddToWorld(m_mesh.get(), m_bodies, request, std::move(*made))
                     : AddToWorld(m_mesh.get(), m_bodies, request);
        if (added.mesh) {
            // Inside the try block, so that running out of memory here is reported before the old
            // mesh is given up.
            TakeIn(*added.mesh);
        }
    } catch (const std::bad_alloc&) {
        outcome.error = "there is not enough memory for the body";
        outcome.why = FileReason(ReasonCode::OutOfMemory);
        return outcome;
    }
    if (!added.mesh) {
        outcome.error = std::move(added.error);
        outcome.why = std::move(added.why);
        outcome.cancelled = added.cancelled;
        return outcome;
    }
    // The pull refers to the mesh that is about to go, so it ends before the swap.
    m_hands.EndPull(nullptr);
    RetireMesh();
    m_mesh = std::move(added.mesh);
    m_dirty = true;
    if (m_compared) {
        RecopyComparedBody();
    }
    StartNewCurve();
    // The joined world becomes the new start at the current time, and nullopt carries the texture
    // name over. A body added at time 3 means a later reset returns to time 3 with that body
    // present.
    KeepStartLocked(std::nullopt);
    outcome.done = true;
    return outcome;
}

// The shorthands.

bool CSession::ReplaceMesh(std::function<std::unique_ptr<CMesh>()> make) {
    return Submit(command::ReplaceBody{command::BuiltBody{std::move(make)}}).done;
}

void CSession::TakeMesh(std::unique_ptr<CMesh> mesh) {
    // No source to build it from: the journal keeps its snapshot.
    auto held = std::make_shared<std::unique_ptr<CMesh>>(std::move(mesh));
    ReplaceMesh([held] { return std::move(*held); });
}

bool CSession::TakeMesh(command::BodySource source, std::unique_ptr<CMesh> mesh) {
    // The prebuilt mesh is used now, and the source is what the journal keeps for building it
    // again.
    return Submit(command::ReplaceBody{std::move(source), command::Prebuild(std::move(mesh))}).done;
}

void CSession::SetBodies(BodyTable bodies) {
    Submit(command::SetBodies{std::move(bodies)});
}

// With a body already made, only the joining is done under the mesh mutex; without one, the null
// prebuilt makes AddToWorld build it there.
CSession::AddResult CSession::AddBody(const BodyRequest& request, std::optional<MadeBody> made) {
    CommandOutcome outcome =
        Submit(command::AddBody{request, made ? command::Prebuild(std::move(*made)) : nullptr});
    return AddResult{std::move(outcome.error), outcome.cancelled, std::move(outcome.why)};
}

// Reads and builds the scene before submitting anything, so the long work is not done while this
// call holds the mesh mutex, and a read error, a cancel or a lack of memory up to that point
// leaves the session as it was. The finished mesh then goes in as a LoadState command.
CSession::AddResult CSession::OpenScene(const std::string& path, const ImportSettings& import) {
    AddResult result;
    const ReadScene read = ReadSceneFile(path);
    if (!read.error.empty()) {
        result.error = read.error;
        result.why = read.why;
        return result;
    }
    // Taken once and used both for this build and in the recorded source, so a replay starts from
    // the same defaults even if the parameters have changed since.
    const SimulationParameters defaults = CurrentParameters();
    SceneWorld world;
    try {
        world = BuildSceneWorld(read.scene, path, defaults, import);
    } catch (const std::bad_alloc&) {
        result.error = path + ": there is not enough memory for the scene";
        result.why = FileReason(ReasonCode::OutOfMemory).OfFile(path);
        return result;
    }
    if (!world.error.empty()) {
        result.error = std::move(world.error);
        result.why = std::move(world.why);
        result.cancelled = world.cancelled;
        return result;
    }
    // Built already; a replay builds it again from the scene file.
    ImportSettings kept = import;
    // Has to be cleared here, because KeepForReplay drops only the prebuilt body of a LoadState
    // and does not look into its source.
    kept.cancel = nullptr;
    command::LoadedWorld loaded{command::SceneFileBody{path, defaults, kept}, world.parameters,
                                0.0f, world.floorHeight, world.bodies};
    const CommandOutcome outcome =
        Submit(command::LoadState{std::move(loaded), command::Prebuild(std::move(world.mesh))});
    // LoadState is refused only when ReplaceBodyLocked ran out of memory, hence the fixed message.
    if (!outcome.done) {
        result.error = path + ": there is not enough memory for the scene";
        result.why = FileReason(ReasonCode::OutOfMemory).OfFile(path);
    }
    return result;
}

// With nullopt the texture name of the previous start is kept.
void CSession::KeepStart(std::optional<std::string> textureFile) {
    Submit(command::KeepStart{std::move(textureFile)});
}

bool CSession::ResetToStart() {
    return Submit(command::ResetBody{}).done;
}

bool CSession::StartComparison(Integrator second, std::optional<fem::MaterialKind> material) {
    return Submit(command::StartComparison{second, false, material}).done;
}

void CSession::EndComparison() {
    Submit(command::EndComparison{});
}

void CSession::SetComparedIntegrator(Integrator second) {
    Submit(command::SetComparedIntegrator{second});
}

bool CSession::StartPull(int node, float radius) {
    return Submit(command::StartPull{node, radius}).done;
}

// Does not go through Submit, because the target depends on where the pulled node is at the moment
// of applying. The mutex is held from reading the position to applying the aim, so no pass can
// move the node in between. The callback runs under that lock too.
bool CSession::AimPull(const std::function<std::optional<Point3>(const Point3& position)>& aim) {
    const std::lock_guard lock(m_meshMutex);
    ApplyQueued(); // what came before is applied first
    command::AimPull aimed;
    // With no pulled node the callback is not called and the target stays empty; Apply then ends
    // the pull and reports false.
    if (const std::optional<int> node = m_hands.PulledNode(m_mesh.get())) {
        const CVectorView& p = m_mesh->Nodes()[*node].m_position;
        aimed.target = aim(Point3{p[0], p[1], p[2]});
    }
    // The journal receives the computed target and not the callback, so a replay can repeat the
    // aim without the caller.
    return ApplyAndRecord(aimed).done;
}

bool CSession::EndPull() {
    return Submit(command::EndPull{}).done;
}

bool CSession::TogglePin(int node) {
    return Submit(command::TogglePin{node}).done;
}

void CSession::ClearForces() {
    Submit(command::ClearForces{});
}
