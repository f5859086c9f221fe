#pragma once

#include "MeshSnapshot.h"
#include "meshfile/FileReason.h"
#include "network/BodyTable.h"
#include "network/SimulationParameters.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CMesh;

// A saved state: the whole mesh (every node and spring field the next pass
// reads or the drawing shows, the spring lists' order, lattice sizes and
// surface quads) and what is in force around it. The file is a VTK XML
// unstructured grid (.vtu) in ASCII: nodes are points, springs are line
// cells, per-node and per-spring values are point and cell arrays, the rest
// is field data. Floats are written as the shortest text that reads back to
// the same bits, so loading and stepping continues a run bit for bit.

// What a state holds beside the mesh.
struct StateSettings {
    SimulationParameters parameters;
    std::string integrator = "explicit"; // a name IntegratorFromName knows
    std::optional<float> floorHeight;    // StepWithFloor at this height; none: Step
    float time = 0.0f;                   // simulated time, s
    std::string textureFile;             // the surface bitmap's file name; empty: none
    // The bodies the mesh is made of. Written, with the mesh's surface
    // triangles, only when there are several: a state of one body stays as
    // it was, and reads back with an empty table.
    BodyTable bodies;
    // Half width of a node marker, model units: the window's drawing value,
    // kept in the state with the parameters.
    float nodeSize = 0.03f;
};

// The state as text. The snapshot forms let a caller take the snapshot
// while it holds the mesh and format and write it after letting go.
std::string FormatState(const CMesh& mesh, const StateSettings& settings);
std::string FormatState(const MeshSnapshot& mesh, const StateSettings& settings);

// Writes the state into `fileName` through a temporary file beside it that
// replaces the file only once it is complete. Empty on success, else the message.
std::string WriteStateFile(const std::string& fileName, const CMesh& mesh,
                           const StateSettings& settings);
// `why`, when given, gets the reason of a failure for the window's language.
std::string WriteStateFile(const std::string& fileName, const MeshSnapshot& mesh,
                           const StateSettings& settings, FileReason* why = nullptr);

struct StateReadOptions {
    // The most memory the new mesh, and the file's text, may take
    // (EstimateMeshBytes); 0: the memory budget (MemoryBudgetBytes).
    std::uint64_t memoryLimit = 0;
    // Loads the surface bitmap named in the state onto the new mesh; empty:
    // the texture is not loaded (the name and the quads still are).
    std::function<void(CMesh& mesh, const std::string& textureFile)> loadTexture;
};

// The result of reading: a new mesh and its settings, or the message.
struct LoadedState {
    std::unique_ptr<CMesh> mesh; // null on failure
    StateSettings settings;
    std::string error; // empty on success
    FileReason why;    // the failure's reason, for the window's language
};

// The result of reading without building: a checked snapshot that BuildMesh
// turns into a mesh (on the thread that may create meshes), or the message.
struct LoadedSnapshot {
    MeshSnapshot mesh;
    StateSettings settings;
    std::string error; // empty on success
    FileReason why;    // the failure's reason, for the window's language
};

// Reads state text. Never throws for bad input; counts are checked against
// the text's length and the memory limit before anything is allocated.
LoadedState ParseState(std::string_view text, const StateReadOptions& options = {});
// The same up to the snapshot; loadTexture is not used.
LoadedSnapshot ParseStateSnapshot(std::string_view text, const StateReadOptions& options = {});

// Reads a state file (a regular file only). The default texture loader loads
// the named bitmap as the mesh-file reader does, a relative name also beside
// the state file. Messages start with the file name.
LoadedState ReadStateFile(const std::string& fileName);
LoadedState ReadStateFile(const std::string& fileName, const StateReadOptions& options);
// Loads the state's bitmap onto a mesh built from its snapshot, as
// ReadStateFile does: a relative name is also looked for beside the state
// file, and the mesh keeps its surface quads. Calls the graphics seam.
void LoadStateTexture(CMesh& mesh, const std::string& textureFile,
                      const std::string& stateFileName);
// Reads a state file up to the snapshot (no mesh is made, no texture loaded):
// what a background thread can do while the window keeps its body.
LoadedSnapshot ReadStateSnapshot(const std::string& fileName, const StateReadOptions& options = {});
