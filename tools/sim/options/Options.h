#pragma once

#include "meshfile/import/ImportSettings.h"
#include "network/SimulationParameters.h"
#include "network/cut/Crossing.h"
#include "session/scenes/DemoNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class OutputFormat { Csv, Json, Vtk };

// What one invocation does.
enum class Command {
    Simulate,    // build or read a mesh, step it, write its states
    CheckMeshes, // read each mesh file and report the result
    DecodeBmp,   // decode a BMP picture into a PPM file
};

// An external force on one node, in model units.
struct NodeForce {
    std::int64_t node = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// --pull: one node held towards a target from the first step on, as the
// window's hand holds it; with --grab-radius the nodes joined to it within
// the radius (model units) too.
struct HeldPull {
    std::int64_t node = 0;
    std::array<double, 3> target{}; // model units
    float radius = 0.0f;            // 0: the node alone
};

// --cut: after step `afterStep` (0: before the first), every spring whose
// ends lie on the two sides of the plane is removed.
struct ScheduledCut {
    std::int64_t afterStep = 0;
    CutPlane plane;
};

// Everything a headless run is told on its command line. Node indices are
// checked against the mesh once it exists.
struct SimOptions {
    SimulationParameters parameters;   // lattice sizes, diagonals, mass, spring and step values
    bool latticeGiven = false;         // --lattice or --no-diagonals
    bool massGiven = false;            // --mass; a mesh file keeps its own masses otherwise
    std::string meshPath;              // read the mesh from this file instead of building a lattice
    std::string scenePath;             // --scene: a world of bodies from this scene file
    std::optional<Demonstration> demo; // set the scene up as the demonstration does
    std::optional<std::array<float, 3>> rotationDegrees; // about x, then z, then y
    std::vector<NodeForce> forces; // a later force on the same node replaces an earlier one
    std::vector<std::int64_t> fixedNodes;
    std::optional<HeldPull> pull; // the last --pull given
    bool grabRadiusGiven = false; // --grab-radius (pull->radius once --pull is there)
    float grabRadius = 0.0f;
    // --fix-box: every node whose position as built lies in the box
    // (x0, y0, z0, x1, y1, z1, bounds included) is fixed.
    std::vector<std::array<float, 6>> fixBoxes;
    std::optional<float> floorHeight; // step with the floor clamp when set (demonstrations: -2)
    std::int64_t steps = 0;
    std::vector<ScheduledCut> cuts; // in command-line order, also within one step
    bool tearStrainGiven = false;   // --tear-strain (parameters.tearStrain)
    std::int64_t threads = 0;       // threads of the time step; 0: chosen by the mesh's size
    std::int64_t every = 0;         // 0: only the final state
    OutputFormat format = OutputFormat::Csv;
    std::string outPath;         // empty: standard output; with VTK and every > 0 a pattern with %d
    std::string energyPath;      // --energy: energy sums after every step; empty: none
    std::uint64_t maxMemory = 0; // --max-memory: cap of the memory budget in bytes; 0: none
    // --load-state: the body, parameters, floor and time come from this state
    // file; --time-increment, --min-node-force, --floor, --integrator,
    // --gravity, --drag and --tear-strain given still apply.
    std::string loadStatePath;
    std::string saveStatePath; // --save-state: the state after the last step; empty: none
    std::string surfacePath;   // --surface-out: every body's surface after the last step (OBJ)
    bool timeIncrementGiven = false;
    bool minNodeForceGiven = false;
    bool springValuesGiven = false; // --spring-constant, --damping or --pre-tension
    ImportSettings import;          // --density, --stiffness, --mesh-size, --keep-units
    bool importGiven = false;       // any but --density: they apply to imported bodies only
    bool densityGiven = false;      // --density: an imported body's, or the elastic material's
    bool elasticGiven = false;      // --young, --poisson or a damping of the elastic material
    // The integrator, gravity and drag are in `parameters`; given, they replace a loaded state's.
    bool integratorGiven = false;
    bool gravityGiven = false;
    bool dragGiven = false;
    // --contact, --friction, --contact-thickness (parameters.contact, friction,
    // contactThickness): given, they replace a scene's or a state's.
    bool contactGiven = false;
    bool frictionGiven = false;
    bool contactThicknessGiven = false;
    bool stableStep = false;           // print the stable increment estimate and stop
    std::optional<Integrator> compare; // step a second copy with this integrator
    // --compare-material: the copy made of this material (springs or fem)
    std::optional<fem::MaterialKind> compareMaterial;
    // --replay: the world and its journal come from this lesson file, replayed
    // to its end; --undo then takes back its last `undo` gestures.
    std::string replayPath;
    std::int64_t undo = 0;
};

struct ParsedCommandLine {
    Command command = Command::Simulate;
    SimOptions options;
    std::vector<std::string> files; // CheckMeshes: the mesh files; DecodeBmp: picture, PPM file
    bool help = false;
    std::string error; // one line naming the problem; empty when the line was accepted
};

// Parses the arguments after the program name.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args);
