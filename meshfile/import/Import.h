#pragma once

#include "ImportSettings.h"
#include "ImportedBody.h"

#include <string>
#include <string_view>

// The kinds of file a body can come from, told by the file name's extension
// (upper or lower case); everything else is a mesh-definition file.
enum class ImportKind {
    MeshDefinition, // the program's own text format (meshfile/MeshReader)
    GmshMesh,       // .msh
    Vtk,            // .vtk, legacy unstructured grid
    TetGen,         // .node with .ele beside it, or .ele with .node
    Surface,        // .stl, .obj, .ply, .off
};

ImportKind ImportKindOf(const std::string& fileName);
// True for a file name whose kind is not the mesh-definition format.
inline bool IsImportFile(const std::string& fileName) {
    return !fileName.empty() && ImportKindOf(fileName) != ImportKind::MeshDefinition;
}

// Largest file an import reads (1 GiB).
inline constexpr std::uint64_t kMaxImportFileBytes = std::uint64_t{1} << 30;

// Reads the file of any kind but MeshDefinition and makes its body: a volume
// mesh as it is, a closed surface filled with tetrahedra, an open surface as a
// shell. Never throws for bad input: a file that cannot become a body leaves
// the body without a mesh and `error` saying why.
ImportedBody ImportBody(const std::string& fileName, const ImportSettings& settings);

// The same from bytes in memory (the fuzzers' entry): `kind` says the format;
// for TetGen, `bytes` is the .node text and `partner` the .ele text.
ImportedBody ImportBodyFromBytes(ImportKind kind, std::string_view bytes,
                                 std::string_view extension, const ImportSettings& settings,
                                 std::string_view partner = {});
