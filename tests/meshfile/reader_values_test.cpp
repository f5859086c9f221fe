// Node values, offset and factor, the spring and fix lists, and where TEXTURE looks.
#include "ReaderTestSupport.h"
#include "meshfile/MeshReader.h"
#include "meshfile/Messages.h"
#include "meshfile/TexturePath.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// EXPECT_EQ compares the floats exactly, with no tolerance, so the expected values must round to
// the very floats the reader stores. Results that pass through a sine need EXPECT_NEAR instead.
void ExpectPosition(const CNode& node, float x, float y, float z) {
    EXPECT_EQ(node.m_position[0], x);
    EXPECT_EQ(node.m_position[1], y);
    EXPECT_EQ(node.m_position[2], z);
}

// The lines come in the order 3, 1, 2, and each must land in Nodes()[number - 1]. They also vary
// the blanks: "1:( 1, 2, 3)4" has blanks after the parenthesis and commas but none before the
// mass, and must still give (1,2,3) with mass 4.
TEST(ReaderValues, NodeLinesInAnyOrderSetPositionAndMassByNumber) {
    const auto mesh = ReadText("MESH_DEFINITION\nNODES 3\n3:(0.5,-1.25,2) 0.125\n"
                               "  1:( 1, 2, 3)4\n2:(-0,1e-2,+7) 1.5\nSPRINGS\n");
    // An ASSERT, because the lines below index three nodes and must not run when the read failed.
    ASSERT_EQ(mesh->m_error, Ok) << MeshErrorMessage(mesh->m_error);
    ASSERT_EQ(mesh->m_nodeCount, 3);
    ExpectPosition(mesh->Nodes()[0], 1, 2, 3);
    // Node 2 is written as "-0,1e-2,+7", which covers a sign and an exponent. Since -0 equals 0
    // under ==, the sign of the zero is not checked.
    ExpectPosition(mesh->Nodes()[1], 0, 0.01f, 7);
    ExpectPosition(mesh->Nodes()[2], 0.5f, -1.25f, 2);
    EXPECT_EQ(mesh->Nodes()[0].m_mass, 4.0f);
    EXPECT_EQ(mesh->Nodes()[1].m_mass, 1.5f);
    EXPECT_EQ(mesh->Nodes()[2].m_mass, 0.125f);
    EXPECT_FALSE(mesh->m_isLattice);
    EXPECT_EQ(mesh->m_texture, nullptr);
}

// One row of the placement table. Each line in `lines` must end with a newline, because the node
// line is appended straight after it; an empty string puts the node line directly after NODES.
struct PlacementCase {
    const char* name;
    const char* lines; // between NODES and the node line
    float x, y, z;     // where the node listed at (0,1,0) ends up
};

// Rows print as their name in test listings.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderPlacement : public testing::TestWithParam<PlacementCase> {};

// Row TranslateAndScale tells the two orders apart: (0+1, 1+0, 0+0) * 2 gives (2,2,0), while
// scaling first and then adding the offset would give (1,2,0).
TEST_P(ReaderPlacement, OffsetThenFactor) {
    const PlacementCase& c = GetParam();
    // The first piece is made a std::string so that + joins text; two plain character pointers
    // cannot be added.
    const auto mesh =
        ReadText(std::string("MESH_DEFINITION\nNODES 1\n") + c.lines + "1:(0,1,0) 1\nSPRINGS\n");
    ASSERT_EQ(mesh->m_error, Ok) << MeshErrorMessage(mesh->m_error);
    ExpectPosition(mesh->Nodes()[0], c.x, c.y, c.z);
}

// The rows pin down where reading a line stops. In "(1,2 ,3)" the blank before the second comma
// ends the reading, so the offset is (1,2,0) and the node ends at (1,3,0). Blanks after the
// parenthesis or after a comma are skipped, so "( 1, -2,\t0.5) junk" gives 1, 1-2 = -1 and 0.5,
// and the text behind it is ignored. A bad value is no error here: the test expects Ok for every
// row.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderPlacement,
    testing::Values(PlacementCase{"None", "", 0, 1, 0},
                    // (p + t) * s
                    PlacementCase{"TranslateAndScale", "TRANSLATE (1,0,0)\nSCALE 2\n", 2, 2, 0},
                    PlacementCase{"BlanksInsideTranslate", "TRANSLATE  ( 1, -2,\t0.5) junk\n", 1,
                                  -1, 0.5f},
                    PlacementCase{"ScaleOnly", "SCALE 0.5 // half\n", 0, 0.5f, 0},
                    // Unreadable numbers keep the neutral values: offset components 0, factor 1.
                    PlacementCase{"TranslateUnreadable", "TRANSLATE (a,b,c)\n", 0, 1, 0},
                    PlacementCase{"TranslateBlankBeforeComma", "TRANSLATE (1,2 ,3)\n", 1, 3, 0},
                    PlacementCase{"TranslateWithoutParenthesis", "TRANSLATE 1,2,3\n", 0, 1, 0},
                    PlacementCase{"ScaleUnreadable", "SCALE x\n", 0, 1, 0},
                    PlacementCase{"ScaleMissing", "SCALE\n", 0, 1, 0},
                    PlacementCase{"ScaleNotFinite", "SCALE inf\n", 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ROTATE stands before TRANSLATE and SCALE in the text, yet it must act last. The node at the
// origin becomes (0+1)*2 = 2 on x and is then turned. Were the rotation done first, the origin
// would turn onto itself and both copies would end at (2,0,0).
TEST(ReaderValues, OffsetAndFactorApplyBeforeTheRotation) {
    const auto mesh = ReadText("MESH_DEFINITION\nNODES 1\nROTATE 2 Y\nTRANSLATE (1,0,0)\n"
                               "SCALE 2\n1:(0,0,0) 1\nSPRINGS\n");
    ASSERT_EQ(mesh->m_error, Ok);
    // ROTATE 2 makes two nodes of the one listed. The first is the unturned one, so it can be
    // compared exactly.
    ExpectPosition(mesh->Nodes()[0], 2, 0, 0);
    // Half a turn about Y takes (2,0,0) to (-2,0,0), up to float sines.
    EXPECT_NEAR(mesh->Nodes()[1].m_position[0], -2.0f, 1e-6f);
    // The sine of pi rounded to float is about 9e-8 in size rather than 0; times 2 it stays well
    // inside the tolerance.
    EXPECT_NEAR(mesh->Nodes()[1].m_position[2], 0.0f, 1e-6f);
}

// One row of the fix table. `fixed` lists every node expected to be fixed; a node missing from it
// is expected to be free.
struct FixCase {
    const char* name;
    const char* lines;   // after the springs header of a four-node mesh
    std::set<int> fixed; // node numbers, 1-based
};

// Rows print as their name in test listings.
void PrintTo(const FixCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderFixList : public testing::TestWithParam<FixCase> {};

// All four nodes are checked in each row, so a node fixed by mistake fails the row just as a
// missed one does.
TEST_P(ReaderFixList, FixesTheListedNodes) {
    const FixCase& c = GetParam();
    const auto mesh = ReadText(std::string("MESH_DEFINITION\nNODES 4\n1:(0,0,0) 1\n2:(1,0,0) 1\n"
                                           "3:(2,0,0) 1\n4:(3,0,0) 1\nSPRINGS\n") +
                               c.lines);
    ASSERT_EQ(mesh->m_error, Ok) << MeshErrorMessage(mesh->m_error) << " at line "
                                 << mesh->m_errorLine;
    for (int number = 1; number <= 4; ++number) {
        // The file counts nodes from 1 and the array from 0. A set holds a number at most once, so
        // count gives 0 or 1.
        EXPECT_EQ(mesh->Nodes()[number - 1].m_fixed, c.fixed.count(number) == 1) << number;
    }
}

// A line is read up to the first character that does not continue the list: "1, 2,\t3" goes on
// because the blanks follow commas, while "1 ,2" stops after 1 and "2;3" after 2. An empty line
// does not end the list, so SeveralLines still reaches node 4. "FIXED 3" opens the list as FIX
// does, but its own 3 is ignored and just the 2 on the next line counts.
INSTANTIATE_TEST_SUITE_P(Table, ReaderFixList,
                         testing::Values(FixCase{"Commas", "FIX\n1,2,3\n", {1, 2, 3}},
                                         FixCase{"BlankAfterComma", "FIX\n1, 2,\t3\n", {1, 2, 3}},
                                         FixCase{"BlankBeforeCommaEndsTheLine", "FIX\n1 ,2\n", {1}},
                                         FixCase{"OtherCharacterEndsTheLine", "FIX\n2;3\n", {2}},
                                         FixCase{"SeveralLines", "FIX\n  1\n\n4 // last\n", {1, 4}},
                                         FixCase{"HighestNumber", "FIX\n4\n", {4}},
                                         FixCase{"NumbersOnTheFixLineFixNothing", "FIX 1,2\n", {}},
                                         FixCase{
                                             "AnyLineStartingWithFix", "(1,2)\nFIXED 3\n2\n", {2}},
                                         FixCase{"NoFixList", "(1,2)\n", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The header is known by its start, so "SPRINGS and anything" opens the list, and text after a
// spring's closing parenthesis is ignored.
TEST(ReaderValues, SpringLinesAndTheFixLine) {
    const auto mesh = ReadText("MESH_DEFINITION\nNODES 3\n1:(0,0,0) 1\n2:(1,0,0) 1\n3:(2,0,0) 1\n"
                               "SPRINGS and anything\n( 1, 2) first\n(2,3)// second\n"
                               "  (3,1)\n(1,2)\nFIX\n");
    ASSERT_EQ(mesh->m_error, Ok) << MeshErrorMessage(mesh->m_error);
    // Joining the same nodes twice gives two springs; the FIX line adds none.
    EXPECT_EQ(SpringCount(*mesh), 4);
    // SpringsBetween takes indices from 0, so the file's (1,2) is asked for as 0, 1 and its (3,1)
    // as 2, 0.
    EXPECT_EQ(SpringsBetween(*mesh, 0, 1), 2);
    EXPECT_EQ(SpringsBetween(*mesh, 1, 2), 1);
    EXPECT_EQ(SpringsBetween(*mesh, 2, 0), 1);
}

// The lines run from 9999 down to 1, so the highest number is stored first. Each node's z is its
// own number, which shows that Nodes()[9998] got the line of node 9999; a float holds that number
// exactly.
TEST(ReaderValues, LargestNodeCountIsAccepted) {
    std::string text = "MESH_DEFINITION\nNODES 9999\n";
    for (int i = 9999; i >= 1; --i) {
        text += std::to_string(i) + ":(0,0," + std::to_string(i) + ") 1\n";
    }
    const auto mesh = ReadText(text + "SPRINGS\nFIX\n9999\n");
    ASSERT_EQ(mesh->m_error, Ok);
    EXPECT_EQ(mesh->m_nodeCount, 9999);
    EXPECT_EQ(mesh->Nodes()[9998].m_position[2], 9999.0f);
    EXPECT_TRUE(mesh->Nodes()[9998].m_fixed);
}

class ReaderWithBitmap : public testing::Test {
protected:
    // A test may install a handler that refers to its own local variables. Resetting it here,
    // which also happens after a failed ASSERT, keeps a later message from reaching a vector that
    // no longer exists.
    void TearDown() override { InstallMessageHandler({}); }
};

TEST_F(ReaderWithBitmap, BitmapBesideTheMeshIsFoundFromAnotherFolder) {
    TempFolder folder;
    folder.Write("skin.bmp", TinyBmp());
    const std::string file = folder.Write(
        "body.dat", "MESH_DEFINITION\nTEXTURE skin.bmp\nNODES 2\nROTATE 3 Y\n1:(1,0,0) 1\n"
                    "2:(1,1,0) 1\nSPRINGS\n");
    // A file of that name in the working directory would be taken first, and the test would then
    // say nothing about the mesh's folder.
    ASSERT_FALSE(std::filesystem::exists("skin.bmp")) << "working directory holds a skin.bmp";
    const std::unique_ptr<CMesh> read = ReadMeshFile(file, 1, 1, 0);
    const CMesh& mesh = *read;
    ASSERT_EQ(mesh.m_error, Ok);
    ASSERT_NE(mesh.m_texture, nullptr);
    EXPECT_EQ(mesh.m_texture->width, 2);
    // The two-node profile is copied three times round the axis and closes on itself, which gives
    // three sides of one quad each.
    EXPECT_EQ(mesh.m_quadCount, 3);
}

// The mesh text has the same nodes and rotation as the test above, where quads are made, so their
// absence here comes from the missing bitmap.
TEST_F(ReaderWithBitmap, MissingBitmapIsReportedAndTheMeshIsReadWithoutQuads) {
    std::vector<std::string> messages;
    InstallMessageHandler([&](const std::string& caption, const std::string& text) {
        messages.push_back(caption + ": " + text);
    });
    const auto mesh = ReadText("MESH_DEFINITION\nTEXTURE gelvora-missing.bmp\nNODES 2\n"
                               "ROTATE 3 Y\n1:(1,0,0) 1\n2:(1,1,0) 1\nSPRINGS\n");
    ASSERT_EQ(mesh->m_error, Ok);
    EXPECT_EQ(mesh->m_texture, nullptr);
    EXPECT_EQ(mesh->m_quadCorners, nullptr);
    EXPECT_EQ(mesh->m_quadCount, 0);
    // The size is asserted first because messages[0] is read next; it also requires that the
    // missing bitmap is reported once and not repeatedly.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("gelvora-missing.bmp"), std::string::npos) << messages[0];
}

TEST(ReaderTexturePath, WorkingDirectoryFirstThenTheMeshFolder) {
    TempFolder folder;
    const auto inFolder = folder.Write("t.bmp", "x");
    const auto mesh = (folder.Path() / "m.dat").string();
    // Only beside the mesh.
    EXPECT_EQ(ResolveTextureName("t.bmp", mesh), inFolder);
    // Found nowhere, or absolute, or a mesh without a folder: unchanged.
    EXPECT_EQ(ResolveTextureName("gelvora-none.bmp", mesh), "gelvora-none.bmp");
    // The name is absolute, so the folder of the mesh, which here is a different one, plays no
    // part.
    EXPECT_EQ(ResolveTextureName(inFolder, "/elsewhere/m.dat"), inFolder);
    EXPECT_EQ(ResolveTextureName("t.bmp", "m.dat"), "t.bmp");
    // Present in the working directory: the name as written wins.
    const auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it must be put back for the tests
    // that follow. The check in between is an EXPECT because a failing ASSERT would return before
    // the restoring line.
    std::filesystem::current_path(folder.Path());
    EXPECT_EQ(ResolveTextureName("t.bmp", "/elsewhere/m.dat"), "t.bmp");
    std::filesystem::current_path(cwd);
}

} // namespace
