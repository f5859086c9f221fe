#pragma once

#include "meshfile/import/ImportSettings.h"
#include "network/BodyTable.h"
#include "network/SimulationParameters.h"
#include "session/bodies/BodySource.h"
#include "session/bodies/Placement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CMesh;

// A body's own values where they differ from the world's: given, every node
// (mass) or spring (spring constant, damping) of the body gets the value.
struct BodyValues {
    std::optional<float> mass;           // per node, model units
    std::optional<float> springConstant; // per spring
    std::optional<float> damping;        // per spring
};

// One body to put into a world.
struct BodyRequest {
    BodySource source;
    Placement placement;
    bool aboveOthers = false; // the position: above the world's highest node (AboveWorld)
    bool fixed = false;       // an obstacle: every node fixed
    bool free = false;        // no node fixed, not even those its file holds (fixed wins)
    BodyValues values;
    SimulationParameters parameters; // what a lattice or a mesh file is built with
    ImportSettings import;           // what an import is told
    std::string name;                // shown to users; empty: the source's name
};

// Sets the given values on every node and spring of `mesh`.
void ApplyBodyValues(CMesh& mesh, const BodyValues& values);

// What adding a body did.
struct AddedBody {
    std::unique_ptr<CMesh> mesh;        // the world with the body; null on failure
    std::string error;                  // why not (the source's message or the memory shortage)
    FileReason why;                     // the same for the window's language
    bool cancelled = false;             // an import was cancelled
    std::string textureFile;            // the first body's bitmap, when the world was empty
    std::optional<StateSettings> state; // a state file's settings, when the world was empty
};

// Makes the body of `request` (MakeBody), places it, fixes it when asked,
// gives it its values and appends it to `world` (null or empty: it is the
// world, its mesh untouched when nothing is asked of it); `bodies` gains its
// entry. `world` is left as it was; on failure `bodies` too. Throws
// std::bad_alloc when memory runs out while building.
AddedBody AddToWorld(const CMesh* world, BodyTable& bodies, const BodyRequest& request,
                     std::uint64_t memoryLimit = 0);
// The same with the request's body made already (MakeBody of its source, its
// mesh not null).
AddedBody AddToWorld(const CMesh* world, BodyTable& bodies, const BodyRequest& request,
                     MadeBody made, std::uint64_t memoryLimit = 0);
