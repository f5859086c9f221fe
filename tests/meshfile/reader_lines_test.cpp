// How the reader splits a file into lines and counts them.
#include "ReaderTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

constexpr int kLineLimit = 4095; // characters per line, the line break included

const std::string kBody = "NODES 2\n1:(0,0,0) 1\n2:(1,0,0) 1\nSPRINGS\n(1,2)\n";

struct LineCase {
    const char* name;
    std::string text;
    int error;
    int line;
};

// Rows print as their name in test listings.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderLines : public testing::TestWithParam<LineCase> {};

TEST_P(ReaderLines, CountsEveryPhysicalLine) {
    const LineCase& c = GetParam();
    const auto mesh = ReadText(c.text);
    EXPECT_EQ(mesh->m_error, c.error) << MeshErrorMessage(mesh->m_error);
    EXPECT_EQ(mesh->m_errorLine, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReaderLines,
    testing::Values(
        // Success counts the final attempt that met the end of the file.
        LineCase{"SuccessCountsFinalAttempt", "MESH_DEFINITION\n" + kBody, Ok, 7},
        LineCase{"BlankAndCommentLinesCount",
                 "// mesh\n\nMESH_DEFINITION\n  \t\n// nodes\n" + kBody + "\n", Ok, 12},
        // A blank line of exactly the limit is one line; one character more makes two.
        LineCase{"BlankLineAtTheLimit",
                 "MESH_DEFINITION\n" + std::string(kLineLimit - 1, ' ') + "\nNODES 0\n",
                 IllegalNodeCount, 3},
        LineCase{"BlankLineOverTheLimit",
                 "MESH_DEFINITION\n" + std::string(kLineLimit, ' ') + "\nNODES 0\n",
                 IllegalNodeCount, 4},
        LineCase{"BlankLineOfThreeBuffers",
                 "MESH_DEFINITION\n" + std::string(3 * kLineLimit - 1, ' ') + "\nNODES 0\n",
                 IllegalNodeCount, 5},
        // The rest of an over-long header line is read as the next line.
        LineCase{"LongHeaderSplitsIntoTwoLines",
                 "MESH_DEFINITION" + std::string(kLineLimit - 15, ' ') + "extra\n" + kBody,
                 NoNodeDefinition, 2},
        // In text mode CR LF is one character of the line.
        LineCase{"CrLfLineAtTheLimit",
                 "MESH_DEFINITION\r\n" + std::string(kLineLimit - 1, ' ') + "\r\nNODES 0\r\n",
                 IllegalNodeCount, 3},
        LineCase{"CrLfFile",
                 "MESH_DEFINITION\r\nNODES 2\r\n1:(0,0,0) 1\r\n2:(1,0,0) 1\r\nSPRINGS\r\n", Ok, 6},
        // Text after the last line break is not read.
        LineCase{"LastLineWithoutBreakIsDropped", "MESH_DEFINITION\nNODES 2", IllegalEndOfFile, 2},
        LineCase{"FullBufferAtTheEndIsDropped",
                 "MESH_DEFINITION\nNODES 2" + std::string(kLineLimit - 7, ' '), IllegalEndOfFile,
                 2},
        // Comments after the header keyword, with or without a blank; indented keywords.
        LineCase{"HeaderCommentWithoutBlank", "MESH_DEFINITION// x y\n" + kBody, Ok, 7},
        LineCase{"HeaderCommentAfterBlank", "MESH_DEFINITION // x y\n" + kBody, Ok, 7},
        LineCase{"IndentedKeywords",
                 "   MESH_DEFINITION\n\tNODES 2\n 1:(0,0,0) 1\n\t2:(1,0,0) 1\n  SPRINGS\n  "
                 "(1,2)\n  FIX\n  1\n",
                 Ok, 9},
        LineCase{"IndentedNodesAfterTexture", "MESH_DEFINITION\n  TEXTURE t.bmp\n   " + kBody, Ok,
                 8},
        LineCase{"NodesCountAfterTab",
                 "MESH_DEFINITION\nNODES\t2\n1:(0,0,0) 1\n2:(1,0,0) 1\n"
                 "SPRINGS\n",
                 Ok, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderLastLine, FinalSpringOrFixLineWithoutBreakHasNoEffect) {
    const std::string head = "MESH_DEFINITION\nNODES 2\n1:(0,0,0) 1\n2:(1,0,0) 1\nSPRINGS\n";
    const auto spring = ReadText(head + "(1,2)");
    ASSERT_EQ(spring->m_error, Ok);
    EXPECT_EQ(SpringCount(*spring), 0);
    EXPECT_EQ(spring->m_errorLine, 6);

    const auto fix = ReadText(head + "FIX\n1,2");
    ASSERT_EQ(fix->m_error, Ok);
    EXPECT_FALSE(fix->Nodes()[0].m_fixed);
    EXPECT_FALSE(fix->Nodes()[1].m_fixed);

    // A fix line that fills the whole buffer right before the end is not read either.
    const auto full = ReadText(head + "FIX\n1" + std::string(kLineLimit - 1, ' '));
    ASSERT_EQ(full->m_error, Ok);
    EXPECT_FALSE(full->Nodes()[0].m_fixed);
}

TEST(ReaderLastLine, LongSpringLineCountsTwiceAndItsTailIsALine) {
    // The spring line's second buffer starts with "(2,1)" and is read as a spring of its own.
    const std::string head = "MESH_DEFINITION\nNODES 2\n1:(0,0,0) 1\n2:(1,0,0) 1\nSPRINGS\n";
    const std::string line = "(1,2)" + std::string(kLineLimit - 5, ' ') + "(2,1)\n";
    const auto mesh = ReadText(head + line + "FIX\n2\n");
    ASSERT_EQ(mesh->m_error, Ok) << MeshErrorMessage(mesh->m_error);
    EXPECT_EQ(SpringCount(*mesh), 2);
    EXPECT_EQ(mesh->m_errorLine, 10);
    EXPECT_TRUE(mesh->Nodes()[1].m_fixed);
}

} // namespace
