#pragma once

#include "meshfile/import/ImportSettings.h"
#include "meshfile/state/StateFile.h"
#include "network/SimulationParameters.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CMesh;

// The one place that tells what a file given to Gelvora is, by its name:
// the runner, the window and scene files all ask here.
enum class BodyFileKind {
    MeshDefinition, // the program's own text format (meshfile/MeshReader)
    Import,         // a volume or surface mesh (meshfile/import: IsImportFile)
    State,          // a saved state (.vtu)
    Scene,          // a scene file (.json): a world of bodies
};
BodyFileKind BodyFileKindOf(const std::string& path);
// The same, where the name says no import, by what the file begins with:
// "<" is a saved state, "{" a scene, anything else a mesh-definition file
// (a ".json" name stays a scene). Where the window opens a body; an unreadable
// file goes by its name.
BodyFileKind BodyFileKindOfContent(const std::string& path);

// What a body is made from.
struct BodySource {
    enum class Kind { Lattice, File, State };
    Kind kind = Kind::Lattice;
    std::array<std::int32_t, 3> latticeSize{4, 4, 4}; // Lattice: nodes along x, y, z
    std::string path; // File: a mesh-definition or imported file; State: a state file

    static BodySource Lattice(std::int32_t nx, std::int32_t ny, std::int32_t nz) {
        return {Kind::Lattice, {nx, ny, nz}, {}};
    }
    static BodySource File(std::string path) { return {Kind::File, {}, std::move(path)}; }
    static BodySource State(std::string path) { return {Kind::State, {}, std::move(path)}; }
    // What the body table records: "lattice 8 8 8", "file PATH", "state PATH".
    std::string Describe() const;
    // The name shown to users: the file's name, or "Gitter 8x8x8".
    std::string ShownName() const;
};

// A body made, or why not.
struct MadeBody {
    std::unique_ptr<CMesh> mesh; // null on failure
    // Why there is none: the file name (control characters escaped), the
    // line where known, the reader's message; a lattice's memory shortage.
    std::string error;
    std::string reason;                 // the reader's or importer's own words, without the file
    std::int64_t errorLine = 0;         // line of a text file where reading stopped; 0: none
    FileReason why;                     // the failure's reason, for the window's language
    bool cancelled = false;             // ImportSettings::cancel stopped an import
    std::string textureFile;            // a mesh-definition file's bitmap (MeshFileTextureName)
    std::optional<StateSettings> state; // a state file's settings (parameters, floor, time)
};

// Makes the body: a lattice as the window builds it (the parameters' values
// with the source's sizes; refused before it is built when it exceeds the
// memory budget), a mesh-definition file read with the parameters' spring
// values, an imported file (ImportBody with `import`), or a state file
// (ReadStateFile). Never throws for bad input; throws std::bad_alloc when
// memory runs out while building.
MadeBody MakeBody(const BodySource& source, const SimulationParameters& parameters,
                  const ImportSettings& import);

// A mesh-definition file's mesh as the reader leaves it, also when reading
// failed (m_error says why; the window shows it).
std::unique_ptr<CMesh> ReadMeshFile(const std::string& path,
                                    const SimulationParameters& parameters);

struct ImportedBody;

// "FILE:LINE: error CODE: MESSAGE" for a mesh whose reading failed, and when
// the reader gave a reason, a second line "FILE:LINE: REASON" (no line break
// at the end); control characters of the name are escaped.
std::string DescribeReadError(const std::string& fileName, const CMesh& mesh);
// "FILE:LINE: error: MESSAGE" for an import that failed ("FILE: error: MESSAGE"
// when the failure has no line); control characters of the name are escaped.
std::string DescribeImportError(const std::string& fileName, const ImportedBody& body);
