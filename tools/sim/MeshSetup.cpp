/*
 * Turns the parsed options into a scene ready to step. BuildScene tries one source in a fixed
 * order: saved state, demonstration, mesh file, and last a lattice built from the parameters. A
 * source that fails leaves the mesh null and its message in the scene's error, so callers test the
 * mesh alone. CheckNodeIndices then has to pass before either ApplyLoads, which narrow the node
 * numbers or index the node array with no test of their own.
 */
#include "MeshSetup.h"

#include "DemoSetup.h"
#include "ReadError.h"
#include "meshfile/import/Import.h"
#include "meshfile/state/MeshTextureName.h"
#include "meshfile/state/StateFile.h"
#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "network/MeshMemory.h"
#include "session/Session.h"
#include "session/scenes/DataFiles.h"
#include "session/scenes/Demonstrations.h"

namespace {

// The height at which the window's propagation stops falling nodes.
constexpr float kWindowFloorHeight = -2.0f;

// Both branches end in the same contract: a mesh, or null with `error` filled in. Only the second
// one uses the spring values of `p`; an import takes its settings from `import`.
std::unique_ptr<CMesh> ReadMesh(const std::string& path, const SimulationParameters& p,
                                const ImportSettings& import, std::string& error) {
    if (IsImportFile(path)) {
        ImportedBody body = ImportBody(path, import);
        if (!body.mesh) {
            error = DescribeImportError(path, body);
        }
        // The mesh is a member of `body`, not a local variable, so the return would not move it by
        // itself, and a unique_ptr cannot be copied.
        return std::move(body.mesh);
    }
    auto mesh = std::make_unique<CMesh>(path, p.springConstant, p.damping, p.preTension);
    // This constructor hands back an object even when reading fails and tells so in m_error;
    // dropping the object here lets callers test for null only.
    if (mesh->m_error != Ok) {
        error = DescribeReadError(path, *mesh);
        return nullptr;
    }
    return mesh;
}

// The lattice when the machine can hold it; otherwise null and a message that
// names the need, since building it would end in "out of memory" or the kernel.
std::unique_ptr<CMesh> BuildLattice(const SimulationParameters& p, std::string& error) {
    // Each factor is widened before multiplying: 2000 x 2000 x 2000 gives 8,000,000,000 nodes,
    // which 32 bits cannot hold.
    const std::uint64_t nodes =
        std::uint64_t(p.sizeX) * std::uint64_t(p.sizeY) * std::uint64_t(p.sizeZ);
    const std::uint64_t needed =
        EstimateMeshBytes(nodes, LatticeSpringCount(p.sizeX, p.sizeY, p.sizeZ, p.diagonalSprings));
    const std::uint64_t budget = MemoryBudgetBytes();
    if (needed > budget) {
        error = "gelvora-sim: lattice " + std::to_string(p.sizeX) + "x" + std::to_string(p.sizeY) +
                "x" + std::to_string(p.sizeZ) + " " + DescribeMemoryShortage(needed, budget);
        return nullptr;
    }
    return NewLatticeFrom(p);
}

// The bitmap of a gall-bladder demonstration's mesh file, for --save-state.
std::string DemoTextureName(DemoScene demo, const std::string& executableDir) {
    if (demo != DemoScene::FullGallBladder && demo != DemoScene::EmptyGallBladder) {
        return {};
    }
    const char* file =
        demo == DemoScene::FullGallBladder ? kFullGallBladderFile : kEmptyGallBladderFile;
    return MeshFileTextureName(FindDataFile(file, executableDir));
}

// The saved scene; the step and field values, the tear strain and the floor given on the
// command line replace the saved ones.
void LoadState(const SimOptions& options, Scene& scene) {
    LoadedState state = ReadStateFile(options.loadStatePath);
    // Returning here leaves scene.mesh null, which BuildScene's later steps and its caller take as
    // failure.
    if (!state.mesh) {
        scene.error = "gelvora-sim: " + state.error;
        return;
    }
    scene.mesh = std::move(state.mesh);
    // The saved set replaces the command line's as a whole, then the values marked as given are
    // copied back one by one. With only --drag typed, drag comes from the command line and gravity
    // from the file. The flags are needed because an untyped option still holds some value in
    // options.parameters.
    scene.parameters = state.settings.parameters;
    if (options.timeIncrementGiven) {
        scene.parameters.timeIncrement = options.parameters.timeIncrement;
    }
    if (options.minNodeForceGiven) {
        scene.parameters.minNodeForce = options.parameters.minNodeForce;
    }
    if (options.integratorGiven) {
        scene.parameters.integrator = options.parameters.integrator;
    }
    if (options.gravityGiven) {
        scene.parameters.gravity = options.parameters.gravity;
    }
    if (options.dragGiven) {
        scene.parameters.drag = options.parameters.drag;
    }
    if (options.tearStrainGiven) {
        scene.parameters.tearStrain = options.parameters.tearStrain;
    }
    // The optional needs no flag: its presence is tested, not its value, so a floor at 0 counts as
    // given. With neither set, the scene has no floor.
    scene.floorHeight = options.floorHeight ? options.floorHeight : state.settings.floorHeight;
    scene.time = state.settings.time;
    scene.textureFile = state.settings.textureFile;
}

} // namespace

Scene BuildScene(const SimOptions& options, const std::string& executableDir) {
    Scene scene;
    scene.parameters = options.parameters;
    scene.floorHeight = options.floorHeight;
    if (!options.loadStatePath.empty()) {
        LoadState(options, scene);
    } else if (options.demo) {
        DemoOutcome demo = SetUpDemo(*options.demo, options.parameters, executableDir);
        scene.mesh = std::move(demo.mesh);
        scene.parameters = demo.parameters;
        scene.time = demo.time;
        scene.error = std::move(demo.error);
        if (!scene.floorHeight) {
            scene.floorHeight = kWindowFloorHeight;
        }
        if (scene.mesh && !options.saveStatePath.empty()) {
            scene.textureFile = DemoTextureName(*options.demo, executableDir);
        }
    } else if (!options.meshPath.empty()) {
        scene.mesh = ReadMesh(options.meshPath, options.parameters, options.import, scene.error);
        if (scene.mesh && !options.saveStatePath.empty() && !IsImportFile(options.meshPath)) {
            scene.textureFile = MeshFileTextureName(options.meshPath);
        }
    } else {
        scene.mesh = BuildLattice(options.parameters, scene.error);
    }
    // SetParameters takes the mass together with the spring values, so a given --mass rewrites all
    // four from the scene's set; a lattice is passed over.
    if (scene.mesh && !scene.mesh->m_isLattice && options.massGiven) {
        const SimulationParameters& p = scene.parameters;
        scene.mesh->SetParameters(p.nodeMass, p.springConstant, p.damping, p.preTension);
    }
    return scene;
}

std::string CheckNodeIndices(const SimOptions& options, std::int32_t nodeCount) {
    const auto outOfRange = [&](const char* option, std::int64_t node) {
        return std::string(option) + ": node " + std::to_string(node) +
               " does not exist (the mesh has nodes 0 to " + std::to_string(nodeCount - 1) + ")";
    };
    for (const NodeForce& force : options.forces) {
        if (force.node < 0 || force.node >= nodeCount) {
            return outOfRange("--force", force.node);
        }
    }
    for (const std::int64_t node : options.fixedNodes) {
        // Compared before any narrowing: cast to 32 bits first, 4294967296 would turn into node 0
        // and pass.
        if (node < 0 || node >= nodeCount) {
            return outOfRange("--fix", node);
        }
    }
    return {};
}

void ApplyLoads(const SimOptions& options, CSession& session) {
    if (options.rotationDegrees) {
        const auto& [ax, ay, az] = *options.rotationDegrees;
        session.Submit(command::RotateBody{ax, ay, az});
    }
    for (const NodeForce& force : options.forces) {
        // The cast loses nothing once CheckNodeIndices has passed, since nodeCount is itself 32
        // bits wide.
        session.Submit(command::SetNodeForce{static_cast<std::int32_t>(force.node),
                                             {force.x, force.y, force.z}});
    }
    for (const std::int64_t node : options.fixedNodes) {
        session.Submit(command::SetNodeFixed{static_cast<std::int32_t>(node), true});
    }
}

void ApplyLoads(const SimOptions& options, CMesh& mesh) {
    if (options.rotationDegrees) {
        const auto& [ax, ay, az] = *options.rotationDegrees;
        mesh.Rotate(ax, ay, az);
    }
    for (const NodeForce& force : options.forces) {
        mesh.Nodes()[force.node].m_externalForce.Set(force.x, force.y, force.z);
    }
    for (const std::int64_t node : options.fixedNodes) {
        mesh.Nodes()[node].m_fixed = true;
    }
}
