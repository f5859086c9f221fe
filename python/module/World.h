#pragma once

#include "session/Session.h"
#include "tools/sim/writers/StateWriter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CMesh;

namespace pyworld {

class CRecording;

// Keeps a mesh the session let go of alive while views of its storage exist
// (the views hold the keep; the world only a weak reference to it).
struct MeshKeep {
    std::unique_ptr<CMesh> retired;
};

// The world behind a gelvora.World: a session set up and stepped as the runner
// does (tools/sim/run: BuildScene, SetUpRun, CSession::RunPass), changed only
// by the session's commands. Knows nothing of Python: the bindings take the
// lock (Mutex) around every call, with the interpreter lock let go while they
// wait for it, and pass Step a callback that takes the interpreter lock for
// itself. Messages are the runner's without its program name.
class CWorld {
public:
    CWorld();
    ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // Held by whoever calls any member below; recursive, so that a per-pass
    // callback on the stepping thread may call them too.
    std::recursive_mutex& Mutex() const { return m_mutex; }

    // Replaces the world by the one the runner's options describe (the
    // arguments after the program name, without --steps and the outputs):
    // a lattice, a mesh file, an import, a state file, a scene file. Throws
    // OptionError for options the runner refuses, WorldError for a body that
    // cannot be made; the world is then as it was.
    void SetUp(const std::vector<std::string>& args);

    // Changes one step, field or body value on the live world, as the runner
    // option `option` ("--time-increment", ...) with value `text` would set
    // it up: through the session's commands. The body values (--mass,
    // --spring-constant, --damping, --pre-tension) go to every node and spring
    // (a new rest length needs a new body); --contact takes "on" or "off".
    // Throws OptionError.
    void SetOption(const std::string& option, const std::string& text);
    // Applies the runner's load options (--fix-box, --force, --fix, --rotate)
    // now, as the runner applies them after the set-up. Throws OptionError.
    void ApplyLoads(const std::vector<std::string>& args);
    // Threads of every pass (0: chosen by the mesh's size); any count gives the same bits.
    void SetThreads(int threads);
    int Threads() const { return m_session.StepThreads(); }
    void SetFloor(std::optional<float> height);

    // Runs `passes` passes. After each, `afterPass` (may be empty) is called;
    // false from it stops the stepping. Throws UnstableError once a pass left
    // a node non-finite (the passes stop there), as the runner stops.
    void Step(std::int64_t passes, const std::function<bool()>& afterPass);

    // Commands; node indices are checked (NodeError with the runner's message).
    void SetForce(std::int64_t node, const std::array<float, 3>& force);
    void ClearForces();
    void SetFixed(std::int64_t node, bool fixed);
    // `radius`: the hand's grab radius in model units (--grab-radius; 0: the node alone).
    void StartPull(std::int64_t node, const std::array<double, 3>& target, double radius);
    void AimPull(const std::array<double, 3>& target);
    bool EndPull();
    // Every spring the plane separates; returns how many were removed.
    std::int64_t CutPlane(const std::array<double, 3>& point, const std::array<double, 3>& normal);
    void Rotate(float ax, float ay, float az);
    // Adds a body (session/bodies/World.h); throws WorldError with the reason.
    void AddBody(const BodyRequest& request);

    // Writes the state file (the runner's --save-state) or the surface
    // (--surface-out); throws WorldError.
    void SaveState(const std::string& path) const;
    void SaveSurface(const std::string& path);

    // Starts writing states (--out with --format and --every; empty: none)
    // and energy rows (--energy; empty: none) from the current pass on, as
    // the runner writes them; throws WorldError.
    std::shared_ptr<CRecording> Record(const std::string& out, const std::string& format,
                                       std::int64_t every, const std::string& energy);

    // Reads.
    CSession& Session() { return m_session; }
    const CSession& Session() const { return m_session; }
    const CMesh& Mesh() const;
    CMesh& Mesh();
    std::int64_t PassCount() const { return m_passes; }
    // Grows whenever the mesh is replaced or its springs change: views taken
    // before are refused.
    std::uint64_t Generation() const { return m_generation.load(); }
    // The keep of the current mesh's storage, shared by its views.
    std::shared_ptr<MeshKeep> CurrentKeep();
    // Both ends of the spring in each record slot of the current mesh, -1 in
    // a free slot; built once per generation and shared by its views.
    std::shared_ptr<const std::vector<std::int32_t>> SpringEnds();
    const SpringRemovals& Removals() const { return m_removals; }
    // The import options of the set-up (--density, ...), for bodies added later.
    const ImportSettings& Import() const { return m_import; }
    bool RemovalsActive() const;

private:
    // Called after every command and pass: a new mesh or new springs start a new generation.
    void Refresh();
    void CheckNode(std::int64_t node) const;
    void FlushRecordings();

    mutable std::recursive_mutex m_mutex;
    CSession m_session{CSession::StartCopy::None};
    std::string m_textureFile; // a state's or mesh file's bitmap, for the state file
    float m_nodeSize = 0.03f;  // a loaded state's node size, for the state file
    bool m_tearStrainGiven = false;
    ImportSettings m_import;
    std::int64_t m_passes = 0; // since the body was set up: the runner's step count
    std::optional<std::int32_t> m_badNode;
    SpringRemovals m_removals;
    bool m_cutsMade = false;
    std::atomic<std::uint64_t> m_generation{1};
    std::uint64_t m_meshSerial = 0;
    std::uint64_t m_topology = 0;
    std::weak_ptr<MeshKeep> m_keep;
    std::shared_ptr<const std::vector<std::int32_t>> m_springEnds;
    std::uint64_t m_springEndsGeneration = 0;
    std::vector<std::weak_ptr<CRecording>> m_recordings;
};

} // namespace pyworld
