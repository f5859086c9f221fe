/*
 * Turns the command line into a Scene and hands that scene to a session as commands. BuildScene
 * picks one origin, in the order scene file, saved state, demonstration, mesh file, lattice, and
 * reports failure as a null mesh with an error. SetUpRun then moves the scene into the session,
 * checks the node indices against the mesh now there, and applies the loads. TakeHold is a
 * separate last step, because the caller may cut springs between the loads and the pull.
 */
#include "tools/sim/run/MeshSetup.h"

#include "meshfile/state/MeshTextureName.h"
#include "meshfile/state/StateFile.h"
#include "network/Mesh.h"
#include "session/Session.h"
#include "session/bodies/BodySource.h"
#include "session/bodies/SceneFile.h"
#include "session/scenes/DataFiles.h"
#include "session/scenes/Demonstrations.h"
#include "tools/sim/run/DemoSetup.h"

#include <algorithm>

namespace {

// The body of a source, or null with the runner's message: a file's own
// message, "gelvora-sim: " before a lattice's or a state's.
MadeBody MakeRunnerBody(const BodySource& source, const SimOptions& options) {
    MadeBody made = MakeBody(source, options.parameters, options.import);
    if (!made.mesh && source.kind != BodySource::Kind::File) {
        made.error = "gelvora-sim: " + made.error;
    }
    return made;
}

// The bitmap of a gall-bladder demonstration's mesh file, for --save-state.
std::string DemoTextureName(Demonstration demo, const std::string& executableDir) {
    // The other demonstrations get an empty name, which a saved state takes as no bitmap.
    if (demo != Demonstration::FullGallBladder && demo != Demonstration::EmptyGallBladder) {
        return {};
    }
    const char* file =
        demo == Demonstration::FullGallBladder ? kFullGallBladderFile : kEmptyGallBladderFile;
    return MeshFileTextureName(FindDataFile(file, executableDir));
}

// The step and field values and the tear strain given on the command line
// replace those of a state or a scene.
void ApplyGivenValues(const SimOptions& options, SimulationParameters& parameters) {
    // options.parameters holds a value for every field, typed or not, so the Given flags decide. A
    // state saved with an increment of 0.001 keeps it unless --time-increment was on the command
    // line.
    if (options.timeIncrementGiven) {
        parameters.timeIncrement = options.parameters.timeIncrement;
    }
    if (options.minNodeForceGiven) {
        parameters.minNodeForce = options.parameters.minNodeForce;
    }
    if (options.integratorGiven) {
        parameters.integrator = options.parameters.integrator;
    }
    if (options.gravityGiven) {
        parameters.gravity = options.parameters.gravity;
    }
    if (options.dragGiven) {
        parameters.drag = options.parameters.drag;
    }
    if (options.tearStrainGiven) {
        parameters.tearStrain = options.parameters.tearStrain;
    }
    // This option can only switch contact on; without it, the contact setting of the state or
    // scene stands.
    if (options.contactGiven) {
        parameters.contact = true;
    }
    if (options.frictionGiven) {
        parameters.friction = options.parameters.friction;
    }
    if (options.contactThicknessGiven) {
        parameters.contactThickness = options.parameters.contactThickness;
    }
}

// A scene file's world, with the values given on the command line over its own.
void LoadScene(const SimOptions& options, Scene& scene) {
    const ReadScene read = ReadSceneFile(options.scenePath);
    if (!read.error.empty()) {
        scene.error = "gelvora-sim: " + read.error;
        return;
    }
    SceneWorld world =
        BuildSceneWorld(read.scene, options.scenePath, options.parameters, options.import);
    // On failure only the error is set; the scene's mesh stays null, which is what callers test.
    if (!world.mesh) {
        scene.error = "gelvora-sim: " + world.error;
        return;
    }
    scene.mesh = std::move(world.mesh);
    // Records the inputs BuildSceneWorld was given, not the merged values in scene.parameters,
    // since the source describes how the mesh was made.
    scene.source = command::SceneFileBody{options.scenePath, options.parameters, options.import};
    scene.bodies = std::move(world.bodies);
    scene.parameters = world.parameters;
    ApplyGivenValues(options, scene.parameters);
    // Tests whether a height was given, not its value: --floor 0 still replaces a scene floor at
    // -1. With neither present the height stays empty and there is no floor.
    scene.floorHeight = options.floorHeight ? options.floorHeight : world.floorHeight;
}

// The saved scene; the step and field values, the tear strain and the floor given on the
// command line replace the saved ones.
void LoadState(const SimOptions& options, Scene& scene) {
    const BodySource source = BodySource::State(options.loadStatePath);
    MadeBody state = MakeRunnerBody(source, options);
    if (!state.mesh) {
        scene.error = std::move(state.error);
        return;
    }
    scene.mesh = std::move(state.mesh);
    scene.source = command::SourcedBody{source, options.parameters, options.import};
    // Relies on MakeBody filling the settings whenever it returns a mesh for a state source; read
    // them only after the null test above.
    const StateSettings& settings = *state.state;
    scene.parameters = settings.parameters;
    ApplyGivenValues(options, scene.parameters);
    scene.floorHeight = options.floorHeight ? options.floorHeight : settings.floorHeight;
    scene.time = settings.time;
    scene.textureFile = settings.textureFile;
    scene.bodies = settings.bodies;
    scene.nodeSize = settings.nodeSize;
}

} // namespace

Scene BuildScene(const SimOptions& options, const std::string& executableDir) {
    Scene scene;
    // Starting values from the command line. The lattice and mesh-file branches keep them, while
    // the other origins put their own in their place.
    scene.parameters = options.parameters;
    scene.floorHeight = options.floorHeight;
    if (!options.scenePath.empty()) {
        LoadScene(options, scene);
        // Returning here also leaves constantsGiven false, so TakeScene does not lay one set of
        // constants over all the bodies.
        return scene; // its bodies have their own values
    }
    if (!options.loadStatePath.empty()) {
        LoadState(options, scene);
    } else if (options.demo) {
        // The demonstration already starts from the command line's parameters, so ApplyGivenValues
        // is not called; what it changes itself stays in force. scene.source stays empty, which
        // sends TakeScene down its snapshot branch.
        DemoOutcome demo = SetUpDemo(*options.demo, options.parameters, executableDir);
        scene.mesh = std::move(demo.mesh);
        scene.parameters = demo.parameters;
        scene.time = demo.time;
        scene.error = std::move(demo.error);
        if (!scene.floorHeight) {
            scene.floorHeight = CSession::kDefaultFloorHeight; // the window's
        }
        // The bitmap name is used only in a saved state, so the mesh file is not consulted for it
        // otherwise.
        if (scene.mesh && !options.saveStatePath.empty()) {
            scene.textureFile = DemoTextureName(*options.demo, executableDir);
        }
    } else if (!options.meshPath.empty()) {
        const BodySource source = BodySource::File(options.meshPath);
        MadeBody body = MakeRunnerBody(source, options);
        scene.mesh = std::move(body.mesh);
        scene.source = command::SourcedBody{source, options.parameters, options.import};
        scene.error = std::move(body.error);
        if (scene.mesh && !options.saveStatePath.empty()) {
            scene.textureFile = std::move(body.textureFile);
        }
    } else {
        const SimulationParameters& p = options.parameters;
        const BodySource source = BodySource::Lattice(p.sizeX, p.sizeY, p.sizeZ);
        MadeBody body = MakeRunnerBody(source, options);
        scene.mesh = std::move(body.mesh);
        scene.source = command::SourcedBody{source, options.parameters, options.import};
        scene.error = std::move(body.error);
    }
    // The mesh is tested first because a failed set-up reaches this line too. A lattice is left
    // out: it was built from these same parameters.
    scene.constantsGiven = scene.mesh && !scene.mesh->m_isLattice && options.massGiven;
    return scene;
}

// Reports the first bad index, looking at the forces, then the fixed nodes, then the pull. With 8
// nodes, 7 passes and 8 is refused. The comparison is made in 64 bits, before ApplyLoads and
// TakeHold narrow the index: 4294967296 is refused here, where a cast to 32 bits would have turned
// it into node 0.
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
        if (node < 0 || node >= nodeCount) {
            return outOfRange("--fix", node);
        }
    }
    if (options.pull && (options.pull->node < 0 || options.pull->node >= nodeCount)) {
        return outOfRange("--pull", options.pull->node);
    }
    return {};
}

// Can be called once per scene, since it moves the mesh and the source out. The parameters go in
// before the mesh, and the bodies and constants after it, because those two describe the mesh the
// session then holds.
void TakeScene(Scene& scene, CSession& session) {
    session.Submit(command::SetParameters{scene.parameters});
    if (scene.source) {
        session.TakeMesh(std::move(*scene.source), std::move(scene.mesh));
    } else {
        session.TakeMesh(std::move(scene.mesh)); // kept as its snapshot
    }
    session.SetBodies(scene.bodies);
    // Sets all four constants together, so a given --mass also brings the spring constant, damping
    // and pre-tension of the parameters to the nodes and springs of a read mesh.
    if (scene.constantsGiven) {
        const SimulationParameters& p = scene.parameters;
        session.Submit(
            command::SetBodyConstants{p.nodeMass, p.springConstant, p.damping, p.preTension});
    }
    session.Submit(command::SetTime{scene.time});
    session.Submit(command::SetFloor{scene.floorHeight});
}

// Needs a session that already holds a mesh. The order matters: the boxes are compared with
// unturned positions, so moving the rotation up would fix other nodes.
void ApplyLoads(const SimOptions& options, CSession& session) {
    // The boxes hold the nodes where they were built, before any turn.
    if (!options.fixBoxes.empty()) {
        const CMesh& mesh = *session.Mesh();
        for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
            const CVectorView& p = mesh.Nodes()[n].m_position;
            const auto inside = [&](const std::array<float, 6>& box) {
                // A box is its three lower bounds followed by its three upper ones, borders
                // included. For 0,0,0,1,1,1 a node at (1, 0.5, 0) is fixed and one at (1.01, 0.5,
                // 0) is not. A box with a lower bound above its upper one holds no node.
                return p[0] >= box[0] && p[1] >= box[1] && p[2] >= box[2] && p[0] <= box[3] &&
                       p[1] <= box[4] && p[2] <= box[5];
            };
            if (std::any_of(options.fixBoxes.begin(), options.fixBoxes.end(), inside)) {
                session.Submit(command::SetNodeFixed{n, true});
            }
        }
    }
    if (options.rotationDegrees) {
        const auto& [ax, ay, az] = *options.rotationDegrees;
        session.Submit(command::RotateBody{ax, ay, az});
    }
    for (const NodeForce& force : options.forces) {
        session.Submit(command::SetNodeForce{static_cast<std::int32_t>(force.node),
                                             {force.x, force.y, force.z}});
    }
    for (const std::int64_t node : options.fixedNodes) {
        session.Submit(command::SetNodeFixed{static_cast<std::int32_t>(node), true});
    }
}

// Call after SetUpRun has returned no error, as the node is narrowed here without another check.
// The pull is started before it is aimed, so that there is a hold to aim.
void TakeHold(const SimOptions& options, CSession& session) {
    if (options.pull) {
        session.Submit(command::StartPull{static_cast<std::int32_t>(options.pull->node),
                                          options.pull->radius});
        session.Submit(command::AimPull{options.pull->target});
    }
}

// The scene must have a mesh. The node count is read from the session because TakeScene has
// emptied the scene by then. On an error no load has been applied, but the session already holds
// the scene and should be dropped.
std::string SetUpRun(Scene& scene, const SimOptions& options, CSession& session) {
    session.SetEnergyWanted(false);
    session.SetStepThreads(static_cast<int>(options.threads));
    TakeScene(scene, session);
    std::string error = CheckNodeIndices(options, session.Mesh()->m_nodeCount);
    if (error.empty()) {
        ApplyLoads(options, session);
    }
    return error;
}
