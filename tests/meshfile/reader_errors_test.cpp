// Result codes and stop lines of the reader, one table row per way a file can fail.
#include "ReaderTestSupport.h"
#include "meshfile/MeshReader.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// One input text with the code and line at which reading has to stop.
struct ErrorCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A std::string rather than a char pointer, since some rows hold NUL bytes in the middle.
    std::string text;
    int error;
    // Counted from 1. A file that ends too early stops at the line after its last line break: the
    // empty text at 1, "MESH_DEFINITION\n" at 2.
    int line;
};

// Rows print as their name in test listings.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Two profile nodes, then the springs header; rows append to it.
const std::string kTwoNodes = "MESH_DEFINITION\nNODES 2\n1:(0,0,0) 1\n2:(1,0,0) 1\nSPRINGS\n";

std::vector<ErrorCase> Cases() {
    return {
        // Files that end before the springs header.
        {"Empty", "", IllegalEndOfFile, 1},
        {"ThreeEmptyLines", "\n\n\n", IllegalEndOfFile, 4},
        {"OnlyCommentsAndBlanks", "// a\n   \t// b\n  \n", IllegalEndOfFile, 4},
        {"EndAfterHeader", "MESH_DEFINITION\n", IllegalEndOfFile, 2},
        {"EndAfterTexture", "MESH_DEFINITION\nTEXTURE a.bmp\n", IllegalEndOfFile, 3},
        {"EndAfterNodes", "MESH_DEFINITION\nNODES 2\n", IllegalEndOfFile, 3},
        {"EndAfterRotate", "MESH_DEFINITION\nNODES 2\nROTATE 4 Y\n", IllegalEndOfFile, 4},
        {"EndAfterTranslate", "MESH_DEFINITION\nNODES 2\nTRANSLATE (0,0,0)\n", IllegalEndOfFile, 4},
        {"EndAfterScale", "MESH_DEFINITION\nNODES 2\nSCALE 2\n", IllegalEndOfFile, 4},
        {"EndAfterLastNodeLine", "MESH_DEFINITION\nNODES 2\n1:(0,0,0) 1\n2:(1,0,0) 1\n",
         IllegalEndOfFile, 5},
        {"EndInsideNodeLines", "MESH_DEFINITION\nNODES 3\n1:(0,0,0) 1\n", IllegalEndOfFile, 4},

        // Header.
        {"OtherFirstWord", "\n// intro\nHELLO\n", NoMeshDefinition, 3},
        {"LowerCaseHeader", "mesh_definition\n", NoMeshDefinition, 1},
        {"HeaderWithSecondWord", "MESH_DEFINITION extra\n", EndOfLineExpected, 1},

        // Node count.
        {"NoNodesLine", "MESH_DEFINITION\nNODE 2\n", NoNodeDefinition, 2},
        {"NoNodesAfterTexture", "MESH_DEFINITION\nTEXTURE a.bmp\nSPRINGS\n", NoNodeDefinition, 3},
        {"CountZero", "MESH_DEFINITION\nNODES 0\n", IllegalNodeCount, 2},
        {"CountTenThousand", "MESH_DEFINITION\nNODES 10000\n", IllegalNodeCount, 2},
        {"CountNegative", "MESH_DEFINITION\nNODES -3\n", IllegalNodeCount, 2},
        {"CountOverflowing", "MESH_DEFINITION\nNODES 99999999999999\n", IllegalNodeCount, 2},
        {"CountMissing", "MESH_DEFINITION\nNODES\n", IllegalNodeCount, 2},
        {"CountBehindComment", "MESH_DEFINITION\nNODES//2\n", IllegalNodeCount, 2},
        {"CountNotANumber", "MESH_DEFINITION\nNODES x\n", IllegalNodeCount, 2},
        {"CountAfterTwoBlanks", "MESH_DEFINITION\nNODES  2\n", EndOfLineExpected, 2},
        {"SecondWordAfterCount", "MESH_DEFINITION\nNODES 2 x\n", EndOfLineExpected, 2},

        // Rotation.
        {"OneSegment", "MESH_DEFINITION\nNODES 2\nROTATE 1 Y\n", IllegalSegments, 3},
        {"SegmentsMissing", "MESH_DEFINITION\nNODES 2\nROTATE Y\n", IllegalSegments, 3},
        {"TooManySegments", "MESH_DEFINITION\nNODES 2\nROTATE 1001 Y\n", IllegalSegments, 3},
        {"BodyTooLarge", "MESH_DEFINITION\nNODES 1001\nROTATE 100 Y\n", IllegalSegments, 3},
        {"AxisZ", "MESH_DEFINITION\nNODES 2\nROTATE 4 Z\n", IllegalAxis, 3},
        {"AxisLowerCase", "MESH_DEFINITION\nNODES 2\nROTATE 4 y\n", IllegalAxis, 3},
        {"AxisMissing", "MESH_DEFINITION\nNODES 2\nROTATE 4\n", IllegalAxis, 3},

        // Node lines.
        {"NodeNumberRepeated", "MESH_DEFINITION\nNODES 2\n2:(0,0,0) 1\n2:(1,0,0) 1\n",
         IllegalNodeNumber, 4},
        {"NodeNumberZero", "MESH_DEFINITION\nNODES 2\n0:(0,0,0) 1\n", IllegalNodeNumber, 3},
        {"NodeNumberAboveCount", "MESH_DEFINITION\nNODES 2\n1:(0,0,0) 1\n3:(1,0,0) 1\n",
         IllegalNodeNumber, 4},
        {"NodeNumberMissing", "MESH_DEFINITION\nNODES 2\n:(0,0,0) 1\n", IllegalNodeNumber, 3},
        {"NodeMassMissing", "MESH_DEFINITION\nNODES 2\n1:(0,0,0)\n", IllegalNodeNumber, 3},
        {"NodeCoordinateMissing", "MESH_DEFINITION\nNODES 2\n1:(0,0) 1\n", IllegalNodeNumber, 3},
        {"NodeBlankBeforeComma", "MESH_DEFINITION\nNODES 2\n1:(0 ,0,0) 1\n", IllegalNodeNumber, 3},
        {"NodeBlankBeforeParenthesis", "MESH_DEFINITION\nNODES 2\n1: (0,0,0) 1\n",
         IllegalNodeNumber, 3},
        {"NodeNotFinite", "MESH_DEFINITION\nNODES 2\n1:(nan,0,0) 1\n", IllegalNodeNumber, 3},
        {"NodeBeyondFloat", "MESH_DEFINITION\nNODES 2\n1:(0,1e39,0) 1\n", IllegalNodeNumber, 3},
        {"OneNodeLineTooFew", "MESH_DEFINITION\nNODES 3\n1:(0,0,0) 1\n2:(1,0,0) 1\nSPRINGS\n",
         IllegalNodeNumber, 5},
        {"OneNodeLineTooMany", "MESH_DEFINITION\nNODES 1\n1:(0,0,0) 1\n2:(1,0,0) 1\nSPRINGS\n",
         NoSpringDefinition, 4},

        // Spring list (nodes 1 and 2 exist).
        {"SpringToMissingNode", kTwoNodes + "(1,3)\n", IllegalSpring, 6},
        {"SpringFromNodeZero", kTwoNodes + "(0,1)\n", IllegalSpring, 6},
        {"SpringBlankBeforeComma", kTwoNodes + "(1 ,2)\n", IllegalSpring, 6},
        {"SpringWithoutParenthesis", kTwoNodes + "1,2\n", IllegalSpring, 6},
        {"SpringSecondEndMissing", kTwoNodes + "(1,)\n", IllegalSpring, 6},
        {"SpringToItself", kTwoNodes + "(1,2)\n(2,2)\n", IllegalSpring, 7},
        {"SpringLineOfText", kTwoNodes + "(1,2)\nSPRING\n", IllegalSpring, 7},

        // Fix list.
        {"FixCommaAtLineEnd", kTwoNodes + "FIX\n1,\n", IllegalEndOfLine, 7},
        {"FixLineStartsWithLetter", kTwoNodes + "FIX\n1\nA\n", IllegalEndOfLine, 8},
        {"FixCommaWithoutNumber", kTwoNodes + "FIX\n1,,2\n", IllegalEndOfLine, 7},
        {"FixNodeZero", kTwoNodes + "FIX\n0\n", IllegalNodeNumber, 7},
        {"FixNodeAboveCount", kTwoNodes + "FIX\n1,3\n", IllegalNodeNumber, 7},

        // A NUL byte: the file is not text, wherever it stands.
        {"NulInHeader", std::string("MESH_DEFINITION\0\n", 17), IllegalEndOfFile, 1},
        {"NulLineInSpringList", kTwoNodes + "(1,2)\n" + std::string(3, '\0') + "\n",
         IllegalEndOfFile, 7},
    };
}

// Holds no state; it ties the parameter type to the tests, which run once for each row.
class ReaderErrors : public testing::TestWithParam<ErrorCase> {};

// Besides code and line, each row checks that a failed read leaves no partial body. The rows with
// a bad spring had valid nodes by then, and those have to be gone as well.
TEST_P(ReaderErrors, StopWithCodeAndLineAndNoNodes) {
    const ErrorCase& c = GetParam();
    const auto mesh = ReadTextWithFakeTexture(c.text);
    EXPECT_EQ(mesh->m_error, c.error) << MeshErrorMessage(mesh->m_error);
    EXPECT_EQ(mesh->m_errorLine, c.line);
    EXPECT_EQ(mesh->m_nodes, nullptr);
    // The count goes back to 0 together with the pointer, although NODES may have announced nodes:
    // a loop over the count must not run into a null array.
    EXPECT_EQ(mesh->m_nodeCount, 0);
    EXPECT_EQ(mesh->m_quadCount, 0);
    EXPECT_EQ(mesh->m_quadCorners, nullptr);
    EXPECT_FALSE(mesh->m_isLattice);
}

// The generator names each test after its row instead of its index, so a row can be run by name
// and inserting one does not rename the others.
INSTANTIATE_TEST_SUITE_P(Table, ReaderErrors, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Names that are no regular file fail before a line is read, each with its own reason.
TEST(ReaderErrorsFile, MissingOrSpecialFileGivesIllegalFilenameAtLineZero) {
    // Only regular files are read: a FIFO would block, a device may never end.
    TempFolder folder;
    // Nothing opens this FIFO for writing, so a reader that opened it in the usual blocking way
    // would hang the test instead of failing it.
    const std::string fifo = (folder.Path() / "pipe.dat").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The code stays the table's; the reason says what the name is.
    const std::pair<std::string, const char*> names[] = {
        {(folder.Path() / "absent.dat").string(), "no such file"},
        {folder.Path().string(), "a directory, not a file"},
        {fifo, "a FIFO, not a file"},
        {"/dev/null", "a device, not a file"},
        {"/dev/zero", "a device, not a file"},
    };
    for (const auto& [name, reason] : names) {
        const std::unique_ptr<CMesh> read =
            ReadMeshFile(name, kSpringConstant, kDamping, kPreTension);
        const CMesh& mesh = *read;
        EXPECT_EQ(mesh.m_error, IllegalFilename) << name;
        EXPECT_EQ(mesh.m_errorReason, reason);
        EXPECT_STREQ(MeshErrorMessage(mesh.m_error), "illegal filename");
        EXPECT_EQ(mesh.m_errorLine, 0);
        EXPECT_EQ(mesh.m_nodes, nullptr);
        EXPECT_EQ(mesh.m_nodeCount, 0);
    }
}

// Two profile nodes turned in 4 segments make a body of 8 nodes, so node 9 in the second spring is
// out of range even for the finished body. The failure must then free what was already built, not
// merely stop before building it.
TEST(ReaderErrorsFile, ErrorAfterTheBodyWasBuiltReleasesNodesAndQuads) {
    // The body of revolution with its quads exists when the bad spring is read.
    const auto mesh = ReadTextWithFakeTexture("MESH_DEFINITION\nTEXTURE t.bmp\nNODES 2\n"
                                              "ROTATE 4 Y\n1:(1,0,0) 1\n2:(1,1,0) 1\n"
                                              "SPRINGS\n(1,2)\n(1,9)\n");
    EXPECT_EQ(mesh->m_error, IllegalSpring);
    EXPECT_EQ(mesh->m_errorLine, 9);
    EXPECT_EQ(mesh->m_nodes, nullptr);
    EXPECT_EQ(mesh->m_quadCorners, nullptr);
    EXPECT_EQ(mesh->m_quadCount, 0);
    // A texture loaded before the error stays with the mesh.
    EXPECT_NE(mesh->m_texture, nullptr);
}

// An endless stream of blank lines of 2,047 spaces each; the cookie is the column.
ssize_t ReadBlankLines(void* cookie, char* buffer, size_t size) {
    // Kept outside the function because a read may end anywhere in a line, and the next one has to
    // go on from that column.
    auto& column = *static_cast<std::size_t*>(cookie);
    for (size_t i = 0; i < size; ++i) {
        // Columns 0 to 2046 are spaces and 2047 is the line break: 2,048 bytes a line.
        buffer[i] = column == 2047 ? '\n' : ' ';
        column = column == 2047 ? 0 : column + 1;
    }
    // The buffer is always filled; returning 0 would signal the end of the file and the size limit
    // would not be reached.
    return static_cast<ssize_t>(size);
}

// The input has no end, so only the reader's own limit can end this test. Blank lines are skipped
// before the header, so no other error comes first.
TEST(ReaderErrorsFile, EndlessInputStopsAtTheSizeLimitNamingTheLine) {
    std::size_t column = 0;
    // Of the four stream functions only reading is supplied. The stream keeps a pointer to column,
    // which therefore has to live until fclose.
    std::FILE* endless = fopencookie(&column, "r", {ReadBlankLines, nullptr, nullptr, nullptr});
    ASSERT_NE(endless, nullptr);
    CMesh mesh(0, 0, 0, 1.0f);
    CMeshReader reader(mesh, {kSpringConstant, kDamping, kPreTension}, {});
    reader.Read(endless);
    // Read takes an open stream, and closing it is left to the caller.
    std::fclose(endless);
    // Passing the limit has the same code as a file that ends too early.
    EXPECT_EQ(mesh.m_error, IllegalEndOfFile);
    // The limit is whole lines of 2,048 bytes; the line past it is where reading stopped.
    EXPECT_EQ(mesh.m_errorLine, CMeshReader::kMaxFileBytes / 2048 + 1);
    EXPECT_EQ(mesh.m_nodes, nullptr);
}

// Like ErrorCase, with the explanation that goes with the code.
struct ReasonCase {
    const char* name;
    std::string text;
    int error;
    int line;
    // The complete text, compared for equality: rewording a message in the reader means changing
    // its row here.
    const char* reason;
};

// GoogleTest finds this overload through the parameter's type; without it a failing row would be
// shown as raw bytes.
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

// One node line of a one-node file, then its springs header.
std::string OneNode(const std::string& line) {
    return "MESH_DEFINITION\nNODES 1\n" + line + "\nSPRINGS\n";
}

// The code stays what the format gives the line; the reason says why.
std::vector<ReasonCase> ReasonCases() {
    return {
        {"CoordinateNan", OneNode("1:(nan,0,0) 1"), IllegalNodeNumber, 3,
         "coordinate 'nan' is not a finite number"},
        {"CoordinateInfinite", OneNode("1:(0,-inf,0) 1"), IllegalNodeNumber, 3,
         "coordinate '-inf' is not a finite number"},
        {"CoordinateHexadecimal", OneNode("1:(0,0,0x1p3) 1"), IllegalNodeNumber, 3,
         "coordinate '0x1p3' is not a decimal number"},
        {"CoordinateBeyondFloat", OneNode("1:(1e39,0,0) 1"), IllegalNodeNumber, 3,
         "coordinate '1e39' is beyond the range of a float"},
        {"CoordinateMissing", OneNode("1:(0,,0) 1"), IllegalNodeNumber, 3, "coordinate is missing"},
        {"CoordinateBlankBeforeComma", OneNode("1:(0 ,0,0) 1"), IllegalNodeNumber, 3,
         "coordinate 0 must be followed directly by ',' or ')'"},
        // Masses follow the coordinates' rule: the whole word is the number.
        {"MassHexadecimalFloat", OneNode("1:(0,0,0) 0x1p3"), IllegalNodeNumber, 3,
         "mass '0x1p3' is not a decimal number"},
        {"MassHexadecimal", OneNode("1:(0,0,0) 0x10"), IllegalNodeNumber, 3,
         "mass '0x10' is not a decimal number"},
        {"MassTwoPoints", OneNode("1:(0,0,0) 1..2"), IllegalNodeNumber, 3,
         "mass '1..2' is not a decimal number"},
        {"MassOpenExponent", OneNode("1:(0,0,0) 1e"), IllegalNodeNumber, 3,
         "mass '1e' is not a decimal number"},
        {"MassNan", OneNode("1:(0,0,0) nan"), IllegalNodeNumber, 3,
         "mass 'nan' is not a finite number"},
        {"MassMissing", OneNode("1:(0,0,0)"), IllegalNodeNumber, 3, "mass is missing"},
        {"NodeNumberRepeated", "MESH_DEFINITION\nNODES 2\n2:(0,0,0) 1\n2:(1,0,0) 1\n",
         IllegalNodeNumber, 4, "node 2 is given twice"},
        {"NodeNumberAboveCount", OneNode("2:(0,0,0) 1"), IllegalNodeNumber, 3,
         "node number 2 is outside 1 to 1"},
        {"NodeLineShape", OneNode("1 (0,0,0) 1"), IllegalNodeNumber, 3,
         "a node line reads number:(x,y,z) mass"},
        {"NodeCountTooLarge", "MESH_DEFINITION\nNODES 10000\n", IllegalNodeCount, 2,
         "NODES allows 1 to 9999 nodes"},
        {"TooManySegments", "MESH_DEFINITION\nNODES 2\nROTATE 1001 Y\n", IllegalSegments, 3,
         "ROTATE allows at most 1000 segments"},
        {"BodyTooLarge", "MESH_DEFINITION\nNODES 1001\nROTATE 100 Y\n", IllegalSegments, 3,
         "a body of revolution has at most 100000 nodes; 100 segments of 1001 make 100100"},
        {"Utf16LittleEndian", std::string("\xff\xfeM\0E\0S\0H\0\n\0", 12), IllegalEndOfFile, 1,
         "UTF-16 text is not supported"},
        {"Utf16BigEndian", std::string("\xfe\xff\0M\0E\0\n", 8), IllegalEndOfFile, 1,
         "UTF-16 text is not supported"},
        {"Utf16WithoutMark", std::string("M\0E\0S\0H\0\n\0", 10), IllegalEndOfFile, 1,
         "a NUL byte: the file is not text (UTF-16 text is not supported)"},
        {"LinesEndInCarriageReturn", "MESH_DEFINITION\rNODES 1\r1:(0,0,0) 1\rSPRINGS\r",
         IllegalEndOfFile, 1, "the lines end in CR alone; a line ends in LF or CR LF"},
    };
}

// A suite of its own, as its rows have another parameter type than those of ReaderErrors.
class ReaderReasons : public testing::TestWithParam<ReasonCase> {};

// The code and line are checked again beside the reason, so a more precise reason cannot shift
// what the format prescribes.
TEST_P(ReaderReasons, KeepTheCodeAndSayWhy) {
    const ReasonCase& c = GetParam();
    const auto mesh = ReadText(c.text);
    EXPECT_EQ(mesh->m_error, c.error) << MeshErrorMessage(mesh->m_error);
    EXPECT_EQ(mesh->m_errorLine, c.line);
    EXPECT_EQ(mesh->m_errorReason, c.reason);
    EXPECT_EQ(mesh->m_nodes, nullptr);
}

// The prefix may repeat the one used above because the suite name differs.
INSTANTIATE_TEST_SUITE_P(Table, ReaderReasons, testing::ValuesIn(ReasonCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// One mesh and one reader go through three files, and the order matters: the first leaves a
// reason, the second must clear it by succeeding, and the third fails with an error that has none.
TEST(ReaderReasonsFile, SuccessAndPlainErrorsCarryNoReason) {
    // A reason left from an earlier read of the same mesh does not stay.
    auto mesh = std::make_unique<CMesh>(0, 0, 0, 1.0f);
    TempFolder folder;
    CMeshReader reader(*mesh, {kSpringConstant, kDamping, kPreTension}, {});
    reader.ReadFile(folder.Write("a.dat", OneNode("1:(nan,0,0) 1")));
    // Makes sure there is a reason to clear; otherwise the checks after the second read would
    // prove nothing.
    EXPECT_FALSE(mesh->m_errorReason.empty());
    // The same node line with a valid coordinate. The comment behind the mass is ignored, and a
    // springs header with no springs below it is a complete file.
    reader.ReadFile(folder.Write("b.dat", OneNode("1:(0,0,0) 1 // fine")));
    EXPECT_EQ(mesh->m_error, Ok);
    EXPECT_EQ(mesh->m_errorReason, "");
    reader.ReadFile(folder.Write("c.dat", "MESH_DEFINITION extra\n"));
    // Here the code says enough by itself, so the reason stays empty although the read failed: an
    // empty reason does not mean success, and callers have to look at m_error.
    EXPECT_EQ(mesh->m_error, EndOfLineExpected);
    EXPECT_EQ(mesh->m_errorReason, "");
}

} // namespace
