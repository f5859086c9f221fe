/*
 * Drives one simulation session through calls that take option texts, node indices and vectors.
 * SetUp replaces the scene, the setters submit commands to the session, and Step runs the passes,
 * stopping at the first one that leaves a non-finite node. Live recordings are flushed before a
 * pass and told of it afterwards. Mesh views and the cached spring ends depend on a generation
 * number that Refresh raises when the mesh or its topology has changed, so code here that may
 * change either calls Refresh afterwards.
 */
#include "python/module/World.h"

#include "budget/MemoryBudget.h"
#include "meshfile/state/StateFile.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/integrate/Integrator.h"
#include "network/step/StepPass.h"
#include "network/storage/MeshStorage.h"
#include "python/module/Recording.h"
#include "python/module/WorldErrors.h"
#include "tools/sim/options/Options.h"
#include "tools/sim/outputfiles/OutputConflicts.h"
#include "tools/sim/outputfiles/OutputFiles.h"
#include "tools/sim/run/MeshSetup.h"
#include "tools/sim/run/SurfaceExport.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <span>

namespace pyworld {

std::string WithoutProgramName(std::string message) {
    constexpr std::string_view kProgram = "gelvora-sim: ";
    if (message.starts_with(kProgram)) {
        message.erase(0, kProgram.size());
    }
    return message;
}

namespace {

// The runner's options of `args`, or OptionError with its message.
SimOptions ParseOptions(const std::vector<std::string>& args) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        throw OptionError(parsed.error);
    }
    // Help or another command parses without an error, so it has to be refused separately.
    if (parsed.help || parsed.command != Command::Simulate) {
        throw OptionError("only the options of a run apply here");
    }
    return parsed.options;
}

} // namespace

CWorld::CWorld() {
    // A replaced mesh stays while views of it exist; without views it goes at once.
    m_session.SetMeshKeeper([this](std::unique_ptr<CMesh> retired) {
        // Views share the keep, so the old mesh lives as long as the last of them. With no keep
        // alive, `retired` is destroyed when this function returns.
        if (const std::shared_ptr<MeshKeep> keep = m_keep.lock()) {
            keep->retired = std::move(retired);
        }
        // The next views get a new keep for the new mesh. If this one stayed, a second replacement
        // would overwrite keep->retired and free a mesh that older views still use.
        m_keep.reset();
    });
    m_session.SetEnergyWanted(false);
    // An empty mesh lets Mesh() be dereferenced before any SetUp.
    m_session.TakeMesh(std::make_unique<CMesh>(0, 0, 0, SimulationParameters{}.nodeMass));
    Refresh();
}

CWorld::~CWorld() = default;

void CWorld::SetUp(const std::vector<std::string>& args) {
    const SimOptions options = ParseOptions(args);
    const int threads = m_session.StepThreads();
    Scene scene;
    {
        // The block limits the cap's lifetime to the building of the scene.
        const CBudgetCap budget(options.maxMemory);
        scene = BuildScene(options, {});
    }
    // Thrown before the session is handed the scene, so the world keeps its present mesh and
    // counters.
    if (!scene.mesh) {
        throw WorldError(WithoutProgramName(scene.error));
    }
    // A runner's scene takes no loads from here: the indices are checked at each command.
    if (std::string error = SetUpRun(scene, options, m_session); !error.empty()) {
        throw OptionError(error);
    }
    // Unless the arguments name --threads, the count from before the set-up is put back, so a new
    // scene doesn't undo an earlier SetThreads.
    if (std::find(args.begin(), args.end(), "--threads") == args.end()) {
        m_session.SetStepThreads(threads);
    }
    m_textureFile = scene.textureFile;
    m_nodeSize = scene.nodeSize;
    m_tearStrainGiven = options.tearStrainGiven;
    m_import = options.import;
    // A pass count of 0 and no bad node make the next Step scan the new mesh for non-finite
    // values.
    m_passes = 0;
    m_badNode.reset();
    m_removals = {};
    m_cutsMade = false;
    Refresh();
}

// Runs the option through the command-line parser for the same checks, then takes just the named
// value from the result. The other fields of `given` don't come from this world, so copying them
// all would overwrite its current parameters.
void CWorld::SetOption(const std::string& option, const std::string& text) {
    if (option == "--contact") { // a flag on the command line: "on" or "off" here
        SimulationParameters p = m_session.Parameters();
        // Any text other than "on" switches contact off.
        p.contact = text == "on";
        m_session.Submit(command::SetParameters{p});
        return;
    }
    const std::vector<std::string> args{option, text};
    const SimOptions given = ParseOptions(args);
    SimulationParameters p = m_session.Parameters();
    const SimulationParameters& g = given.parameters;
    if (option == "--tear-strain") {
        // Remembered apart from the value, so RemovalsActive holds even if the strain given is not
        // finite.
        m_tearStrainGiven = true;
        m_session.Submit(command::SetTearStrain{g.tearStrain});
        return;
    }
    if (option == "--integrator") {
        m_session.Submit(command::SetIntegrator{g.integrator});
        return;
    }
    if (option == "--floor") {
        SetFloor(given.floorHeight);
        return;
    }
    if (option == "--threads") {
        SetThreads(static_cast<int>(given.threads));
        return;
    }
    bool bodyValue = false;
    if (option == "--time-increment") {
        p.timeIncrement = g.timeIncrement;
    } else if (option == "--min-node-force") {
        p.minNodeForce = g.minNodeForce;
    } else if (option == "--gravity") {
        p.gravity = g.gravity;
    } else if (option == "--drag") {
        p.drag = g.drag;
    } else if (option == "--friction") {
        p.friction = g.friction;
    } else if (option == "--contact-thickness") {
        p.contactThickness = g.contactThickness;
    } else if (option == "--mass") {
        p.nodeMass = g.nodeMass;
        bodyValue = true;
    } else if (option == "--spring-constant") {
        p.springConstant = g.springConstant;
        bodyValue = true;
    } else if (option == "--damping") {
        p.damping = g.damping;
        bodyValue = true;
    } else if (option == "--pre-tension") {
        p.preTension = g.preTension;
        bodyValue = true;
    } else {
        throw OptionError(option + " cannot be changed on a world that exists");
    }
    m_session.Submit(command::SetParameters{p});
    // The body command carries four values together: a new --damping goes out with the mass,
    // spring constant and pre-tension taken from the session's current parameters.
    if (bodyValue) {
        m_session.Submit(
            command::SetBodyConstants{p.nodeMass, p.springConstant, p.damping, p.preTension});
    }
}

void CWorld::ApplyLoads(const std::vector<std::string>& args) {
    const SimOptions options = ParseOptions(args);
    // Indices are checked against the current mesh before any load is applied, so a bad one leaves
    // the loads as they were.
    if (std::string error = CheckNodeIndices(options, Mesh().m_nodeCount); !error.empty()) {
        throw NodeError(error);
    }
    ::ApplyLoads(options, m_session);
}

void CWorld::SetThreads(int threads) {
    // Out-of-range counts are clamped, not refused: -3 becomes 0 and 1000 becomes 256.
    m_session.SetStepThreads(std::clamp(threads, 0, 256));
}

void CWorld::SetFloor(std::optional<float> height) {
    m_session.Submit(command::SetFloor{height});
}

const CMesh& CWorld::Mesh() const {
    return *m_session.Mesh();
}
CMesh& CWorld::Mesh() {
    return *m_session.Mesh();
}

void CWorld::Step(std::int64_t passes, const std::function<bool()>& afterPass) {
    // Call this only while m_badNode is set, since it dereferences it. A pass count of 0 means the
    // set-up itself was at fault.
    const auto unstable = [&] {
        if (m_passes == 0) {
            return "node " + std::to_string(*m_badNode) +
                   " has a non-finite position or velocity after the set-up; not stepped";
        }
        return "step " + std::to_string(m_passes) + " left node " + std::to_string(*m_badNode) +
               " with a non-finite position or velocity; stopped after it";
    };
    if (!m_badNode && m_passes == 0) {
        // A demonstration's or a loaded state's set-up can be non-finite already.
        m_badNode = FirstNonFiniteNode(Mesh());
    }
    // m_badNode outlasts the call: a later Step runs no pass and throws again until SetUp or
    // AddBody clears it.
    for (std::int64_t pass = 0; pass < passes && !m_badNode; ++pass) {
        // Must precede RunPass, which moves the mesh on. Cuts made since the last pass are thus in
        // that pass's rows.
        FlushRecordings();
        const CSession::PassResult result = m_session.RunPass();
        ++m_passes;
        m_removals.byTearing += result.springsTorn;
        if (!result.stable) {
            m_badNode = FirstNonFiniteNode(Mesh());
        }
        for (const std::weak_ptr<CRecording>& weak : m_recordings) {
            if (const std::shared_ptr<CRecording> recording = weak.lock()) {
                recording->Owe(m_passes, !m_badNode);
            }
        }
        // Comes before afterPass, so the callback already sees the new generation when springs
        // have torn.
        if (result.springsTorn > 0) {
            Refresh();
        }
        // A false return ends the loop without an error; the pass just run still counts and is
        // owed to the recordings. After an unstable pass the callback is skipped.
        if (!m_badNode && afterPass && !afterPass()) {
            break;
        }
    }
    if (m_badNode) {
        throw UnstableError(unstable());
    }
}

void CWorld::CheckNode(std::int64_t node) const {
    const std::int32_t count = Mesh().m_nodeCount;
    // Compared in 64 bits, before callers narrow the index: 4294967296 would otherwise turn into
    // node 0.
    if (node < 0 || node >= count) {
        throw NodeError("node " + std::to_string(node) +
                        " does not exist (the mesh has nodes 0 to " + std::to_string(count - 1) +
                        ")");
    }
}

void CWorld::SetForce(std::int64_t node, const std::array<float, 3>& force) {
    CheckNode(node);
    m_session.Submit(command::SetNodeForce{static_cast<std::int32_t>(node), force});
}

void CWorld::ClearForces() {
    m_session.Submit(command::ClearForces{});
}

void CWorld::SetFixed(std::int64_t node, bool fixed) {
    CheckNode(node);
    m_session.Submit(command::SetNodeFixed{static_cast<std::int32_t>(node), fixed});
}

void CWorld::StartPull(std::int64_t node, const std::array<double, 3>& target, double radius) {
    CheckNode(node);
    // As --grab-radius reads it: a finite single-precision value, not negative.
    const auto grab = static_cast<float>(radius);
    // Tests the narrowed value, because a radius such as 1e39 is finite as a double but too large
    // for a float.
    if (!std::isfinite(grab) || grab < 0.0f) {
        throw OptionError("the grab radius must be a finite number of at least 0");
    }
    // The pull has to exist before it can be aimed: AimPull throws when the session reports no
    // pull.
    m_session.Submit(command::StartPull{static_cast<std::int32_t>(node), grab});
    AimPull(target);
}

void CWorld::AimPull(const std::array<double, 3>& target) {
    if (!m_session.Submit(command::AimPull{target}).done) {
        throw WorldError("no node is pulled");
    }
}

bool CWorld::EndPull() {
    return m_session.Submit(command::EndPull{}).done;
}

std::int64_t CWorld::CutPlane(const std::array<double, 3>& point,
                              const std::array<double, 3>& normal) {
    const std::int64_t removed = m_session.Submit(command::CutPlaneThrough{point, normal}).removed;
    m_removals.byCuts += removed;
    // Set even when the plane removed no spring, so RemovalsActive tells that a cut was made and
    // not that it hit.
    m_cutsMade = true;
    Refresh();
    return removed;
}

void CWorld::Rotate(float ax, float ay, float az) {
    m_session.Submit(command::RotateBody{ax, ay, az});
}

void CWorld::AddBody(const BodyRequest& request) {
    const CSession::AddResult added = m_session.AddBody(request);
    // Ahead of the error check, so the generation matches the mesh whether or not the body was
    // added.
    Refresh();
    if (!added.error.empty()) {
        throw WorldError(WithoutProgramName(added.error));
    }
    // Lets Step run again after an unstable stop. A failed addition throws above and leaves the
    // stop in force.
    m_badNode.reset();
}

void CWorld::SaveState(const std::string& path) const {
    const SimulationParameters& p = m_session.Parameters();
    const StateSettings settings{p,
                                 std::string(IntegratorName(p.integrator)),
                                 m_session.FloorHeight(),
                                 m_session.SimulationTime(),
                                 m_textureFile,
                                 m_session.Bodies(),
                                 m_nodeSize};
    COutputFiles files;
    std::string error;
    std::ostream* state = files.Create(path, error);
    if (state == nullptr) {
        throw WorldError(error);
    }
    *state << FormatState(Mesh(), settings);
    // The file is committed after the whole state has been streamed; an exception before this
    // leaves it uncommitted.
    if (!files.Commit(error)) {
        throw WorldError(error);
    }
}

void CWorld::SaveSurface(const std::string& path) {
    COutputFiles files;
    std::string error;
    std::ostream* surface = files.Create(path, error);
    if (surface == nullptr) {
        throw WorldError(error);
    }
    WriteSurfaceObj(*surface, Mesh(), m_session.Bodies());
    if (!files.Commit(error)) {
        throw WorldError(error);
    }
}

// Builds a runner's command line from the arguments, so that the parser checks them as it does for
// a run. The caller owns the recording: the world holds a weak pointer, and a recording dropped
// before Finish leaves its files uncommitted.
std::shared_ptr<CRecording> CWorld::Record(const std::string& out, const std::string& format,
                                           std::int64_t every, const std::string& energy) {
    std::vector<std::string> args{"--format", format};
    if (!out.empty()) {
        args.insert(args.end(), {"--out", out});
    }
    // Zero and negative values both leave --every out.
    if (every > 0) {
        args.insert(args.end(), {"--every", std::to_string(every)});
    }
    if (!energy.empty()) {
        args.insert(args.end(), {"--energy", energy});
    }
    const SimOptions options = ParseOptions(args);
    // Has to come before the recording is made, as its constructor already creates the files.
    if (std::string error = CheckDistinctOutputs(options); !error.empty()) {
        throw OptionError(error);
    }
    auto recording = std::make_shared<CRecording>(options, m_session, m_passes);
    // Passes merely skip expired entries, so the list is pruned here, where it grows.
    std::erase_if(m_recordings, [](const std::weak_ptr<CRecording>& r) { return r.expired(); });
    m_recordings.push_back(recording);
    return recording;
}

bool CWorld::RemovalsActive() const {
    // A tear strain that isn't finite counts as no tearing, unless it was given explicitly.
    return m_cutsMade || m_tearStrainGiven || std::isfinite(m_session.Parameters().tearStrain);
}

void CWorld::FlushRecordings() {
    for (const std::weak_ptr<CRecording>& weak : m_recordings) {
        if (const std::shared_ptr<CRecording> recording = weak.lock()) {
            recording->Flush(m_session);
        }
    }
}

void CWorld::Refresh() {
    const CMesh* mesh = m_session.Mesh();
    const std::uint64_t serial = mesh != nullptr ? mesh->Serial() : 0;
    const std::uint64_t topology = mesh != nullptr ? mesh->TopologyVersion() : 0;
    // Both are compared because a replaced mesh could carry the same topology version as the old
    // one.
    if (serial != m_meshSerial || topology != m_topology) {
        m_meshSerial = serial;
        m_topology = topology;
        ++m_generation;
    }
}

// The result must be held by the caller: m_keep is weak, so the keep ends with its last holder,
// along with any mesh retired into it.
std::shared_ptr<MeshKeep> CWorld::CurrentKeep() {
    std::shared_ptr<MeshKeep> keep = m_keep.lock();
    if (!keep) {
        keep = std::make_shared<MeshKeep>();
        m_keep = keep;
    }
    return keep;
}

// Returns two node indices per spring slot, at 2 * slot and 2 * slot + 1, with -1 in both for a
// slot without a spring. For example, a spring in slot 3 from node 5 to node 8 gives entry 6 the
// value 5 and entry 7 the value 8. The result is reused until the generation changes.
std::shared_ptr<const std::vector<std::int32_t>> CWorld::SpringEnds() {
    Refresh();
    if (m_springEnds && m_springEndsGeneration == Generation()) {
        return m_springEnds;
    }
    const CMesh& mesh = Mesh();
    const CNode* nodes = mesh.Nodes();
    std::int32_t slots = 0;
    // The slot limit is read through the first node, so a mesh without nodes gives an empty list.
    if (mesh.m_nodeCount > 0) {
        slots = nodes[0].Storage()->SpringSlotLimit();
    }
    auto ends =
        std::make_shared<std::vector<std::int32_t>>(2 * static_cast<std::size_t>(slots), -1);
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        for (const CSpring* spring : nodes[n].m_springs) {
            // Only the spring's first node writes the pair, so a spring listed at both its nodes
            // is stored once and in a fixed direction.
            if (spring->m_node1 == &nodes[n]) {
                const auto at = 2 * static_cast<std::size_t>(spring->Slot());
                (*ends)[at] = n;
                (*ends)[at + 1] = spring->m_node2->Index();
            }
        }
    }
    // A new vector replaces the old one instead of changing it, so holders of an earlier result
    // keep consistent data.
    m_springEnds = std::move(ends);
    m_springEndsGeneration = Generation();
    return m_springEnds;
}

} // namespace pyworld
