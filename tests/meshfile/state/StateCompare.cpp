/*
 * Builds the scenes that a saved state has to carry, steps them, and finds the first place where
 * two meshes differ. MakeScene takes a mesh from a demonstration host or from a lattice made by
 * hand, fills in matching settings, then steps the mesh and its clock together.
 * SceneUnderTest::Mesh hides which of the two owns the mesh. FirstDifference works from counts to
 * nodes to each node's springs and stops at the first mismatch. The counts come first because the
 * loops after them index both meshes by the counts of one.
 */
#include "StateCompare.h"

#include "network/Mesh.h"
#include "network/Spring.h"
#include "session/scenes/Demonstrations.h"
#include "tests/session/HeadlessDemoHost.h"

#include <bit>
#include <cstdint>

const char* SceneName(StateScene scene) {
    switch (scene) {
    case StateScene::Crash:
        return "Crash";
    case StateScene::GallBladder:
        return "GallBladder";
    case StateScene::DetachedLattice:
        return "DetachedLattice";
    }
    // Reached just for a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new scene is not handled.
    return "";
}

void StepScene(CMesh& mesh, const StateSettings& settings) {
    const SimulationParameters& p = settings.parameters;
    // This asks whether a floor is set, not how high it is, so a floor at height 0 counts as one.
    if (settings.floorHeight) {
        mesh.StepWithFloor(p.timeIncrement, p.minNodeForce, *settings.floorHeight);
    } else {
        mesh.Step(p.timeIncrement, p.minNodeForce);
    }
}

namespace {

SceneUnderTest DetachedLattice() {
    SceneUnderTest scene;
    // 3*3*2 = 18 nodes, numbered 0 to 17; the indices used below depend on these sizes.
    scene.ownMesh = std::make_unique<CMesh>(3, 3, 2, 0.2f);
    scene.ownMesh->BuildLattice(true, 1.5f, 0.4f, 0.05f);
    CNode* nodes = scene.ownMesh->Nodes();
    // A cut through the middle, then new springs: lists hold old and new
    // springs in an order no index walk gives back.
    for (const int cut : {4, 10, 16, 17}) {
        nodes[cut].DetachSprings();
    }
    // Node 4 was cut above, while nodes 2 and 13 were not. The new springs thus meet both kinds of
    // list, and the differing constants tell them apart if a reload mixes them up.
    nodes[4].ConnectTo(nodes[13], 1.0f, 0.2f, -0.1f);
    nodes[2].ConnectTo(nodes[4], 1.25f, 0.1f, 0.2f);
    nodes[13].ConnectTo(nodes[2], 2.0f, 0.3f, 0.0f);
    nodes[2].ConnectTo(nodes[13], 2.0f, 0.3f, 0.0f); // twice between the same nodes
    // A tail 15-16-17: from the second spring pass on, the pass skips spring
    // 16-17 at both ends by the flags the previous pass left, so its force
    // stays that of the first pass; a reload that lost the flags would
    // evaluate it again.
    nodes[15].ConnectTo(nodes[16], 1.5f, 0.4f, 0.1f);
    nodes[16].ConnectTo(nodes[17], 1.5f, 0.4f, 0.2f);
    nodes[17].m_externalForce.Set(0.05f, 0.0f, 0.0f);
    nodes[3].m_fixed = true;
    nodes[8].m_externalForce.Set(0.0f, -0.1f, 0.05f);
    // One node with a mass of its own shows whether the state keeps masses node by node.
    nodes[12].m_mass = 0.35f;
    scene.settings.parameters.minNodeForce = 0.01f;
    scene.settings.time = 1.5f;
    return scene;
}

// Takes a plain function pointer, so the lambdas passed in may capture nothing. The parameters,
// floor and time are read after setUp has run, because the set-up decides them.
SceneUnderTest FromHost(void (*setUp)(HeadlessDemoHost&)) {
    SceneUnderTest scene;
    scene.host = std::make_unique<HeadlessDemoHost>();
    setUp(*scene.host);
    scene.settings.parameters = scene.host->Parameters();
    scene.settings.floorHeight = scene.host->FloorHeight();
    scene.settings.time = scene.host->SimulationTime();
    return scene;
}

} // namespace

// These are defined here because the header merely declares CMesh and HeadlessDemoHost, and a
// unique_ptr needs the full type to delete what it holds.
SceneUnderTest::SceneUnderTest() = default;
SceneUnderTest::SceneUnderTest(SceneUnderTest&&) noexcept = default;
SceneUnderTest& SceneUnderTest::operator=(SceneUnderTest&&) noexcept = default;
SceneUnderTest::~SceneUnderTest() = default;

// Either host or ownMesh must be set. A default-constructed scene has neither, so this may be
// called only after the scene has been filled.
CMesh& SceneUnderTest::Mesh() {
    return host ? *host->Mesh() : *ownMesh;
}

SceneUnderTest MakeScene(StateScene which, int steps, int threads) {
    SceneUnderTest scene;
    switch (which) {
    case StateScene::Crash:
        scene = FromHost([](HeadlessDemoHost& host) { SetUpCrashDemo(host); });
        break;
    case StateScene::GallBladder:
        scene = FromHost([](HeadlessDemoHost& host) {
            SetUpGallBladderDemo(host, GELVORA_DATA_DIR "/gall bladder (full).dat");
        });
        // FromHost copies the parameters, floor and time but no texture name, so it is added here.
        scene.settings.textureFile = GELVORA_DATA_DIR "/tissue.bmp";
        break;
    case StateScene::DetachedLattice:
        scene = DetachedLattice();
        break;
    }
    // Taken after the switch, because each case replaces the whole scene by move assignment.
    CMesh& mesh = scene.Mesh();
    mesh.SetStepThreads(threads);
    for (int step = 0; step < steps; ++step) {
        StepScene(mesh, scene.settings);
        scene.settings.time += scene.settings.parameters.timeIncrement;
    }
    return scene;
}

namespace {

// With ==, 0 and -0 would pass as equal and a nan would differ from itself; comparing the 32 bits
// gives the opposite in both cases.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Returns an empty string for equal vectors, as the other Compare functions do. Otherwise it
// describes the first differing axis, such as "position[1] 0.500000 != 0.250000".
std::string CompareVector(const char* name, const CVector& a, const CVector& b) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!SameBits(a[axis], b[axis])) {
            return std::string(name) + "[" + std::to_string(axis) + "] " + std::to_string(a[axis]) +
                   " != " + std::to_string(b[axis]);
        }
    }
    return {};
}

std::string CompareSpring(const CSpring& a, const CSpring& b) {
    const std::pair<const char*, std::pair<float, float>> scalars[] = {
        {"restLength", {a.m_restLength, b.m_restLength}},
        {"springConstant", {a.m_springConstant, b.m_springConstant}},
        {"damping", {a.m_damping, b.m_damping}},
        {"preTension", {a.m_preTension, b.m_preTension}},
        {"forceMagnitude", {a.m_forceMagnitude, b.m_forceMagnitude}},
    };
    for (const auto& [name, values] : scalars) {
        if (!SameBits(values.first, values.second)) {
            return name;
        }
    }
    if (std::string d = CompareVector("force", a.m_force, b.m_force); !d.empty()) {
        return d;
    }
    return CompareVector("endFactors", a.m_endFactors, b.m_endFactors);
}

// Needs both meshes because a spring points at its end nodes, and such pointers can be compared
// only as offsets into their own mesh's node array.
std::string CompareNode(const CMesh& ma, const CNode& a, const CMesh& mb, const CNode& b) {
    const std::pair<const char*, std::pair<const CVectorView*, const CVectorView*>> vectors[] = {
        {"position", {&a.m_position, &b.m_position}},
        {"velocity", {&a.m_velocity, &b.m_velocity}},
        {"savedPosition", {&a.m_savedPosition, &b.m_savedPosition}},
        {"savedVelocity", {&a.m_savedVelocity, &b.m_savedVelocity}},
        {"externalForce", {&a.m_externalForce, &b.m_externalForce}},
        {"totalForce", {&a.m_totalForce, &b.m_totalForce}},
        {"acceleration", {&a.m_acceleration, &b.m_acceleration}},
    };
    for (const auto& [name, pair] : vectors) {
        if (std::string d = CompareVector(name, *pair.first, *pair.second); !d.empty()) {
            return d;
        }
    }
    if (!SameBits(a.m_lastForceMagnitude, b.m_lastForceMagnitude) ||
        !SameBits(a.m_mass, b.m_mass) || a.m_fixed != b.m_fixed || a.m_visited != b.m_visited) {
        return "lastForceMagnitude, mass, fixed or visited";
    }
    // Must come before the loop, which uses the size of one node's lists to index those of the
    // other.
    if (a.m_springs.size() != b.m_springs.size() ||
        a.m_springSigns.size() != b.m_springSigns.size()) {
        return "spring count";
    }
    for (std::size_t i = 0; i < a.m_springs.size(); ++i) {
        const CSpring& sa = *a.m_springs[i];
        const CSpring& sb = *b.m_springs[i];
        // Subtracting the start of the node array turns a pointer into an index: a spring from
        // node 4 to node 13 gives 4 and 13 in both meshes, although the addresses differ. The
        // position in the list matters too, so equal springs in another order count as a
        // difference.
        if (sa.m_node1 - ma.Nodes() != sb.m_node1 - mb.Nodes() ||
            sa.m_node2 - ma.Nodes() != sb.m_node2 - mb.Nodes() ||
            !SameBits(a.m_springSigns[i], b.m_springSigns[i])) {
            return "spring " + std::to_string(i) + " of the list joins other nodes";
        }
        if (std::string d = CompareSpring(sa, sb); !d.empty()) {
            return "spring " + std::to_string(i) + " of the list: " + d;
        }
    }
    return {};
}

} // namespace

std::string FirstDifference(const CMesh& a, const CMesh& b) {
    if (a.m_nodeCount != b.m_nodeCount) {
        return "node count";
    }
    if (a.m_isLattice != b.m_isLattice || a.m_sizeX != b.m_sizeX || a.m_sizeY != b.m_sizeY ||
        a.m_sizeZ != b.m_sizeZ) {
        return "lattice flag or sizes";
    }
    if (a.m_quadCount != b.m_quadCount) {
        return "quad count";
    }
    // Four corners belong to each quad. With no quads the loop does not run, so a null
    // m_quadCorners is not read.
    for (std::int32_t i = 0; i < 4 * a.m_quadCount; ++i) {
        if (a.m_quadCorners[i] != b.m_quadCorners[i]) {
            return "quad corner " + std::to_string(i);
        }
    }
    for (std::int32_t n = 0; n < a.m_nodeCount; ++n) {
        // The parts of the message nest from outside in, for example "node 4: spring 0 of the
        // list: damping".
        if (std::string d = CompareNode(a, a.Nodes()[n], b, b.Nodes()[n]); !d.empty()) {
            return "node " + std::to_string(n) + ": " + d;
        }
    }
    return {};
}
