#pragma once

#include "meshfile/state/MeshSnapshot.h"
#include "network/BodyTable.h"
#include "network/Mesh.h"
#include "network/SimulationParameters.h"
#include "network/integrate/StepRequest.h"
#include "session/MeshHands.h"
#include "session/MeshMutex.h"
#include "session/bodies/World.h"
#include "session/commands/CommandJournal.h"
#include "session/commands/CommandQueue.h"
#include "session/commands/WorldCommand.h"
#include "session/frame/Frame.h"
#include "session/history/LessonFile.h"
#include "session/history/WorldHistory.h"
#include "session/worker/EnergyHistory.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The simulated state one window or one runner works on: the mesh, its
// parameter set, the floor, the simulation time and the dirty flag of its
// picture, with the lock that guards them, the energy curve and the user's
// hands on the mesh.
//
// Changes: every change of the world is a command (session/commands/
// WorldCommand.h) given to Submit, which applies it under the lock at a pass
// boundary and records it in the journal with the pass count. Reads go
// through the read calls below, each taking the lock itself.
//
// Threads: the mesh, the parameters, the floor, the time and the hands are
// touched only while MeshMutex() is held; RunPass, Submit and the reads take
// it themselves. Whoever replaces the mesh has stopped any worker first: a
// body is built on the submitting thread (a bitmap reaches the graphics
// seam). The dirty flag and the pass count are atomic.
class CSession {
public:
    // What one pass reports.
    struct PassResult {
        float timeIncrement = 0.0f;   // simulated seconds the pass added
        bool stable = true;           // false: a node's position or velocity is no longer finite
        std::int64_t springsTorn = 0; // springs the pass's tearing removed
    };

    // Whether each new body is copied for ResetToStart. A runner that never
    // resets goes without, saving a copy of the body's state.
    enum class StartCopy { Kept, None };

    explicit CSession(StartCopy startCopy = StartCopy::Kept);
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;
    ~CSession();

    // Taken by the drawing while it reads the mesh; nothing else outside the session takes it.
    CMeshMutex& MeshMutex() const { return m_meshMutex; }
    // The current mesh; null only when none could be created. Caller holds
    // the lock, or is the only thread (the runner).
    CMesh* Mesh() { return m_mesh.get(); }
    const CMesh* Mesh() const { return m_mesh.get(); }
    // The parameter set and the simulated time (seconds, the single-precision
    // sum of the increments) while the caller holds the lock or is alone;
    // others read them with CurrentParameters and Time.
    const SimulationParameters& Parameters() const { return m_parameters; }
    // The floor every pass keeps nodes above (model units along y; none: no
    // floor) while the caller holds the lock or is alone. A new mesh brings
    // kDefaultFloorHeight, a loaded state its own (command::SetFloor).
    static constexpr float kDefaultFloorHeight = -2.0f;
    std::optional<float> FloorHeight() const { return m_floorHeight; }
    float SimulationTime() const { return m_simulationTime; }

    // Applies `command` at the next pass boundary: queued behind the pass in
    // progress, if any, and every command submitted before it, then applied
    // under the lock and recorded in the journal. Returns once it has been
    // applied, with its outcome. Any thread but one holding the lock (a body
    // maker, an aim): it would wait for itself. The worker's passes let a
    // waiting submitter go first.
    CommandOutcome Submit(WorldCommand command);
    // The journal so far, a copy taken under the lock.
    std::vector<JournalEntry> Journal() const;

    // The reads of the world, each under the lock.
    float Time() const;
    SimulationParameters CurrentParameters() const;
    // What the window tells of the body.
    struct BodyInfo {
        std::int32_t nodeCount = 0;
        bool isLattice = false;
        std::array<std::int32_t, 3> latticeSize{}; // nodes along x, y, z on a lattice
        int error = 0;                             // the reader's code; Ok (0) when read whole
        long errorLine = 0;
        std::string errorMessage;
        // The masses and spring constants are the body's own (an imported
        // body, a scene's world): the parameter dialog changes only those
        // the user changed. A lattice and a mesh-definition file take the set's.
        bool keepsConstants = false;
    };
    // None when the session holds no mesh.
    std::optional<BodyInfo> Body() const;
    // The body, parameters and time as one state, for a state file.
    struct WorldState {
        MeshSnapshot mesh; // empty without a mesh
        SimulationParameters parameters;
        float time = 0.0f;
        std::optional<float> floorHeight;
        BodyTable bodies;
    };
    WorldState TakeWorldState() const;
    // The largest stable increment (s, infinity: any) of each body still
    // running, with its integrator: the body (A), then a compared copy (B).
    struct BodyStability {
        Integrator integrator = Integrator::Explicit;
        double stableIncrement = 0.0;
    };
    std::vector<BodyStability> StableIncrements() const;
    // The same for the body with another integrator and drag; infinity without nodes.
    double StableIncrement(Integrator integrator, float drag) const;
    // The picture must be rebuilt before the next drawn frame.
    std::atomic<bool>& Dirty() { return m_dirty; }
    const std::atomic<bool>& Dirty() const { return m_dirty; }
    const CEnergyHistory& EnergyHistory() const { return m_energyHistory; }
    // The energy curve of the compared copy (empty while nothing is compared).
    const CEnergyHistory& ComparedEnergyHistory() const { return m_comparedHistory; }
    // Passes run since the session was made.
    std::int64_t PassCount() const { return m_passCount.load(); }
    // The bodies that make up the mesh (session/bodies/); empty while the
    // mesh is one body. Caller holds the lock.
    const BodyTable& Bodies() const { return m_bodies; }
    // Says which bodies the current mesh is made of (a loaded state's
    // table): submits command::SetBodies.
    void SetBodies(BodyTable bodies);

    // Submits command::AddBody (session/bodies/World.h: made, placed, fixed,
    // appended after the others' nodes); the time goes on, the picture is
    // marked, a held pull is let go, a comparison starts afresh and the world
    // with the body is the new start. Whoever calls it has stopped any
    // worker. Empty on success, else why nothing was added (the world stays
    // as it was).
    struct AddResult {
        std::string error;
        bool cancelled = false; // an import was cancelled
        FileReason why;         // `error` for the window's language
    };
    // `made`: the request's body made already (MakeBody, off the lock), to
    // be placed and appended; the journal keeps the request, from which a
    // replay makes it again.
    AddResult AddBody(const BodyRequest& request, std::optional<MadeBody> made = std::nullopt);
    // Replaces the world by the scene file's (session/bodies/SceneFile.h),
    // built with the current parameters and `import` as its bodies' defaults:
    // its bodies, world values and floor, the time at 0, the new start. The
    // scene is read and built before the lock is taken; a scene that cannot
    // be read or built leaves the world as it was and says why.
    AddResult OpenScene(const std::string& path, const ImportSettings& import);

    // command::ReplaceBody with a made body: the old mesh goes first, then
    // make() builds the new one; the time returns to 0, the floor to
    // kDefaultFloorHeight, the picture is marked for rebuilding (unless the
    // reader stopped at an error), a held pull is let go and the energy curve
    // starts afresh. When make() throws std::bad_alloc the session holds an
    // empty mesh (none when even that cannot be made) and false is returned.
    // make is called once; the journal keeps a snapshot of what it made.
    bool ReplaceMesh(std::function<std::unique_ptr<CMesh>()> make);
    // Takes `mesh` as the new mesh, as ReplaceMesh does; for a mesh without
    // a source (made by hand), which the journal keeps as its snapshot.
    void TakeMesh(std::unique_ptr<CMesh> mesh);
    // Takes `mesh`, built from `source` already, as the new mesh
    // (command::ReplaceBody with it prebuilt); the journal keeps the source.
    bool TakeMesh(command::BodySource source, std::unique_ptr<CMesh> mesh);
    // The body as it was made (built, opened, imported, set up by a
    // demonstration, loaded): what ResetToStart puts back.
    struct StartState {
        MeshSnapshot mesh;
        std::string textureFile; // the surface bitmap; empty: none
        float time = 0.0f;       // simulated time the body started at
        BodyTable bodies;        // the bodies the mesh is made of
    };
    // A body replaced keeps the new mesh as the start (no texture, time 0);
    // command::KeepStart takes the current mesh and time instead, with the
    // given bitmap name (none given: the start's name stays). Without memory
    // for the copy, or with StartCopy::None, there is no start (Start() is
    // empty). Submits the command.
    void KeepStart(std::optional<std::string> textureFile = std::nullopt);
    // Window thread, the only one that submits bodies and starts. Null: none.
    const StartState* Start() const { return m_start.get(); }
    // command::ResetBody: a mesh built from the start (its bitmap loaded,
    // which calls the graphics seam) replaces the current one and the time
    // returns to the start's; the start itself stays. False, holding an empty
    // mesh, when memory ran out; false and nothing done when there is no start.
    bool ResetToStart();

    // Hands the mesh out; the session then holds none. Caller holds the lock or is alone.
    // A comparison ends with it. The end of a world, not journalled.
    std::unique_ptr<CMesh> ReleaseMesh() {
        m_hands.EndPull(nullptr);
        m_compared.reset();
        m_comparedHistory.Reset();
        return std::move(m_mesh);
    }

    // Whether a pass keeps nodes above the world's floor, or is the plain
    // step without it (the Rotation demonstration's).
    enum class PassFloor { World, None };
    // One pass under the lock: the commands queued meanwhile applied, then
    // StepPass (network/step/StepPass.h) with the held pull, the current
    // parameters and the floor, then the time advanced, an energy sample
    // when the curve takes one, and the picture marked (not when unstable:
    // the last frame stays).
    PassResult RunPass(PassFloor floor = PassFloor::World);

    // Hands out the frame under the lock, in one call. When the picture is
    // marked dirty, the bodies are copied into `frame` (session/frame/), every
    // node's visited flag is cleared as a drawn picture clears it (applied and
    // journaled as command::ClearVisitedFlags), and the mark is cleared; otherwise the bodies stay
    // as they were (a mesh that went is no longer pictured). The time, the hovered node's position
    // and the pull's line are taken every time. True when the bodies changed. Drawing then reads
    // only the frame.
    bool TakeFrame(WorldFrame& frame, const FrameRequest& request);
    // While a lesson plays, its journal clears the visited flags where the
    // recorded run's frames did: the frames drawn meanwhile leave them (false).
    void SetFramesClearVisited(bool clear) { m_framesClearVisited = clear; }

    // "Vergleichen": a copy of the current body (B) stepped beside it with a
    // second integrator (session/compare/Comparison.h). The mesh (A) keeps
    // the parameters' integrator. Each body has its own guard: one that turns
    // non-finite stops, ends its energy curve and shows its last finite
    // state, while the other runs on; a pass is unstable once both stopped.
    // A replaced mesh is compared afresh (a new copy, both running). The
    // first three submit their commands.
    struct ComparisonInfo {
        Integrator integratorA = Integrator::Explicit;
        Integrator integratorB = Integrator::Implicit;
        bool stoppedA = false;
        bool stoppedB = false;
        float offset = 0.0f; // model units along +x at which B is drawn
        // A comparison across materials: what each body is made of; none:
        // both of the body's own.
        std::optional<std::array<fem::MaterialKind, 2>> materials;
    };
    // Starts comparing the current body with `second`, the copy made of
    // `material` when one is given (command::StartComparison); false
    // (nothing compared) without a mesh or memory for the copy, or a copy
    // of that material.
    bool StartComparison(Integrator second,
                         std::optional<fem::MaterialKind> material = std::nullopt);
    void EndComparison();
    // Changes B's integrator; B goes on from its current state.
    void SetComparedIntegrator(Integrator second);
    std::optional<ComparisonInfo> Comparison() const;
    // What the current body is made of (springs without a mesh).
    fem::MaterialKind BodyMaterial() const;
    // The same while the caller holds the lock.
    std::optional<ComparisonInfo> ComparisonWhileLocked() const;
    // The copy, or null; caller holds the lock.
    CMesh* ComparedMesh() { return m_compared ? m_compared->mesh.get() : nullptr; }
    const CMesh* ComparedMesh() const { return m_compared ? m_compared->mesh.get() : nullptr; }

    // The user's hands on the mesh (CMeshHands): reads under the lock, and
    // shorthands that submit the hands' commands.
    using Point3 = CMeshHands::Point3;
    // What the window shows of one node.
    struct NodeInfo {
        Point3 position{};
        Point3 velocity{};
        float mass = 0.0f;
        bool fixed = false;
        std::optional<std::array<int, 3>> latticeCell; // (i, j, k) on a lattice
    };
    // Node positions in index order.
    std::vector<Point3> NodePositions() const;
    // Node `index`; none when it does not exist.
    std::optional<NodeInfo> Node(int index) const;
    // Takes hold of `node` and of its body's nodes within `radius` (model
    // units; 0: the node alone); false when it does not exist.
    bool StartPull(int node, float radius = 0.0f);
    // The node held on the current mesh, if any.
    std::optional<int> PulledNode() const;
    // Re-aims the held pull at aim(the node's position now), or at the same
    // target when aim gives none: at a pass boundary, aim is called under the
    // lock and the command::AimPull it gives is applied and journalled. False,
    // letting go, when nothing is held on the current mesh (it was replaced
    // under the hand).
    bool AimPull(const std::function<std::optional<Point3>(const Point3& position)>& aim);
    // Lets go: the node's force back to its value before. False when nothing was held.
    bool EndPull();
    // Fixes or releases `node`; false when it does not exist.
    bool TogglePin(int node);

    // Every node's external force to zero.
    void ClearForces();

    // Threads of every pass's step (CMesh::SetStepThreads; 0 chooses by the
    // mesh's size): applied to the mesh, a compared copy and every mesh the
    // session takes later. Any choice gives the same states bit for bit. Takes the lock.
    void SetStepThreads(int threads);
    int StepThreads() const { return m_stepThreads.load(); }

    // Whether the energy curve is kept. Off, no sums are computed and the
    // curve is empty; turned on, it starts at the current state.
    void SetEnergyWanted(bool wanted);
    bool EnergyWanted() const { return m_energyWanted.load(); }
    // Starts a new curve at the current state. Takes the lock.
    void RestartEnergyCurve();

    // The history (off until enabled; session/history/): from here on the
    // journal's commands are grouped into gestures, and keyframes of the
    // world are kept within a memory budget, so that Undo takes the world
    // back to just before the last gesture, bit for bit, by putting back the
    // nearest keyframe before it and replaying the journal from there. What
    // was taken back stays for Redo, which brings the world to the next
    // gesture's start (or to where the undo was taken after the last), until
    // a new gesture starts another branch; passes and drawn frames since the
    // undo are dropped by a Redo. Both take the lock and return once done;
    // false when there is nothing to take back or bring again.
    void EnableHistory(const HistorySettings& settings = {});
    bool Undo();
    bool Redo();
    // Takes the world to `passes` passes of its recorded history (the
    // timeline: where it began up to where a redo would end), before the
    // commands recorded at that pass, as an undo does: what lies after stays
    // for Redo and GoTo until a new gesture. Clamped to the history; false without one.
    bool GoTo(std::int64_t passes);
    // Every command submitted between BeginGesture and its EndGesture (a
    // dialog's several changes) is one gesture. Without a group each command
    // that changes the world by itself is one; a pull's aims and its letting
    // go belong to the pull, a drawn frame's flag clearing and a pass's floor
    // mode to none. Window thread; CGestureGroup keeps the pair.
    void BeginGesture();
    void EndGesture();
    // What the window tells of the history.
    struct HistoryInfo {
        bool enabled = false;
        bool canUndo = false;
        bool canRedo = false;
        std::vector<float> marks; // each gesture's simulated start time, redoable ones too
        std::vector<std::int64_t> markPasses; // and the passes run when it began
        std::int64_t startPasses = 0;         // where the history began
        std::int64_t passes = 0;              // where the world is now
        std::int64_t endPasses = 0;           // where the recorded history ends (a redo's end)
        float time = 0.0f;                    // the simulated time now
        std::size_t keyframes = 0;            // kept now
        std::uint64_t keyframeBytes = 0;
    };
    HistoryInfo History() const;
    // The history so far as a lesson (session/history/LessonFile.h): the
    // world where it began, with the drawing's `nodeSize`, and the journal
    // since, after any undo as the world now stands. None, with the reason,
    // without a history or one that began without a body, with a held pull
    // or during a comparison.
    std::optional<Lesson> TakeLesson(float nodeSize, std::string& error,
                                     FileReason* why = nullptr) const;

    // Takes each mesh the session lets go of when a body is replaced or added,
    // for whoever still points into its storage (a NumPy view of the Python
    // module); none set, the mesh is destroyed there. Called under the lock;
    // set it before the first command.
    using MeshKeeper = std::function<void(std::unique_ptr<CMesh> retired)>;
    void SetMeshKeeper(MeshKeeper keeper) { m_meshKeeper = std::move(keeper); }

    // What a session holds when memory ran out for a new mesh: an empty
    // lattice (no nodes), or none if even that cannot be made.
    static std::unique_ptr<CMesh> EmptyMesh(float nodeMass) noexcept;

private:
    // The pass of RunPass after its commands: the step with the journal's
    // floor (m_journalFloor), the time, energy and picture. Caller holds the lock.
    PassResult StepLocked();
    // The same, timed, after a keyframe when one is due (history on).
    PassResult RunKeptPass();
    // The world as a keyframe, and the world put back to one. Caller holds the lock.
    std::shared_ptr<const WorldKeyframe> TakeKeyframe() const;
    void PutBack(const WorldKeyframe& keyframe, std::int64_t passes);
    void KeepKeyframe();
    // Takes the world to `target` of the journal's history: the latest keyframe
    // at or before it put back, then the journal replayed up to it.
    void RestoreTo(HistoryPoint target);
    // Makes the live journal end at `target` of the recorded history (moving
    // what lies after into the redo branch, or back from it), then RestoreTo.
    void MoveTo(HistoryPoint target);
    // Marks a gesture when `command`, applied with `outcome`, starts one.
    // `at` and `timeBefore`: where and when it was applied.
    void MarkGesture(const WorldCommand& command, const CommandOutcome& outcome, HistoryPoint at,
                     float timeBefore);
    // Applies what is queued, oldest first, journalling each. Caller holds the lock.
    void ApplyQueued();
    // Applies one command and journals it. Caller holds the lock.
    CommandOutcome ApplyAndRecord(WorldCommand command);
    CommandOutcome Apply(const WorldCommand& command);
    // Builds the body of `source`; throws std::bad_alloc when memory runs out.
    // A prebuilt body is taken instead when it has one.
    static std::unique_ptr<CMesh> BuildBody(const command::BodySource& source,
                                            CPrebuiltBody* prebuilt);
    CommandOutcome AddBodyLocked(const BodyRequest& request, CPrebuiltBody* prebuilt);
    // Lets go of the current mesh: to the keeper, or destroyed. Caller holds the lock.
    void RetireMesh();
    // The applied command as the journal keeps it: what it was built from,
    // not what was built for it (command::Prebuilt, a maker, a cancel flag).
    void KeepForReplay(WorldCommand& command) const;
    // The body replaced under the lock (see command::ReplaceBody); false when memory ran out.
    bool ReplaceBodyLocked(const std::function<std::unique_ptr<CMesh>()>& make);
    void KeepStartLocked(std::optional<std::string> textureFile);
    bool ResetLocked();
    bool StartComparisonLocked(const command::StartComparison& start);
    void EndComparisonLocked();

    struct ComparedBody {
        std::unique_ptr<CMesh> mesh;
        Integrator integrator = Integrator::Implicit;
        float offset = 0.0f;
        bool stoppedA = false;
        bool stoppedB = false;
        bool keepStoppedState = false;             // see command::StartComparison
        std::optional<fem::MaterialKind> material; // the copy's, see command::StartComparison
        // Stepped in the last pass (both before the first): a cut after it reaches them.
        bool steppedA = true;
        bool steppedB = true;
    };
    // Both bodies' pass under the lock, adding the springs torn in either to
    // `torn`; false once both stopped.
    bool RunComparedPass(const StepRequest& request, std::int64_t& torn);
    // A fresh copy of the current mesh for B, both running; none without memory.
    void RecopyComparedBody(); // caller holds the lock
    // What every mesh the session takes gets: the run's step threads and
    // its first sides noted, so the faces a later cut or tear takes away go
    // from the surface (CBodySurface::NoteFirstSides). May throw std::bad_alloc.
    void TakeIn(CMesh& mesh) const;
    // Appends the energy of the current state. Caller holds the lock.
    void AppendEnergySample();
    void StartNewCurve(); // caller holds the lock

    mutable CMeshMutex m_meshMutex;
    CCommandQueue m_queue;
    CCommandJournal m_journal;                   // under the lock
    PassFloor m_journalFloor = PassFloor::World; // the floor of the passes the journal tells of
    std::unique_ptr<CMesh> m_mesh;
    SimulationParameters m_parameters;
    std::optional<float> m_floorHeight = kDefaultFloorHeight;
    float m_simulationTime = 0.0f;
    std::atomic<bool> m_dirty{true};
    std::atomic<bool> m_framesClearVisited{true};
    std::atomic<std::int64_t> m_passCount{0};
    std::atomic<bool> m_energyWanted{true};
    std::atomic<int> m_stepThreads{0};
    CEnergyHistory m_energyHistory;
    CEnergyHistory m_comparedHistory;
    std::optional<ComparedBody> m_compared;
    CMeshHands m_hands;
    BodyTable m_bodies;
    StartCopy m_startCopy;
    std::shared_ptr<const StartState> m_start; // window thread only; shared with keyframes
    std::unique_ptr<WorldHistory> m_history;   // null: no history kept
    MeshKeeper m_meshKeeper;                   // none: a replaced mesh is destroyed
};
