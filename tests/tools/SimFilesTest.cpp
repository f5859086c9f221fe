/*
 * Runs the simulator on files made for each test and compares its exit status, output streams and
 * written files with expected text. A fixture first writes one good and one bad mesh into a
 * scratch directory; tests then pass these paths, or special files of their own, to the mesh
 * check, to a stepped run or to the BMP decoder. Further helpers build a small picture and a mesh
 * that grows very large when read. The expected messages hold full paths and line numbers, so
 * changing a mesh text here also means changing the messages that point into it.
 */
#include "SimCsv.h"
#include "SimTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// Three nodes joined in a chain, node 1 fixed, and a fourth without springs.
constexpr char kChainMesh[] = "MESH_DEFINITION\n"
                              "NODES 4\n"
                              "1:(0,0,0) 0.2\n"
                              "2:(1,0,0) 0.2\n"
                              "3:(0,1,0) 0.2\n"
                              "4:(5,5,5) 0.5\n"
                              "SPRINGS\n"
                              "(1,2)\n"
                              "(2,3)\n"
                              "FIX\n"
                              "1\n";

// Binary mode keeps newlines and control bytes exactly as given. The stream is a temporary that is
// destroyed at the end of the statement, so the text is flushed and the file closed before the
// caller starts the runner on it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// GoogleTest builds a new fixture for each TEST_F, so each test starts with freshly written meshes
// and may add files of its own.
class SimMeshFiles : public ::testing::Test {
protected:
    SimMeshFiles() {
        WriteFile(m_chain, kChainMesh);
        WriteFile(m_bad, "MESH_DEFINITION extra\nNODES 1\n");
    }

    // Must stay the first member: the paths below are initialized from it, and members are
    // initialized in declaration order.
    const ScratchDirectory m_dir{"mesh-files"};
    const std::string m_chain = m_dir.File("chain.dat");
    const std::string m_bad = m_dir.File("bad.dat");
    // Only the path is made; the constructor writes no such file.
    const std::string m_missing = m_dir.File("missing.dat");
};

TEST_F(SimMeshFiles, CheckReportsEachFile) {
    const SimRun good = RunSim({"--check", m_chain});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, m_chain + ": ok, 4 nodes, 2 springs\n");
    EXPECT_TRUE(good.err.empty()) << good.err;

    // The good file stands between two failing ones, which shows that a failure neither stops the
    // check nor hides a later result, while the status still becomes 1.
    const SimRun mixed = RunSim({"--check", m_bad, m_chain, m_missing});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out, m_chain + ": ok, 4 nodes, 2 springs\n");
    EXPECT_EQ(mixed.err, m_bad + ":1: error 4: end of line expected\n" + m_missing +
                             ":0: error 0: illegal filename\n" + m_missing + ":0: no such file\n");
}

TEST_F(SimMeshFiles, NamesArePrintedWithControlCharactersEscaped) {
    // Names from a directory listing or a TEXTURE line must not drive the terminal.
    const std::string good = m_dir.File("ok\a.dat");
    // The hex escape ends at '[' because that is no hex digit, so the name holds the single byte
    // 0x1b followed by "[2J".
    const std::string bad = m_dir.File("bad\x1b[2J.dat");
    const std::string textured = m_dir.File("textured.dat");
    WriteFile(good, kChainMesh);
    WriteFile(bad, "MESH_DEFINITION extra\n");
    WriteFile(textured, "MESH_DEFINITION\nTEXTURE \x1b]0;x\a.bmp\nNODES 1\n1:(0,0,0) 1\nSPRINGS\n");
    const SimRun run = RunSim({"--check", good, bad, textured});
    // The doubled backslashes expect the four visible characters \x07 in place of the one control
    // byte. The textured mesh still counts as ok; its texture that cannot be opened only adds a
    // message to the error stream.
    EXPECT_EQ(run.out, m_dir.File("ok\\x07.dat") + ": ok, 4 nodes, 2 springs\n" + textured +
                           ": ok, 1 nodes, 0 springs\n");
    EXPECT_EQ(run.err, m_dir.File("bad\\x1b[2J.dat") +
                           ":1: error 4: end of line expected\n"
                           "gelvora-sim: Failed to open DIB file \\x1b]0;x\\x07.bmp.\n");
}

TEST_F(SimMeshFiles, SpecialFilesAreRefusedWithoutBlocking) {
    // A FIFO would block the open, /dev/zero never ends: neither is read.
    const std::string fifo = m_dir.File("pipe");
    // No process opens this pipe for writing, so a plain blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> names[] = {{fifo, "a FIFO, not a file"},
                                                         {"/dev/zero", "a device, not a file"}};
    for (const auto& [name, reason] : names) {
        const SimRun check = RunSim({"--check", name});
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(check.err,
                  name + ":0: error 0: illegal filename\n" + name + ":0: " + reason + "\n");
        // The decoder gives only its general message for both names, without the reason that the
        // mesh check adds.
        const SimRun decode = RunSim({"--decode-bmp", name, m_dir.File("out.ppm")});
        EXPECT_EQ(decode.status, 1);
        EXPECT_EQ(decode.err, "gelvora-sim: Failed to open DIB file " + name + ".\n");
    }
}

TEST_F(SimMeshFiles, MeshFileIsSteppedLikeALattice) {
    // The option counts nodes from 0 while the mesh file counts from 1, so the force on node 2
    // acts on the file's node 3.
    const SimRun run = RunSim(
        {"--mesh", m_chain, "--force", "2", "0", "0.1", "0", "--steps", "3", "--every", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<CsvRow> rows = ParseCsv(run.out);
    ASSERT_EQ(rows.size(), 8u); // steps 0 and 3, four nodes each
    EXPECT_TRUE(rows[0].fixed);
    EXPECT_FALSE(rows[1].fixed);
    // Rows 0 to 3 hold step 0 and rows 4 to 7 hold step 3, so 4 + n is node n in the last state.
    EXPECT_EQ(rows[4 + 0].values[0], 0.0f); // the fixed node stays
    EXPECT_GT(rows[4 + 2].values[1], 1.0f); // node 3 was pushed along +y
}

TEST_F(SimMeshFiles, MassOptionOverridesTheFileMasses) {
    // Node 4 (mass 0.5 in the file) has no springs: one step gives it the velocity F / m * dt.
    const auto velocityX = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--mesh", m_chain, "--force", "3", "0.1",
                                         "0",      "0",     "--steps", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        const SimRun run = RunSim(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Without --every only the last state is written, so row 3 is the file's node 4, and value
        // 3 is vx. at() throws if the output is too short, which fails the test instead of reading
        // past the end.
        return ParseCsv(run.out).at(3).values[3];
    };
    // With the default increment of 0.1 this is 0.1 / 0.5 * 0.1 = 0.02; a mass of 0.4 gives 0.1 /
    // 0.4 * 0.1 = 0.025.
    EXPECT_FLOAT_EQ(velocityX({}), 0.02f); // the file mass 0.5, not the default 0.2
    EXPECT_FLOAT_EQ(velocityX({"--mass", "0.4"}), 0.025f);
}

TEST_F(SimMeshFiles, ReaderErrorAndBadNodeIndex) {
    const SimRun unreadable = RunSim({"--mesh", m_bad, "--steps", "2"});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_TRUE(unreadable.out.empty());
    EXPECT_EQ(unreadable.err, m_bad + ":1: error 4: end of line expected\n");

    const SimRun missing = RunSim({"--mesh", m_missing});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              m_missing + ":0: error 0: illegal filename\n" + m_missing + ":0: no such file\n");

    // Index 4 is the first one outside, although the file itself has a node numbered 4. A bad
    // option value ends with status 2, an unreadable mesh with status 1.
    const SimRun outside = RunSim({"--mesh", m_chain, "--fix", "4"});
    EXPECT_EQ(outside.status, 2);
    EXPECT_TRUE(outside.out.empty());
    EXPECT_NE(outside.err.find("--fix: node 4 does not exist (the mesh has nodes 0 to 3)"),
              std::string::npos)
        << outside.err;
}

// A 2 x 2 24-bit bottom-up BMP: bottom row red, green; top row blue, white.
std::string TwoByTwoBmp() {
    const auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    const auto le16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    // Pixels are stored blue, green, red, so 00 00 ff is red. Each row has 6 pixel bytes and 2
    // bytes of padding to reach a multiple of 4. The explicit length 8 is needed because the
    // literals contain zero bytes, at which a plain string conversion would stop.
    const std::string rows = std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8) +
                             std::string("\xff\x00\x00\xff\xff\xff\x00\x00", 8);
    // The file size is 14 + 40 + 16 = 70 bytes, and the pixels start after both headers at offset
    // 54.
    std::string bmp = "BM" + le32(14 + 40 + 16) + le32(0) + le32(14 + 40);
    bmp += le32(40) + le32(2) + le32(2) + le16(1) + le16(24) + le32(0) + le32(16) + le32(2835) +
           le32(2835) + le32(0) + le32(0);
    return bmp + rows;
}

TEST(SimDecodeBmp, WritesBinaryPpmTopRowFirst) {
    const ScratchDirectory dir("decode-bmp");
    WriteFile(dir.File("in.bmp"), TwoByTwoBmp());
    const SimRun run = RunSim({"--decode-bmp", dir.File("in.bmp"), dir.File("out.ppm")});
    ASSERT_EQ(run.status, 0) << run.err;
    // Compared with the input, the rows are swapped, each pixel is turned to red, green, blue
    // order, and the padding is gone.
    const std::string expected = std::string("P6\n2 2\n255\n") +
                                 std::string("\x00\x00\xff\xff\xff\xff", 6) + // blue, white
                                 std::string("\xff\x00\x00\x00\xff\x00", 6);  // red, green
    EXPECT_EQ(ReadWholeFile(dir.File("out.ppm")), expected);
}

TEST(SimDecodeBmp, FailureGivesTheLoaderMessageAndNoFile) {
    const ScratchDirectory dir("decode-bmp-bad");
    WriteFile(dir.File("text.bmp"), "not a picture\n");
    const struct {
        std::string input;
        std::string message;
    } cases[] = {
        {dir.File("text.bmp"), "Failed to decode DIB file " + dir.File("text.bmp") + "."},
        {dir.File("missing.bmp"), "Failed to open DIB file " + dir.File("missing.bmp") + "."},
    };
    for (const auto& c : cases) {
        const SimRun run = RunSim({"--decode-bmp", c.input, dir.File("out.ppm")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "gelvora-sim: " + c.message + "\n");
        // Both cases name the same output file, so one left by the first would also fail the
        // second.
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.ppm")));
    }
}

// NODES 100, ROTATE 1000 Y, then `lines` spring lines (1,2): each adds 1,000 springs.
std::string SpringFloodMesh(int lines) {
    std::string text = "MESH_DEFINITION\nNODES 100\nROTATE 1000 Y\n";
    for (int n = 1; n <= 100; ++n) {
        text += std::to_string(n) + ":(" + std::to_string(n) + ",0,0) 1\n";
    }
    text += "SPRINGS\n";
    for (int n = 0; n < lines; ++n) {
        text += "(1,2)\n";
    }
    return text;
}

TEST_F(SimMeshFiles, CheckBeyondTheBudgetNamesBudgetAndEstimateOnASecondLine) {
    // 100,000 nodes and their rings fit in 160 MiB; 1,000 springs per line soon do not.
    const std::string flood = m_dir.File("flood.dat");
    WriteFile(flood, SpringFloodMesh(1000));
    const SimRun run = RunSim({"--max-memory", "160M", "--check", flood});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 2u) << run.err;
    // Refused at a spring line, before its springs were made.
    const std::size_t lineEnd = lines[0].find(": ", flood.size());
    // The search for ": " starts behind the path, so a colon inside the path cannot match. For
    // "<path>:250: error 9" the text between the two colons is "250".
    const int line = std::stoi(lines[0].substr(flood.size() + 1, lineEnd - flood.size() - 1));
    // Above 105 means that at least the first spring line was accepted, so the nodes alone did not
    // exceed the budget.
    EXPECT_GT(line, 105);
    EXPECT_LT(line, 104 + 1000);
    const std::string where = flood + ":" + std::to_string(line);
    EXPECT_EQ(lines[0], where + ": error 9: illegal spring");
    EXPECT_EQ(lines[1].rfind(where + ": the mesh needs about ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" MiB of memory; the memory budget is 160.0 MiB"), std::string::npos)
        << lines[1];
    // Within the default budget the same file is read.
    const SimRun open = RunSim({"--check", flood});
    EXPECT_EQ(open.status, 0) << open.err;
    // The 1,000 spring lines give 1,000,000 springs; the other 100,000 come from the rotation.
    EXPECT_EQ(open.out, flood + ": ok, 100000 nodes, 1100000 springs\n");
}

TEST_F(SimMeshFiles, ReadErrorWithAReasonGivesTwoLines) {
    const std::string hex = m_dir.File("hex.dat");
    WriteFile(hex, "MESH_DEFINITION\nNODES 1\n1:(0,0,0) 0x10\nSPRINGS\n");
    const SimRun check = RunSim({"--check", hex});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, hex + ":3: error 8: illegal node number\n" + hex +
                             ":3: mass '0x10' is not a decimal number\n");
    const SimRun run = RunSim({"--mesh", hex, "--steps", "1"});
    EXPECT_EQ(run.status, 1);
    // Stepping a mesh must report a read error with the same text as checking it.
    EXPECT_EQ(run.err, check.err);
    EXPECT_TRUE(run.out.empty());
}

} // namespace
