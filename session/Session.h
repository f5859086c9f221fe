#pragma once

#include "meshfile/state/MeshSnapshot.h"
#include "network/BodyTable.h"
#include "network/Mesh.h"
#include "network/SimulationParameters.h"
#include "network/integrate/StepRequest.h"
#include "session/MeshHands.h"
#include "session/MeshMutex.h"
#include "session/bodies/World.h"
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
// Threads: the mesh, the parameters, the floor, the time and the hands are
// touched only while MeshMutex() is held; RunPass and ReplaceMesh take it
// themselves. Whoever replaces the mesh has stopped any worker first. The
// dirty flag and the pass count are atomic.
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

    explicit CSession(StartCopy startCopy = StartCopy::Kept) : m_startCopy(startCopy) {}
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    CMeshMutex& MeshMutex() { return m_meshMutex; }
    // The current mesh; null only when none could be created.
    CMesh* Mesh() { return m_mesh.get(); }
    const CMesh* Mesh() const { return m_mesh.get(); }
    SimulationParameters& Parameters() { return m_parameters; }
    const SimulationParameters& Parameters() const { return m_parameters; }
    // The floor every pass keeps nodes above (model units along y; none: no
    // floor). A new mesh brings kDefaultFloorHeight, a loaded state its own.
    static constexpr float kDefaultFloorHeight = -2.0f;
    std::optional<float>& FloorHeight() { return m_floorHeight; }
    std::optional<float> FloorHeight() const { return m_floorHeight; }
    // Simulated seconds, the single-precision sum of the increments.
    float& SimulationTime() { return m_simulationTime; }
    float SimulationTime() const { return m_simulationTime; }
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
    // table). Takes the lock.
    void SetBodies(BodyTable bodies);

    // Adds a body to the world under the lock (session/bodies/World.h: made,
    // placed, fixed, appended after the others' nodes); the time goes on, the
    // picture is marked, a held pull is let go, a comparison starts afresh
    // and the world with the body is the new start. Whoever calls it has
    // stopped any worker. Empty on success, else why nothing was added (the
    // world stays as it was).
    struct AddResult {
        std::string error;
        bool cancelled = false; // an import was cancelled
    };
    AddResult AddBody(const BodyRequest& request);

    // Replaces the mesh as a whole, under the lock: the old mesh goes first,
    // then make() builds the new one; the time returns to 0, the floor to
    // kDefaultFloorHeight, the picture is marked for rebuilding (unless the
    // reader stopped at an error), a held pull is let go and the energy curve
    // starts afresh. When make() throws std::bad_alloc the session holds an
    // empty mesh (none when even that cannot be made) and false is returned.
    bool ReplaceMesh(const std::function<std::unique_ptr<CMesh>()>& make);
    // Takes `mesh` as the new mesh, as ReplaceMesh does.
    void TakeMesh(std::unique_ptr<CMesh> mesh);
    // The body as it was made (built, opened, imported, set up by a
    // demonstration, loaded): what ResetToStart puts back.
    struct StartState {
        MeshSnapshot mesh;
        std::string textureFile; // the surface bitmap; empty: none
        float time = 0.0f;       // simulated time the body started at
        BodyTable bodies;        // the bodies the mesh is made of
    };
    // ReplaceMesh keeps the new mesh as the start (no texture, time 0);
    // KeepStart takes the current mesh and time instead, with the given
    // bitmap name (none given: the start's name stays). Takes the lock.
    // Without memory for the copy, or with StartCopy::None, there is no
    // start (Start() is empty).
    void KeepStart(std::optional<std::string> textureFile = std::nullopt);
    const std::optional<StartState>& Start() const { return m_start; }
    // Puts the start back: a mesh built from it (its bitmap loaded, which
    // calls the graphics seam) replaces the current one and the time returns
    // to the start's; the start itself stays. False, holding an empty mesh,
    // when memory ran out; false and nothing done when there is no start.
    bool ResetToStart();

    // Hands the mesh out; the session then holds none. Caller holds the lock or is alone.
    // A comparison ends with it.
    std::unique_ptr<CMesh> ReleaseMesh() {
        m_hands.EndPull(nullptr);
        m_compared.reset();
        m_comparedHistory.Reset();
        return std::move(m_mesh);
    }

    // Whether a pass keeps nodes above the world's floor, or is the plain
    // step without it (the Rotation demonstration's).
    enum class PassFloor { World, None };
    // One pass under the lock: StepPass (network/step/StepPass.h) with the
    // held pull, the current parameters and the floor, then the time
    // advanced, an energy sample when the curve takes one, and the picture
    // marked (not when unstable: the last frame stays).
    PassResult RunPass(PassFloor floor = PassFloor::World);

    // "Vergleichen": a copy of the current body (B) stepped beside it with a
    // second integrator (session/compare/Comparison.h). The mesh (A) keeps
    // the parameters' integrator. Each body has its own guard: one that turns
    // non-finite stops, ends its energy curve and shows its last finite
    // state, while the other runs on; a pass is unstable once both stopped.
    // A replaced mesh is compared afresh (a new copy, both running). The
    // calls take the lock; the window thread makes and ends the copy.
    struct ComparisonInfo {
        Integrator integratorA = Integrator::Explicit;
        Integrator integratorB = Integrator::Implicit;
        bool stoppedA = false;
        bool stoppedB = false;
        float offset = 0.0f; // model units along +x at which B is drawn
    };
    // Starts comparing the current body with `second`; false (nothing
    // compared) without a mesh or memory for the copy.
    bool StartComparison(Integrator second);
    void EndComparison();
    // Changes B's integrator; B goes on from its current state.
    void SetComparedIntegrator(Integrator second);
    std::optional<ComparisonInfo> Comparison();
    // The same while the caller holds the lock.
    std::optional<ComparisonInfo> ComparisonWhileLocked() const;
    // The copy, or null; caller holds the lock.
    CMesh* ComparedMesh() { return m_compared ? m_compared->mesh.get() : nullptr; }
    const CMesh* ComparedMesh() const { return m_compared ? m_compared->mesh.get() : nullptr; }

    // The user's hands on the mesh (CMeshHands), each call under the lock.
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
    std::vector<Point3> NodePositions();
    // Node `index`; none when it does not exist.
    std::optional<NodeInfo> Node(int index);
    // Takes hold of `node`; false when it does not exist.
    bool StartPull(int node);
    // The node held on the current mesh, if any.
    std::optional<int> PulledNode();
    // Re-aims the held pull at aim(the node's position now), or at the same
    // target when aim gives none. False, letting go, when nothing is held on
    // the current mesh (it was replaced under the hand).
    bool AimPull(const std::function<std::optional<Point3>(const Point3& position)>& aim);
    // Lets go: the node's force back to its value before. False when nothing was held.
    bool EndPull();
    // Fixes or releases `node`; false when it does not exist.
    bool TogglePin(int node);

    // Every node's external force to zero. Takes the lock.
    void ClearForces();

    // Whether the energy curve is kept. Off, no sums are computed and the
    // curve is empty; turned on, it starts at the current state.
    void SetEnergyWanted(bool wanted);
    bool EnergyWanted() const { return m_energyWanted.load(); }
    // Starts a new curve at the current state. Takes the lock.
    void RestartEnergyCurve();

    // What a session holds when memory ran out for a new mesh: an empty
    // lattice (no nodes), or none if even that cannot be made.
    static std::unique_ptr<CMesh> EmptyMesh(float nodeMass) noexcept;

private:
    struct ComparedBody {
        std::unique_ptr<CMesh> mesh;
        Integrator integrator = Integrator::Implicit;
        float offset = 0.0f;
        bool stoppedA = false;
        bool stoppedB = false;
    };
    // Both bodies' pass under the lock, adding the springs torn in either to
    // `torn`; false once both stopped.
    bool RunComparedPass(StepRequest request, std::int64_t& torn);
    // A fresh copy of the current mesh for B, both running; none without memory.
    void RecopyComparedBody(); // caller holds the lock
    // Appends the energy of the current state. Caller holds the lock.
    void AppendEnergySample();
    void StartNewCurve(); // caller holds the lock
    bool ReplaceMeshKeepingStart(const std::function<std::unique_ptr<CMesh>()>& make);

    CMeshMutex m_meshMutex;
    std::unique_ptr<CMesh> m_mesh;
    SimulationParameters m_parameters;
    std::optional<float> m_floorHeight = kDefaultFloorHeight;
    float m_simulationTime = 0.0f;
    std::atomic<bool> m_dirty{true};
    std::atomic<std::int64_t> m_passCount{0};
    std::atomic<bool> m_energyWanted{true};
    CEnergyHistory m_energyHistory;
    CEnergyHistory m_comparedHistory;
    std::optional<ComparedBody> m_compared;
    CMeshHands m_hands;
    BodyTable m_bodies;
    StartCopy m_startCopy;
    std::optional<StartState> m_start; // window thread only
};
