// Files that are not Gelvora states, or are damaged, are refused with a
// message and give no mesh; writing goes through a temporary file.
#include "meshfile/state/StateFile.h"
#include "network/Mesh.h"
#include "tests/meshfile/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

namespace {

// A lattice of 2*2*1 = 4 nodes. The rows below rely on that count: 4 is the first node index out
// of range, and an array with one value per node must hold 4.
std::string SmallState() {
    CMesh mesh(2, 2, 1, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    StateSettings settings;
    settings.floorHeight = -2.0f;
    return FormatState(mesh, settings);
}

// `text` with the first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Just the first match is changed, so `from` has to be long enough to pick the right array. A
    // missing match is reported as a failure instead of quietly testing the good text.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// `text` is a std::string because most rows build it from a good state when the table is set up.
struct BadState {
    const char* what;
    std::string text;
    const char* message; // part of the expected message
};

TEST(StateFiles, ForeignAndDamagedTextIsRefusedWithItsReason) {
    const std::string good = SmallState();
    // Shows that the text the rows start from is accepted, so a refusal comes from the change a
    // row makes.
    ASSERT_EQ(ParseState(good).error, "");
    // Many rows spell out a tag, the line break and the first value, so they depend on the exact
    // layout FormatState writes. Taking one mass away leaves 3 of 4, and putting "1 " in front
    // makes five. Renaming "visited" to "seen" makes that array missing, while renaming it to
    // "fixed" gives two arrays of one name. The row with 2000000000 points expects the count to be
    // weighed against the length of the text and refused, not used as it stands.
    const BadState cases[] = {
        {"empty", "", "not a Gelvora state: not a VTK XML file"},
        {"mesh file", "NODES 2\n1 0 0 0 1\n", "not a VTK XML file"},
        {"legacy VTK", "# vtk DataFile Version 3.0\nx\nASCII\n", "not a VTK XML file"},
        {"other VTK type", Replaced(good, "\"UnstructuredGrid\"", "\"PolyData\""),
         "not a Gelvora state: a VTK file of type 'PolyData'"},
        {"no marker", Replaced(good, "GelvoraState", "SomethingElse"),
         "no GelvoraState field data"},
        {"newer layout", Replaced(good, "format=\"ascii\">\n1\n", "format=\"ascii\">\n2\n"),
         "layout version 2"},
        {"cut short", good.substr(0, good.size() / 2), "damaged state file"},
        {"cut in a tag", good.substr(0, good.find("Name=\"mass\"") + 4), "damaged state file"},
        {"stray closing tag", Replaced(good, "</Points>", "</Cells>"), "closes nothing open"},
        {"binary array",
         Replaced(good, "Name=\"mass\" format=\"ascii\"", "Name=\"mass\" format=\"binary\""),
         "array mass of PointData is not in ASCII"},
        {"appended data",
         Replaced(good, "</UnstructuredGrid>",
                  "<AppendedData>_xx</AppendedData></UnstructuredGrid>"),
         "only states in ASCII"},
        {"word for a number",
         Replaced(good, "Name=\"mass\" format=\"ascii\">\n0.2",
                  "Name=\"mass\" format=\"ascii\">\nheavy"),
         "'heavy' is not a valid value"},
        {"missing value",
         Replaced(good, "Name=\"mass\" format=\"ascii\">\n0.2\n",
                  "Name=\"mass\" format=\"ascii\">\n"),
         "array mass of PointData has 3 values, not 4"},
        {"extra value",
         Replaced(good, "Name=\"mass\" format=\"ascii\">\n", "Name=\"mass\" format=\"ascii\">\n1 "),
         "has more than 4 values"},
        {"missing array", Replaced(good, "Name=\"visited\"", "Name=\"seen\""),
         "no array visited in PointData"},
        {"double array", Replaced(good, "Name=\"visited\"", "Name=\"fixed\""),
         "two arrays fixed in PointData"},
        {"float as int",
         Replaced(good, "type=\"Float32\" Name=\"mass\"", "type=\"Int32\" Name=\"mass\""),
         "is Int32, not Float32"},
        {"flag of 2",
         Replaced(good, "Name=\"fixed\" format=\"ascii\">\n0",
                  "Name=\"fixed\" format=\"ascii\">\n2"),
         "'2' is not a valid value"},
        {"spring to nowhere",
         Replaced(good, "Name=\"connectivity\" format=\"ascii\">\n0 1",
                  "Name=\"connectivity\" format=\"ascii\">\n0 4"),
         "'4' is not a valid value"},
        {"spring to itself",
         Replaced(good, "Name=\"connectivity\" format=\"ascii\">\n0 1",
                  "Name=\"connectivity\" format=\"ascii\">\n1 1"),
         "joins node 1 to itself"},
        {"not a line",
         Replaced(good, "Name=\"types\" format=\"ascii\">\n3",
                  "Name=\"types\" format=\"ascii\">\n5"),
         "is not a line"},
        {"more points than text",
         Replaced(good, "NumberOfPoints=\"4\"", "NumberOfPoints=\"2000000000\""),
         "more points or cells than the file holds"},
        {"negative cells", Replaced(good, "NumberOfCells=\"", "NumberOfCells=\"-"),
         "no valid NumberOfPoints and NumberOfCells"},
        {"unknown integrator",
         Replaced(good, "Name=\"integrator\" NumberOfTuples=\"8\" format=\"ascii\">\n101",
                  "Name=\"integrator\" NumberOfTuples=\"8\" format=\"ascii\">\n69"),
         "unknown integrator 'Explicit'"},
        {"thousands of arrays",
         Replaced(
             good, "<PointData>",
             "<PointData>" +
                 [] {
                     std::string empty;
                     // The arrays have no name or type, so each would be faulty by itself. The
                     // expected message is about their number, which means the count has to be
                     // refused before a missing attribute is.
                     for (int i = 0; i < 1000; ++i) {
                         empty += "<DataArray/>";
                     }
                     return empty;
                 }()),
         "more arrays than a state has"},
        {"two pieces", Replaced(good, "</UnstructuredGrid>", "<Piece/></UnstructuredGrid>"),
         "exactly one piece"},
    };
    for (const BadState& bad : cases) {
        // Adds the row's name to every failure inside the loop; without it the output would not
        // tell which text was accepted.
        SCOPED_TRACE(bad.what);
        const LoadedState loaded = ParseState(bad.text);
        // A refusal needs both halves: no mesh, and a message with the right reason.
        EXPECT_EQ(loaded.mesh, nullptr);
        EXPECT_NE(loaded.error.find(bad.message), std::string::npos) << loaded.error;
    }
}

// `text` with the first value of the array `name` replaced by `value`.
std::string WithFirstValue(const std::string& text, const std::string& name,
                           const std::string& value) {
    // Finds the tag by its quoted name, then the values that start after its closing bracket and
    // line break.
    const std::size_t array = text.find("Name=\"" + name + "\"");
    EXPECT_NE(array, std::string::npos) << name;
    const std::size_t start = text.find(">\n", array) + 2;
    // The value ends at a blank or a line break, whichever comes first, so one number changes and
    // its neighbours stay. For "mass" that is the mass of node 0, which is why the messages below
    // name node 0.
    const std::size_t end = text.find_first_of(" \n", start);
    return std::string(text).replace(start, end - start, value);
}

// A state holds only what the command line accepts: a value outside its
// range is refused with the field's name.
TEST(StateFiles, ValuesOutsideTheCommandLinesRangesAreRefusedByName) {
    const std::string good = SmallState();
    // `field` is the name of the array to change, and for all but the mass rows it is also the
    // name the message has to give.
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // Most expected parts end with the comma after the value, so "the mass 0," cannot match a
    // message about 0.2. The words nan and inf are read as numbers, and it is the range check that
    // must turn them away; "is not a valid value" would be the wrong reason. TimeValue and
    // parameterDamping are tried with non-finite values alone, whereas a mass or a time increment
    // must also be above 0.
    const Case cases[] = {
        {"mass", "nan",
         "node 0 has the mass nan, but a mass must be a finite number greater than 0"},
        {"mass", "inf", "node 0 has the mass inf"},
        {"mass", "0", "node 0 has the mass 0,"},
        {"mass", "-0.2", "node 0 has the mass -0.2,"},
        {"parameterNodeMass", "-0.2",
         "the field parameterNodeMass is -0.2, but it must be a finite number greater than 0"},
        {"parameterTimeIncrement", "0", "the field parameterTimeIncrement is 0,"},
        {"parameterTimeIncrement", "-0.1", "the field parameterTimeIncrement is -0.1,"},
        {"TimeValue", "nan", "the field TimeValue is nan, but it must be a finite number"},
        {"TimeValue", "inf", "the field TimeValue is inf,"},
        {"parameterDamping", "nan", "the field parameterDamping is nan,"},
    };
    for (const Case& c : cases) {
        // Several rows share a field, so the trace gives the value as well.
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        const LoadedState loaded = ParseState(WithFirstValue(good, c.field, c.value));
        EXPECT_EQ(loaded.mesh, nullptr);
        EXPECT_NE(loaded.error.find(c.message), std::string::npos) << loaded.error;
    }
    // A tear strain of nan, too (written only when finite, so added here).
    StateSettings tearing;
    // Any finite strain would do; it makes FormatState write the array whose value is then
    // replaced by nan.
    tearing.parameters.tearStrain = 0.5f;
    CMesh mesh(2, 2, 1, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    const LoadedState torn =
        ParseState(WithFirstValue(FormatState(mesh, tearing), "parameterTearStrain", "nan"));
    EXPECT_EQ(torn.mesh, nullptr);
    EXPECT_NE(torn.error.find("the field parameterTearStrain is nan,"), std::string::npos)
        << torn.error;
}

TEST(StateFiles, MeshBeyondTheMemoryLimitIsRefusedBeforeItIsBuilt) {
    StateReadOptions options;
    // 1024 bytes are too few even for this mesh of 4 nodes. The same text loads under the default
    // options in the tests above, so the limit alone causes the refusal.
    options.memoryLimit = 1024;
    const LoadedState loaded = ParseState(SmallState(), options);
    EXPECT_EQ(loaded.mesh, nullptr);
    EXPECT_NE(loaded.error.find("the state's mesh needs about"), std::string::npos) << loaded.error;

    bmptest::TempDir dir("state-budget");
    // The file holds 4096 blanks and is no state at all, yet the expected message speaks of its
    // size. The size must therefore be checked before the content is parsed. The limit of 1024
    // bytes appears in the message as 1.0 KiB.
    const std::string file = dir.Write("big.vtu", std::vector<std::uint8_t>(4096, ' '));
    EXPECT_EQ(ReadStateFile(file, options).error,
              file + ": the file is larger than the memory budget (1.0 KiB)");
}

TEST(StateFiles, UnreadableFilesAreNamedInTheMessage) {
    bmptest::TempDir dir("state-files");
    const std::string fifo = dir.PathOf("pipe.vtu");
    // Opening a FIFO for reading normally waits until someone opens it for writing, which nobody
    // does here. A reader that opened it without looking at its type first could hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The empty name gives the folder itself. /dev/zero delivers bytes without end, so reading it
    // to its end would not finish; it too must be refused by its type.
    const std::pair<std::string, const char*> unreadable[] = {
        {dir.PathOf("missing.vtu"), "no such file"},
        {dir.PathOf(""), "a directory, not a file"},
        {fifo, "a FIFO, not a file"},
        {"/dev/zero", "a device, not a file"},
    };
    for (const auto& [name, reason] : unreadable) {
        const LoadedState loaded = ReadStateFile(name);
        EXPECT_EQ(loaded.mesh, nullptr);
        // The whole message is compared here, so the file's name has to stand in front and the
        // reason in parentheses.
        EXPECT_EQ(loaded.error, name + ": cannot open the file (" + reason + ")");
    }
    // This file can be opened, so the refusal comes from its content. It holds a zero byte, and
    // the parser's message must still come through with the file name in front.
    const std::string foreign = dir.Write("picture.vtu", {'B', 'M', 0, 1, 2});
    EXPECT_EQ(ReadStateFile(foreign).error, foreign + ": not a Gelvora state: not a VTK XML file");
}

TEST(StateFiles, WritingReplacesTheFileOnlyWhenComplete) {
    bmptest::TempDir dir("state-write");
    const std::string file = dir.PathOf("state.vtu");
    const CMesh mesh(2, 1, 1, 0.5f);
    ASSERT_EQ(WriteStateFile(file, mesh, {}), "");
    // Read in binary mode, so the comparison with FormatState sees the bytes as they are in the
    // file.
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, FormatState(mesh, {}));
    // The folder may hold one entry, the state itself; a leftover temporary file would make it
    // two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.PathOf("")), {}), 1)
        << "no temporary file is left behind";

    // A link's target is replaced, not the link; a device is written, never replaced.
    const std::string link = dir.PathOf("link.vtu");
    std::filesystem::create_symlink(file, link);
    // Three nodes against the first mesh's two, so the node count shows which of the two meshes a
    // file holds.
    const CMesh other(3, 1, 1, 0.5f);
    ASSERT_EQ(WriteStateFile(link, other, {}), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The state was written through the link but is read back through the target's own path, which
    // shows that the target got the new content.
    EXPECT_EQ(ParseState(FormatState(other, {})).mesh->m_nodeCount,
              ReadStateFile(file).mesh->m_nodeCount);
    // Writing a temporary file and renaming it over the name would turn the device into an
    // ordinary file, so a device needs a path of its own. The next check makes sure it is still a
    // device.
    ASSERT_EQ(WriteStateFile("/dev/null", mesh, {}), "");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // The message names the file the caller asked for, not a temporary one.
    const std::string intoMissingFolder = dir.PathOf("no such folder/state.vtu");
    EXPECT_EQ(WriteStateFile(intoMissingFolder, mesh, {}), "cannot create " + intoMissingFolder);
}

} // namespace

// A world's state keeps its bodies, its lattice bodies and surface; a table
// that does not fit the mesh is refused.
TEST(StateFiles, AWorldKeepsItsBodiesAndRefusesATableThatDoesNotFit) {
    CMesh mesh(2, 2, 1, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    // Two triangles over the four nodes, with indices from 0 to 3.
    mesh.m_surfaceTriangles = {0, 1, 2, 1, 3, 2};
    // Body 0 is a lattice of 3*1*1 = 3 nodes, which has to agree with the node count given for it
    // in the table below.
    mesh.m_latticeBodies = {{0, {3, 1, 1}}};
    StateSettings settings;
    // The bodies must follow one another without a gap and cover the mesh: the first has nodes 0
    // to 2, the second starts at 3 and has one, and 3 + 1 = 4. A name with an umlaut and sources
    // with blanks show that such text comes back unchanged.
    settings.bodies.bodies = {{"unten", 0, 3, false, "lattice 3 1 1"},
                              {"Stütze", 3, 1, true, "file a b.stl"}};
    const std::string good = FormatState(mesh, settings);
    const LoadedState loaded = ParseState(good);
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings.bodies, settings.bodies);
    EXPECT_EQ(loaded.mesh->m_surfaceTriangles, mesh.m_surfaceTriangles);
    EXPECT_EQ(loaded.mesh->m_latticeBodies, mesh.m_latticeBodies);
    // Writing the loaded state again also covers fields that are not compared one by one above.
    EXPECT_EQ(FormatState(*loaded.mesh, loaded.settings), good);

    // Each row breaks one agreement. Starting body 1 at node 2 overlaps body 0, which ends before
    // 3. Counts of 3 and 0 leave node 3 without a body. Node 9 lies beyond the last index, 3. A
    // lattice of 2*1*1 = 2 nodes does not fit the 3 nodes of body 0.
    const BadState cases[] = {
        {"a gap between bodies",
         Replaced(good, "Name=\"bodyFirstNode\" NumberOfTuples=\"2\" format=\"ascii\">\n0\n3",
                  "Name=\"bodyFirstNode\" NumberOfTuples=\"2\" format=\"ascii\">\n0\n2"),
         "body 1 does not start where the one before ends"},
        {"nodes left over",
         Replaced(good, "Name=\"bodyNodeCount\" NumberOfTuples=\"2\" format=\"ascii\">\n3\n1",
                  "Name=\"bodyNodeCount\" NumberOfTuples=\"2\" format=\"ascii\">\n3\n0"),
         "do not cover the mesh's nodes"},
        {"a name short", Replaced(good, "Name=\"bodyNames\"", "Name=\"otherNames\""),
         "names or sources do not match"},
        {"a triangle to nowhere",
         Replaced(good,
                  "Name=\"surfaceTriangles\" NumberOfComponents=\"3\" NumberOfTuples=\"2\" "
                  "format=\"ascii\">\n0 1 2",
                  "Name=\"surfaceTriangles\" NumberOfComponents=\"3\" NumberOfTuples=\"2\" "
                  "format=\"ascii\">\n0 1 9"),
         "'9' is not a valid value"},
        {"a lattice of other sizes",
         Replaced(good,
                  "Name=\"bodyLattice\" NumberOfComponents=\"3\" NumberOfTuples=\"2\" "
                  "format=\"ascii\">\n3 1 1",
                  "Name=\"bodyLattice\" NumberOfComponents=\"3\" NumberOfTuples=\"2\" "
                  "format=\"ascii\">\n2 1 1"),
         "the lattice of body 0 does not match its node count"},
    };
    for (const BadState& bad : cases) {
        SCOPED_TRACE(bad.what);
        const LoadedState refused = ParseState(bad.text);
        EXPECT_EQ(refused.mesh, nullptr);
        EXPECT_NE(refused.error.find(bad.message), std::string::npos) << refused.error;
    }
}

// A state of one imported body keeps its surface and the sides its faces had
// first (what a cut took away); a lattice's state has neither.
TEST(StateFiles, OneBodyKeepsItsSurfaceAndItsFirstSides) {
    CMesh mesh(2, 2, 1, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    const std::string lattice = FormatState(mesh, StateSettings{});
    // Looks for the bare word, so no array with "surface" in its name may be present.
    EXPECT_EQ(lattice.find("surface"), std::string::npos);

    // The same mesh now stands for an imported body: it is no longer marked as a lattice and gets
    // a surface.
    mesh.m_isLattice = false;
    mesh.m_surfaceTriangles = {0, 1, 2, 1, 3, 2};
    // Called once the triangles are in place, since it notes the sides that the faces have at this
    // moment.
    mesh.m_surface.NoteFirstSides(mesh);
    const std::string text = FormatState(mesh, StateSettings{});
    const LoadedState loaded = ParseState(text);
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.mesh->m_surfaceTriangles, mesh.m_surfaceTriangles);
    // Asserted because the next line follows the pointer. That line compares what the pointers
    // refer to, as each mesh has a list of its own.
    ASSERT_NE(loaded.mesh->m_surface.FirstSides(), nullptr);
    EXPECT_EQ(*loaded.mesh->m_surface.FirstSides(), *mesh.m_surface.FirstSides());
    EXPECT_EQ(FormatState(*loaded.mesh, loaded.settings), text);
}
