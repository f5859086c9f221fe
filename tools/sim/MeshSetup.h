#pragma once

#include "Options.h"
#include "network/BodyTable.h"
#include "network/SimulationParameters.h"
#include "session/commands/WorldCommand.h"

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
    std::string error;                // why there is no mesh
    // What the mesh was made from, for the session's journal; none: a
    // demonstration's, kept as its snapshot.
    std::optional<command::BodySource> source;
    // The given --mass and spring values on a mesh file's nodes, as BuildScene set them.
    std::optional<command::SetBodyConstants> constants;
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
// Rotation, external forces and fixed nodes, as commands of the session; the
// indices must have been checked.
void ApplyLoads(const SimOptions& options, CSession& session);
// The same written into a bare mesh, for the --compare run's two bodies,
// which are stepped without a session.
void ApplyLoads(const SimOptions& options, CMesh& mesh);
