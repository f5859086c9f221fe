#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Why a file gave no body, state, scene or lesson, in a form any language can
// say: a code and its arguments, which are names, keys and numbers as the file
// or the program writes them, never words. The English message kept beside a
// reason is what the runner prints; the window says the reason in its own
// language (app/ReasonText.h).
enum class ReasonCode : std::uint8_t {
    Unknown,              // only the English message says why
    CannotOpen,           // the file cannot be opened
    CannotRead,           // it was opened, reading it failed
    CannotCreate,         // the file cannot be made for writing
    CannotWrite,          // writing it or putting it in place failed
    TooLarge,             // larger than the reader takes or the memory budget holds
    OverBudget,           // {bytes needed, bytes in the memory budget}
    OutOfMemory,          // memory ran out while the thing was made
    NotAState,            // no Gelvora state at all
    StateVersion,         // {layout version found, layout version read}
    DamagedState,         // a state whose content does not fit together
    StateValue,           // {field, value}: a setting outside what it may be
    NotJson,              // a scene that is no JSON text
    SceneNeedsNumber,     // {key}: a finite number
    SceneNeedsPositive,   // {key}: a number greater than 0
    SceneNeedsTriple,     // {key}: three numbers
    SceneNeedsFileName,   // {key}
    SceneNeedsIntegrator, // {key}
    SceneUnknownKey,      // {key}
    SceneNeedsOneSource,  // {key}: exactly one of "lattice", "file", "state"
    SceneNoBodies,        // {key}: no list of at least one body
    SceneValue,           // {key}: another value that is not what its key needs
    SceneBody,            // {key}: the body there could not be made; `cause` says why
    SceneBodyInside,      // {key, other key}: with contact, a body starts inside another
    NotALesson,           // no Gelvora lesson at all
    DamagedLesson,        // a lesson whose content does not fit together
    LessonBodyByCode,     // the journal holds a body made by code, which has no text
    NoHistory,            // the world keeps no history to make a lesson of
    HistoryStartUnfit,    // the history began without a body, with a held pull or comparing
    MeshDefinition,       // {the reader's MeshError code}: a mesh-definition file it refused
    LatticeTooLarge,      // {nx, ny, nz, bytes needed, bytes in the memory budget}
    // An imported file (meshfile/import/ImportReason.h):
    TetGenPartner,     // the other file of a TetGen pair is missing or unreadable
    EmptyFile,         // the file is empty
    NotASurface,       // no STL, OBJ, PLY or OFF surface the reader could read
    EndsEarly,         // the file ends before the mesh is whole
    NotFinite,         // a coordinate is no finite number
    NamesMissingPoint, // an element names a point the file does not have
    NamesMissingNode,  // an element names a node the file does not have
    NoTriangle,        // the surface has no triangle with an area
    NoVolume,          // no tetrahedron has a volume
    NoTetrahedra,      // the file holds no tetrahedra
    TooManyItems,      // more points or elements than are read
    NotGmsh,           // no valid Gmsh mesh
    NotVtk,            // no valid VTK mesh of tetrahedra
    NotTetGen,         // no valid TetGen mesh
};

struct FileReason {
    ReasonCode code = ReasonCode::Unknown;
    std::vector<std::string> args;
    std::string file;              // the file it is about; empty for a text read from memory
    std::int64_t line = 0;         // the line of a text file where reading stopped; 0: none
    std::vector<FileReason> cause; // empty, or the one reason this one rests on

    FileReason() = default;
    FileReason(ReasonCode c, std::vector<std::string> a = {}) : code(c), args(std::move(a)) {}

    // The same reason, about `name` unless it already names its file.
    FileReason OfFile(const std::string& name) const& {
        FileReason told = *this;
        if (told.file.empty()) {
            told.file = name;
        }
        return told;
    }
};
