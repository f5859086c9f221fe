#pragma once

#include "meshfile/import/ImportSettings.h"
#include "network/BodyTable.h"
#include "network/SimulationParameters.h"
#include "session/bodies/World.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMesh;

// A scene file: a world of bodies as JSON. The world's keys are named as the
// runner's options (integrator, timeIncrement, minNodeForce, gravity, drag,
// floor, tearStrain, contact, friction, contactThickness; contact is on
// unless the scene says "contact": false); `bodies` lists the bodies in the order their nodes are
// appended, each with one source (lattice [NX, NY, NZ], file PATH, state
// PATH; paths relative to the scene file's folder), a placement (position,
// rotation, scale), its own values (mass or density, springConstant or
// stiffness, damping), fixed (an obstacle) or free (none of its nodes held)
// and a name. Every key is in a table of known keys (SceneFile.cpp); anything
// else is refused by name.

// The world's values a scene gives; none: the caller's stay.
struct SceneWorldValues {
    std::optional<Integrator> integrator;
    std::optional<float> timeIncrement; // s
    std::optional<float> minNodeForce;
    std::optional<float> gravity;    // along -y
    std::optional<float> drag;       // per unit velocity
    std::optional<float> tearStrain; // relative stretch at which a spring breaks
    std::optional<float> floor;      // height of the floor; none: no floor
    bool contact = true;             // bodies touch (network/contact/); "contact": false: they pass
    std::optional<float> friction;   // Coulomb coefficient of contact
    std::optional<float> contactThickness; // gap, as a fraction of the mean surface side

    // The given values over `parameters`.
    void ApplyTo(SimulationParameters& parameters) const;
};

// One body of a scene.
struct SceneBody {
    BodySource source; // a path as resolved against the scene file's folder
    Placement placement;
    bool fixed = false;
    bool free = false;              // every node moves, those its file holds fixed too
    BodyValues values;              // mass, springConstant, damping
    std::optional<float> density;   // an import's
    std::optional<float> stiffness; // an import's
    // "material": "springs" or "fem"; with "fem", "young" (Pa), "poisson" and
    // "density" (kg/m^3) give the elastic material, the rest its defaults.
    std::optional<fem::MaterialKind> material;
    std::optional<float> young;
    std::optional<float> poisson;
    std::string name; // empty: the source's name
};

struct SceneDescription {
    SceneWorldValues world;
    std::vector<SceneBody> bodies;
};

// A scene read, or why not: "FILE: KEY: what is wrong with it", KEY as
// "bodies[2].position".
struct ReadScene {
    SceneDescription scene;
    std::string error; // empty on success
    FileReason why;    // the failure's reason, for the window's language
};

// Reads scene text; `fileName` names it in messages and its folder is where
// relative paths start. Checks keys and types, not whether files exist.
ReadScene ParseScene(std::string_view text, const std::string& fileName);
// Reads the scene file (a regular file only).
ReadScene ReadSceneFile(const std::string& fileName);

// The world a scene makes.
struct SceneWorld {
    std::unique_ptr<CMesh> mesh; // null on failure
    BodyTable bodies;
    SimulationParameters parameters; // `base` with the scene's world values
    std::optional<float> floorHeight;
    std::string error; // "FILE: bodies[1].file: ..." on failure
    FileReason why;    // SceneBody, resting on the body's reason
    bool cancelled = false;
};

// Makes every body of the scene, in order, and appends it: lattices with the
// parameters' values and the body's own, files with the import settings and
// the body's density and stiffness. A body that cannot be made, or a world
// that would exceed `memoryLimit` (0: the memory budget), ends it with a
// message naming the file, the body's index and its source key. Throws
// std::bad_alloc when memory runs out.
SceneWorld BuildSceneWorld(const SceneDescription& scene, const std::string& fileName,
                           const SimulationParameters& base, const ImportSettings& import,
                           std::uint64_t memoryLimit = 0);
