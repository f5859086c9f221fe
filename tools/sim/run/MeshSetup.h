#pragma once

#include "network/BodyTable.h"
#include "network/SimulationParameters.h"
#include "session/commands/WorldCommand.h"
#include "tools/sim/options/Options.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CMesh;
class CSession;

// What is stepped: the mesh with the values it is stepped with.
struct Scene {
    std::unique_ptr<CMesh> mesh;      // null when it could not be set up
    SimulationParameters parameters;  // as in force after the set-up
    float time = 0.0f;                // simulated time at step 0, s
    std::optional<float> floorHeight; // StepWithFloor at this height when set
    std::string textureFile;          // the surface bitmap, for --save-state; empty: none
    BodyTable bodies;                 // the bodies of a scene file; empty: the mesh is one body
    float nodeSize = 0.03f;           // a loaded state's node size, for --save-state
    bool constantsGiven = false;      // --mass on a read mesh: its constants are the parameters'
    std::string error;                // why there is no mesh
    // What the mesh was made from, for the session's journal; none: a
    // demonstration's, kept as its snapshot.
    std::optional<command::BodySource> source;
};

// A lattice as the window builds it (the lattice constructor, then
// BuildLattice), a mesh file read with the spring constants, or the scene of a
// demonstration. A given --mass also applies to the nodes of a mesh file.
// Demonstrations step with the window's floor at -2 unless --floor is given.
// A loaded state brings its mesh, parameters, floor and time; a scene file
// its bodies, world values and floor (--time-increment, --min-node-force,
// --floor, --integrator, --gravity, --drag and --tear-strain given still
// apply; --mass, the spring values and the import options are the defaults
// of its bodies).
Scene BuildScene(const SimOptions& options, const std::string& executableDir);
// Empty when every node index of --force and --fix exists, else the message.
std::string CheckNodeIndices(const SimOptions& options, std::int32_t nodeCount);
// Gives the scene to the session as its commands: the parameters, the mesh
// (the scene then holds none) with its bodies and given constants, the time
// and the floor.
void TakeScene(Scene& scene, CSession& session);
// Rotation, external forces and fixed nodes, as commands of the session; the
// indices must have been checked.
void ApplyLoads(const SimOptions& options, CSession& session);
// --pull: the hand takes hold and aims, after the loads and the cuts before
// the first step, so that its region is the body as the first step finds it.
void TakeHold(const SimOptions& options, CSession& session);
// A run's session: no energy curve (the energy file has rows of its own), the
// step threads given, the scene taken, the node indices checked and the
// loads applied. Empty on success, else the message of CheckNodeIndices.
std::string SetUpRun(Scene& scene, const SimOptions& options, CSession& session);
