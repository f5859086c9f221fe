/*
 * Checks the readers of volume meshes (Gmsh MSH, legacy VTK and TetGen pairs) both through the
 * whole import and by direct calls. Sample files and strings built in memory go through ImportBody
 * or ImportBodyFromBytes, which give a body with counts, volume, notes or an error. The direct
 * calls to the readers expose what the body does not show: the failure's line and the effect of a
 * memory budget. Expected counts are worked out by geometry from tiny meshes, so a changed sample
 * or fixture string means working them out again.
 */
#include "meshfile/import/GmshMeshReader.h"
#include "meshfile/import/Import.h"
#include "meshfile/import/TetGenReader.h"
#include "meshfile/import/VtkReader.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// File names are appended directly, so the macro's folder has to end in a separator.
const std::string kSamples = GELVORA_IMPORT_SAMPLES;

// The unit cube of six tetrahedra in every volume format and encoding.
TEST(VolumeReaders, EveryFormatGivesTheSameCube) {
    // The TetGen cube is listed by both of its files: opening either the .node or the .ele has to
    // find the other one and give the same body.
    for (const char* name :
         {"cube-2.2.msh", "cube-2.2-binary.msh", "cube-4.1.msh", "cube-4.1-binary.msh", "cube.vtk",
          "cube-binary.vtk", "cube-5.1.vtk", "cube.node", "cube.ele"}) {
        SCOPED_TRACE(name);
        const ImportedBody body = ImportBody(kSamples + name, {});
        ASSERT_TRUE(body.mesh) << body.error;
        EXPECT_EQ(body.mesh->m_nodeCount, 8);
        EXPECT_EQ(body.springs, 19); // 12 cube edges, 6 face diagonals, 1 space diagonal
        // Six tetrahedra have 24 faces. The 12 on the outside (two on each cube face) are the
        // surface; the other 12 are 6 inner faces, each counted from both sides.
        EXPECT_EQ(body.tetrahedra, 6);
        EXPECT_EQ(body.surface.size(), 12u);
        EXPECT_DOUBLE_EQ(body.volume, 1.0);
        // The unit cube is scaled to an edge of 3, while the volume above stays 1.0, in the file's
        // units.
        EXPECT_DOUBLE_EQ(body.scale, 3.0);
    }
}

TEST(VolumeReaders, OtherElementsAreLeftOutWithANote) {
    const ImportedBody body = ImportBody(kSamples + "two-tetrahedra.msh", {});
    ASSERT_TRUE(body.mesh) << body.error;
    EXPECT_EQ(body.tetrahedra, 2);
    EXPECT_EQ(body.mesh->m_nodeCount, 5);
    // Two tetrahedra have 6 edges each and share the 3 of their common face: 6 + 6 - 3 = 9
    // springs.
    EXPECT_EQ(body.springs, 9);
    EXPECT_EQ(body.surface.size(), 6u); // the shared face is inside
    // An assertion rather than an expectation, because the next lines index the first two notes.
    ASSERT_GE(body.notes.size(), 2u);
    EXPECT_EQ(body.notes[0], "1 elements of type 2 left out (not tetrahedra)");
    EXPECT_EQ(body.notes[1], "1 elements of type 15 left out (not tetrahedra)");

    // CELLS 3 11 announces three cells in 11 integers: 5 for the tetrahedron, 2 for the vertex and
    // 4 for the triangle, each with its leading corner count. Types 1 and 5 are left out, with one
    // note for each type.
    const ReadOutcome<VolumeMesh> vtk = ReadVtkMesh(
        "# vtk DataFile Version 3.0\nt\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 5 float\n"
        "0 0 0 1 0 0 0 1 0 0 0 1 9 9 9\nCELLS 3 11\n4 0 1 2 3\n1 4\n3 0 1 2\n"
        "CELL_TYPES 3\n10 1 5\n");
    ASSERT_FALSE(vtk.failed) << vtk.failure.message;
    EXPECT_EQ(vtk.mesh.tetrahedra.size(), 1u);
    EXPECT_EQ(vtk.mesh.notes.size(), 2u);
}

// Hostile and broken files: each fails with a message, never crashes, never
// allocates by a count the file cannot back.
struct BrokenCase {
    // Shown by SCOPED_TRACE when the row fails.
    const char* what;
    ImportKind kind;
    std::string bytes;
    // Contents of the second TetGen file, here the elements; empty for the formats that need one
    // file.
    std::string partner;
    // A part of the error that singles out the intended reason, so a row cannot pass by failing
    // for another one.
    const char* messagePart;
};

// Wraps the two sections in an ASCII MSH 2.2 file. The callers write the count lines themselves,
// which lets a row announce a count its data does not match. Each argument must end in a line
// break, since the end marker follows it directly.
std::string Msh22(const std::string& nodes, const std::string& elements) {
    return "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" + nodes + "$EndNodes\n$Elements\n" +
           elements + "$EndElements\n";
}

// The count, then nodes 1 to 4: the origin and the unit points on the three axes.
const std::string kTetNodes = "4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n";

TEST(VolumeReaders, BrokenFilesFailWithAReason) {
    // The four bytes after the format line are the integer 1, by which a reader of binary MSH
    // tells the byte order. They contain NULs, so the string below is built with a length; from
    // the bare pointer it would end after the first byte.
    static constexpr char kBinaryHeader[] = "$MeshFormat\n2.2 1 8\n\1\0\0\0\n$EndMeshFormat\n";
    const std::string binaryHeader(kBinaryHeader, sizeof kBinaryHeader - 1);
    // The rows put a count against what follows it. Four binary nodes need 4 * (4 + 24) = 112
    // bytes, but 20 are there. The binary element block claims 2147483647 elements where the
    // section announces 1. CELLS 2 5 is used up by its first cell. Strings with NUL bytes need
    // their explicit length.
    const BrokenCase cases[] = {
        {"empty", ImportKind::GmshMesh, "", "", "$MeshFormat"},
        {"not a mesh", ImportKind::GmshMesh, "solid x\n", "", "$MeshFormat"},
        {"format 3", ImportKind::GmshMesh, "$MeshFormat\n3.0 0 8\n$EndMeshFormat\n", "",
         "not read"},
        {"huge node count", ImportKind::GmshMesh, Msh22("900000000000\n1 0 0 0\n", "0\n"), "",
         "more than the rest"},
        {"count past 32 bits", ImportKind::GmshMesh, Msh22("99999999999999999999\n", "0\n"), "",
         "node count"},
        {"node tag twice", ImportKind::GmshMesh, Msh22("2\n1 0 0 0\n1 1 1 1\n", "0\n"), "",
         "given twice"},
        {"unknown node", ImportKind::GmshMesh, Msh22(kTetNodes, "1\n1 4 0 1 2 3 9\n"), "",
         "node 9"},
        {"not a number", ImportKind::GmshMesh, Msh22("1\n1 0 nan 0\n", "0\n"), "",
         "three coordinates"},
        {"no elements", ImportKind::GmshMesh,
         "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n0\n$EndNodes\n", "", "no $Elements"},
        {"only points", ImportKind::GmshMesh, Msh22(kTetNodes, "1\n1 15 0 1\n"), "",
         "no tetrahedra"},
        {"flat tetrahedron", ImportKind::GmshMesh,
         Msh22("4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 1 1 0\n", "1\n1 4 0 1 2 3 4\n"), "", "degenerate"},
        {"section without end", ImportKind::GmshMesh,
         "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Comments\nx\n", "", "has no $EndComments"},
        {"binary nodes cut short", ImportKind::GmshMesh,
         binaryHeader + "$Nodes\n4\n" + std::string(20, '\0'), "", "more than the rest"},
        {"binary element block too large", ImportKind::GmshMesh,
         binaryHeader + "$Nodes\n0\n\n$EndNodes\n$Elements\n1\n" +
             std::string("\4\0\0\0\xff\xff\xff\x7f\0\0\0\0", 12),
         "", "does not fit"},
        {"msh 4.1 block larger than its count", ImportKind::GmshMesh,
         "$MeshFormat\n4.1 0 8\n$EndMeshFormat\n$Nodes\n1 1 1 1\n3 1 0 5\n1\n", "", "node block"},
        {"vtk header", ImportKind::Vtk, "hello\n", "", "legacy VTK"},
        {"vtk polydata", ImportKind::Vtk,
         "# vtk DataFile Version 3.0\nt\nASCII\nDATASET POLYDATA\n", "", "UNSTRUCTURED_GRID"},
        {"vtk huge points", ImportKind::Vtk,
         "# vtk DataFile Version 3.0\nt\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 4000000000 "
         "float\n0 0 0\n",
         "", "more than the rest"},
        {"vtk cell out of range", ImportKind::Vtk,
         "# vtk DataFile Version 3.0\nt\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 4 float\n"
         "0 0 0 1 0 0 0 1 0 0 0 1\nCELLS 1 5\n4 0 1 2 -7\nCELL_TYPES 1\n10\n",
         "", "point -7"},
        {"vtk cell list short", ImportKind::Vtk,
         "# vtk DataFile Version 3.0\nt\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 4 float\n"
         "0 0 0 1 0 0 0 1 0 0 0 1\nCELLS 2 5\n4 0 1 2 3\nCELL_TYPES 2\n10 10\n",
         "", "shorter"},
        {"vtk types disagree", ImportKind::Vtk,
         "# vtk DataFile Version 3.0\nt\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 4 float\n"
         "0 0 0 1 0 0 0 1 0 0 0 1\nCELLS 1 5\n4 0 1 2 3\nCELL_TYPES 2\n10 10\n",
         "", "different"},
        {"vtk binary cut short", ImportKind::Vtk,
         "# vtk DataFile Version 3.0\nt\nBINARY\nDATASET UNSTRUCTURED_GRID\nPOINTS 4 double\n"
         "\x3f\xf0",
         "", "more than the rest"},
        {"tetgen 2-D", ImportKind::TetGen, "3 2 0 0\n", "0 4 0\n", "dimension"},
        {"tetgen point missing", ImportKind::TetGen, "4 3 0 0\n1 0 0 0\n2 1 0 0\n",
         "1 4 0\n1 1 2 3 4\n", "more than the rest"},
        {"tetgen corner out of range", ImportKind::TetGen,
         "4 3 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n", "1 4 0\n1 1 2 3 5\n", "point 5"},
        {"tetgen numbering", ImportKind::TetGen, "1 3 0 0\n7 0 0 0\n", "", "start at 0 or 1"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The extension stays empty: the row's kind says which format the bytes are in.
        const ImportedBody body = ImportBodyFromBytes(c.kind, c.bytes, "", {}, c.partner);
        EXPECT_FALSE(body.mesh);
        EXPECT_NE(body.error.find(c.messagePart), std::string::npos) << body.error;
    }
}

TEST(VolumeReaders, TextErrorsNameTheirLine) {
    const ReadOutcome<VolumeMesh> read = ReadGmshMesh(Msh22(kTetNodes, "1\n1 4 0 1 2 3 9\n"));
    ASSERT_TRUE(read.failed);
    EXPECT_EQ(read.failure.line, 13);
}

// Counts whose import would pass the budget are refused while they are read,
// in every reader; within it the same files are bodies.
TEST(VolumeReaders, CountsBeyondTheBudgetAreRefusedBeforeTheyAreRead) {
    // Each text stays below 8 KB, far under the 64 KiB budget, so a refusal comes from the memory
    // the import would need and not from the file's size.
    constexpr int kTetrahedra = 400;
    std::string ele = std::to_string(kTetrahedra) + " 4 0\n";
    std::string mshElements = std::to_string(kTetrahedra) + "\n";
    // The second number counts integers: a corner count and four corners make 5 a cell, 2000 in
    // all.
    std::string vtkCells =
        "CELLS " + std::to_string(kTetrahedra) + " " + std::to_string(5 * kTetrahedra) + "\n";
    std::string vtkTypes = "CELL_TYPES " + std::to_string(kTetrahedra) + "\n";
    for (int t = 0; t < kTetrahedra; ++t) {
        // The TetGen text numbers from 0 and the MSH text from 1, each matching its own node list.
        ele += std::to_string(t) + " 0 1 2 3\n";
        mshElements += std::to_string(t + 1) + " 4 0 1 2 3 4\n";
        vtkCells += "4 0 1 2 3\n";
        vtkTypes += "10\n";
    }
    const std::string vtk = "# vtk DataFile Version 3.0\nt\nASCII\nDATASET UNSTRUCTURED_GRID\n"
                            "POINTS 4 float\n0 0 0 1 0 0 0 1 0 0 0 1\n" +
                            vtkCells + vtkTypes;
    const std::string node = "4 3 0 0\n0 0 0 0\n1 1 0 0\n2 0 1 0\n3 0 0 1\n";
    const std::uint64_t small = std::uint64_t{64} * 1024;
    // The message is checked up to the point count and then for the budget, leaving the estimate
    // in between open.
    const std::string refused = "the file's 4 points and ";
    const ReadOutcome<VolumeMesh> read[] = {
        ReadTetGenMesh(node, ele, small),
        ReadGmshMesh(Msh22(kTetNodes, mshElements), small),
        ReadVtkMesh(vtk, small),
    };
    for (const ReadOutcome<VolumeMesh>& outcome : read) {
        EXPECT_TRUE(outcome.failed);
        EXPECT_NE(outcome.failure.message.find(refused), std::string::npos)
            << outcome.failure.message;
        EXPECT_NE(outcome.failure.message.find("the memory budget is 64.0 KiB"), std::string::npos)
            << outcome.failure.message;
    }
    EXPECT_FALSE(ReadTetGenMesh(node, ele, 1 << 20).failed);
    EXPECT_FALSE(ReadGmshMesh(Msh22(kTetNodes, mshElements), 1 << 20).failed);
    EXPECT_FALSE(ReadVtkMesh(vtk, 1 << 20).failed);
}

// Tetrahedra stacked on the same four corners are one tetrahedron, with a note.
TEST(VolumeReaders, RepeatedTetrahedraAreMergedWithANote) {
    const std::string node = "4 3 0 0\n0 0 0 0\n1 1 0 0\n2 0 1 0\n3 0 0 1\n";
    // Tetrahedron 1 lists the corners backwards, so equality must not depend on their order. Of
    // the three one remains, and the note counts the 2 that went.
    const std::string ele = "3 4 0\n0 0 1 2 3\n1 3 2 1 0\n2 0 1 2 3\n";
    ImportSettings settings;
    settings.keepUnits = true;
    const ImportedBody body = ImportBodyFromBytes(ImportKind::TetGen, node, "", settings, ele);
    ASSERT_TRUE(body.mesh) << body.error;
    EXPECT_EQ(body.tetrahedra, 1);
    // The corner tetrahedron of the unit cube has a sixth of its volume.
    EXPECT_DOUBLE_EQ(body.volume, 1.0 / 6.0);
    EXPECT_EQ(body.springs, 6);
    ASSERT_FALSE(body.notes.empty());
    EXPECT_EQ(body.notes[0], "2 repeated tetrahedra (the same four corners as another) merged");
}

// Only the last extension is exchanged, so "body.1" keeps its dot. An extension all in capitals
// gets a partner in capitals, mixed case gets a lower-case one, and a name of another format has
// no partner.
TEST(VolumeReaders, TetGenPairsNameEachOther) {
    EXPECT_EQ(TetGenPartner("a/body.1.node"), "a/body.1.ele");
    EXPECT_EQ(TetGenPartner("body.ele"), "body.node");
    EXPECT_EQ(TetGenPartner("UP.NODE"), "UP.ELE");
    EXPECT_EQ(TetGenPartner("Up.Ele"), "Up.node");
    EXPECT_EQ(TetGenPartner("body.msh"), "");
}

// Case does not matter, and an extension none of the importers claims means a mesh definition. In
// the last name the dot belongs to the folder, so the file itself has no extension.
TEST(VolumeReaders, KindsComeFromTheExtension) {
    EXPECT_EQ(ImportKindOf("x.MSH"), ImportKind::GmshMesh);
    EXPECT_EQ(ImportKindOf("x.vtk"), ImportKind::Vtk);
    EXPECT_EQ(ImportKindOf("x.Stl"), ImportKind::Surface);
    EXPECT_EQ(ImportKindOf("x.ply"), ImportKind::Surface);
    EXPECT_EQ(ImportKindOf("gall bladder (full).dat"), ImportKind::MeshDefinition);
    EXPECT_EQ(ImportKindOf("folder.stl/mesh"), ImportKind::MeshDefinition);
}

} // namespace
