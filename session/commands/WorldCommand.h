#pragma once

#include "meshfile/state/MeshSnapshot.h"
#include "network/BodyTable.h"
#include "network/SimulationParameters.h"
#include "network/integrate/Integrator.h"
#include "session/bodies/World.h"
#include "session/commands/PrebuiltBody.h"
#include "session/commands/SharedPayload.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class CMesh;

// Every change of a session's world, as plain values: what the window, the
// runner, the demonstrations and the scalpel submit (CSession::Submit) and
// what the journal keeps. Applied to the same world in the same order at the
// same passes, they give the same states bit for bit. Node indices count in
// the current mesh; positions and forces are model units. What is larger
// than a pull's aim sits behind a SharedPayload, so that the common commands
// stay small in the journal (see CommandJournal.h).
namespace command {

using Point3 = std::array<double, 3>;

// The whole parameter set; the mesh's own constants stay (SetBodyConstants).
struct SetParameters {
    SharedPayload<SimulationParameters> parameters;
};
// The parameters' integrator: the body's (A's while compared).
struct SetIntegrator {
    Integrator integrator = Integrator::Explicit;
};
struct SetTearStrain {
    float tearStrain = 0.0f;
};
// Simulated seconds, single precision as the passes add them.
struct SetTime {
    float time = 0.0f;
};
// The floor every pass keeps nodes above, model units along y; none: no floor.
struct SetFloor {
    std::optional<float> height;
};
// Mass and spring constants of every node and spring of the body and of a
// compared copy; a constant left out keeps each node's and spring's own value.
struct SetBodyConstants {
    std::optional<float> nodeMass = 0.0f;
    std::optional<float> springConstant = 0.0f;
    std::optional<float> damping = 0.0f;
    std::optional<float> preTension = 0.0f;
};

// External force of one node (zero clears it); not done when the node does not exist.
struct SetNodeForce {
    std::int32_t node = 0;
    std::array<float, 3> force{};
};
// Every node's external force to zero.
struct ClearForces {};
// Pins (fixed) or releases one node; not done when it does not exist.
struct SetNodeFixed {
    std::int32_t node = 0;
    bool fixed = true;
};
// Flips one node's fixed flag; not done when it does not exist.
struct TogglePin {
    std::int32_t node = 0;
};

// The pull of one node towards a target (CMeshHands): taken hold of (not
// done when the node does not exist), with the nodes of its body joined to
// it within the grab radius (model units; 0: the node alone), re-aimed (the target moved; none: the
// same target from where the node is now; not done when nothing is held on
// the current mesh, which lets go), and let go (not done when nothing was held).
struct StartPull {
    std::int32_t node = 0;
    float radius = 0.0f;
};
struct AimPull {
    std::optional<Point3> target;
};
struct EndPull {};

// The scalpel's cut: the springs whose drawn lines cross the stroke's pieces,
// with every node's drawn position by index (see CutByStroke), screen pixels
// (x, y). Nothing is cut when the positions are not as many as the nodes.
struct CutStroke {
    SharedPayload<std::vector<std::array<double, 2>>> onScreen;
    SharedPayload<std::vector<std::array<double, 2>>> stroke;
};
// The runner's --cut: every spring the plane through `point` with normal
// `normal` (any length above 0) separates, in the body and in a compared copy
// alike; a compared body that stopped before the last pass is left as it is.
struct CutPlaneThrough {
    SharedPayload<std::array<double, 3>> point;
    SharedPayload<std::array<double, 3>> normal{std::array<double, 3>{0.0, 0.0, 1.0}};
};
// Turns the body about its centre, degrees about x, y and z (CMesh::Rotate).
struct RotateBody {
    float ax = 0.0f;
    float ay = 0.0f;
    float az = 0.0f;
};

// Where a new body comes from. A replay builds it again from the same source.
struct LatticeBody {
    SimulationParameters parameters; // sizes, diagonals, mass and constants
};
struct MeshFileBody {
    std::string path;                // a mesh-definition file (ReadMeshFile)
    SimulationParameters parameters; // its spring values
};
struct SnapshotBody {
    std::shared_ptr<const MeshSnapshot> mesh;
    std::string textureFile; // the surface bitmap; empty: none
    std::string stateFile;   // the file the bitmap's name is relative to; empty: the working folder
};
// A body made by MakeBody (session/bodies/BodySource.h): a lattice of the
// source's sizes, a mesh-definition file, an imported file with its import
// settings (the cancel flag is not kept), a state file's mesh.
struct SourcedBody {
    ::BodySource source;
    SimulationParameters parameters; // a lattice's and a mesh file's values
    ImportSettings import;
};
// The one mesh of a scene file's bodies (BuildSceneWorld with these defaults).
struct SceneFileBody {
    std::string path;
    SimulationParameters defaults;
    ImportSettings import;
};
// A body made by code (a test's mesh, a demonstration's). Applied, the
// journal keeps a SnapshotBody of the mesh it made instead: make is called
// once. Throws std::bad_alloc when memory runs out.
struct BuiltBody {
    std::function<std::unique_ptr<CMesh>()> make;
};
using BodySource =
    std::variant<LatticeBody, MeshFileBody, SnapshotBody, SourcedBody, SceneFileBody, BuiltBody>;
// A body built before its command, taken by the command's first application
// (see CPrebuiltBody); null: built from the source. Never journalled.
using Prebuilt = std::shared_ptr<CPrebuiltBody>;
inline Prebuilt Prebuild(MadeBody body) {
    return std::make_shared<CPrebuiltBody>(std::move(body));
}
inline Prebuilt Prebuild(std::unique_ptr<CMesh> mesh) {
    if (!mesh) {
        return nullptr;
    }
    MadeBody body;
    body.mesh = std::move(mesh);
    return Prebuild(std::move(body));
}

// The body replaced as a whole (the old mesh goes first); the time returns to
// 0, the floor to its default height, a held pull is let go, the energy curve
// starts afresh and the new body is the start that ResetBody puts back. Not done when memory ran
// out: the world then holds an empty body.
struct ReplaceBody {
    SharedPayload<BodySource> source;
    Prebuilt prebuilt{}; // the body of `source`, built already
};
// The current body and time become the start, with this bitmap name (none:
// the start's name stays).
struct KeepStart {
    SharedPayload<std::optional<std::string>> textureFile;
};
// The start put back, time as then; not done without a start or memory.
struct ResetBody {};
// A body added to the world (session/bodies/World.h: made, placed, fixed,
// appended after the others' nodes); the time goes on, a held pull is let
// go, a comparison starts afresh and the world with the body is the new
// start. Not done, the world as it was, with the reason in the outcome.
struct AddBody {
    SharedPayload<BodyRequest> request;
    Prebuilt prebuilt{}; // the request's body made already (MakeBody), not yet placed
};
// Which bodies the current mesh is made of (a loaded state's table).
struct SetBodies {
    BodyTable bodies;
};
// A state read from a file, or a scene: its body (as ReplaceBody),
// parameters, time, floor and the bodies its mesh is made of, then kept as
// the start (with a snapshot's bitmap).
struct LoadedWorld {
    BodySource body;
    SimulationParameters parameters;
    float time = 0.0f;
    std::optional<float> floorHeight;
    BodyTable bodies;
};
struct LoadState {
    SharedPayload<LoadedWorld> world;
    Prebuilt prebuilt{}; // the body of the world's source, built already
};

// "Vergleichen": a copy of the body stepped beside it with a second
// integrator (not done without a mesh or memory for the copy), its end, and
// the copy's integrator changed. A body that stops shows its last finite
// state (the window's), or keeps the state its guard found (the runner's,
// whose output and energy tell of it).
struct StartComparison {
    Integrator second = Integrator::Implicit;
    bool keepStoppedState = false;
    // The copy made of this material (MakeMaterialCopy: springs beside
    // finite elements); none: of the body's own. Not done when the body has
    // nothing to make it of.
    std::optional<fem::MaterialKind> material = std::nullopt;
};
struct EndComparison {};
struct SetComparedIntegrator {
    Integrator second = Integrator::Implicit;
};

// A drawn frame has taken its picture (CSession::TakeFrame records it): every
// node's visited flag is cleared, the compared copy's too, which the next
// pass's choice of springs reads.
struct ClearVisitedFlags {};

// How the passes from here on were run: with the world's floor, or as the
// plain step without it (CSession::PassFloor). Recorded by a pass whose floor
// differs from the last recorded one, so that a replay runs its passes alike;
// submitted, it only sets what the next pass compares with.
struct PassFloorMode {
    bool withFloor = true;
};

} // namespace command

using WorldCommand = std::variant<
    command::SetParameters, command::SetIntegrator, command::SetTearStrain, command::SetTime,
    command::SetFloor, command::SetBodyConstants, command::SetNodeForce, command::ClearForces,
    command::SetNodeFixed, command::TogglePin, command::StartPull, command::AimPull,
    command::EndPull, command::CutStroke, command::CutPlaneThrough, command::RotateBody,
    command::ReplaceBody, command::KeepStart, command::ResetBody, command::AddBody,
    command::SetBodies, command::LoadState, command::StartComparison, command::EndComparison,
    command::SetComparedIntegrator, command::ClearVisitedFlags, command::PassFloorMode>;

// What applying a command answered.
struct CommandOutcome {
    bool done = true;         // false: refused as its type says (no such node, nothing held, ...)
    std::int64_t removed = 0; // springs a cut removed
    std::string error;        // why a body was not added
    bool cancelled = false;   // an import was cancelled while a body was added
    FileReason why;           // `error` for the window's language
};
