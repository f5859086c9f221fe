/*
 * Loads BMP files from disk with LoadRgbImage and checks the image together with what the user is
 * told. The fixture installs a message handler that records each caption and text, so a test can
 * compare them after the call. A good file must give an image and no message; a refused one gives
 * null and exactly one message, whose wording tells a failed open from a failed decode.
 */
#include "BmpBuilder.h"
#include "TempDir.h"
#include "meshfile/BmpDecoder.h"
#include "meshfile/Messages.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using bmptest::BmpLayout;
using bmptest::BuildBmp;
using bmptest::TempDir;

class LoadRgbImageTest : public ::testing::Test {
protected:
    LoadRgbImageTest() {
        InstallMessageHandler([this](const std::string& caption, const std::string& text) {
            m_messages.emplace_back(caption, text);
        });
    }
    // The handler holds `this`, so it is removed before the members it writes to are destroyed.
    ~LoadRgbImageTest() override { InstallMessageHandler({}); }

    TempDir m_dir{"bmpfile"};
    std::vector<std::pair<std::string, std::string>> m_messages;
};

std::vector<std::uint8_t> TwoByOneBmp() {
    BmpLayout l;
    l.width = 2;
    l.height = 1;
    // Two pixels take 6 bytes, and the row is padded to 8.
    l.pixels = {1, 2, 3, 4, 5, 6, 0, 0};
    return BuildBmp(l);
}

TEST_F(LoadRgbImageTest, ReadsFileNamedWithBlanksAndParentheses) {
    const std::string name = m_dir.Write("tissue (copy).bmp", TwoByOneBmp());
    const auto image = LoadRgbImage(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    // Stored B, G, R comes back as R, G, B: 1, 2, 3 becomes 3, 2, 1, and the last byte of 4, 5, 6
    // is then 4.
    EXPECT_EQ(image->pixels[0], 3);
    EXPECT_EQ(image->pixels[5], 4);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(LoadRgbImageTest, MissingFileIsReportedWithItsName) {
    const std::string name = m_dir.PathOf("missing.bmp");
    EXPECT_EQ(LoadRgbImage(name), nullptr);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first, "Error");
    EXPECT_EQ(m_messages[0].second, "Failed to open DIB file " + name + ".");
}

TEST_F(LoadRgbImageTest, DirectoryAndNameWithNulCannotBeOpened) {
    const std::string directory = m_dir.PathOf("");
    EXPECT_EQ(LoadRgbImage(directory), nullptr);
    // The name up to the NUL exists, but that is not the name asked for.
    const std::string existing = m_dir.Write("a.bmp", TwoByOneBmp());
    // Passed on as a C string, this name would end at the NUL and open a.bmp successfully.
    const std::string withNul = existing + std::string(1, '\0') + "x";
    EXPECT_EQ(LoadRgbImage(withNul), nullptr);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].second, "Failed to open DIB file " + directory + ".");
    EXPECT_EQ(m_messages[1].second, "Failed to open DIB file " + existing + "\\x00x.");
}

TEST_F(LoadRgbImageTest, OnlyRegularFilesAreRead) {
    // A FIFO would block the open until a writer comes, a device never ends.
    const std::string fifo = m_dir.PathOf("pipe.bmp");
    // Without the FIFO the test would still pass, because a missing file gives the same message.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, std::string("/dev/zero")}) {
        // Each name must produce its own single message.
        m_messages.clear();
        EXPECT_EQ(LoadRgbImage(name), nullptr) << name;
        ASSERT_EQ(m_messages.size(), 1u) << name;
        EXPECT_EQ(m_messages[0].second, "Failed to open DIB file " + name + ".");
    }
}

// No such file exists, so the open fails and the message quotes the name. The literal is split
// after \x9b because a hex escape would otherwise take in the digit 2 that follows. The final
// \xc3\xa4 is a printable UTF-8 letter and stays as it is.
TEST_F(LoadRgbImageTest, ControlCharactersOfTheNameAreEscapedInTheMessage) {
    // A name from a mesh file must not drive the terminal: ESC, BEL, the C1
    // CSI (as UTF-8 and as a lone byte) are escaped, other letters kept.
    const std::string name = "\x1b]0;title\a-\xc2\x9b"
                             "2J-\x9b-\xc3\xa4.bmp";
    EXPECT_EQ(LoadRgbImage(name), nullptr);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].second,
              "Failed to open DIB file \\x1b]0;title\\x07-\\xc2\\x9b2J-\\x9b-\xc3\xa4.bmp.");
}

// The file opens, but its five bytes are no BMP, so the message speaks of decoding.
TEST_F(LoadRgbImageTest, UndecodableFileIsReported) {
    const std::string name = m_dir.Write("text.bmp", {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(LoadRgbImage(name), nullptr);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0],
              std::make_pair(std::string("Error"), "Failed to decode DIB file " + name + "."));
}

TEST_F(LoadRgbImageTest, FileOverTheCapIsRefusedBeforeItIsRead) {
    // A sparse file of 300 MB: its size alone refuses it, nothing is read or decoded.
    const std::string name = m_dir.PathOf("huge.bmp");
    // Write creates a two-byte file and truncate extends it to 300,000,000 bytes, about 286 MiB
    // and so above the 257 MiB cap.
    ASSERT_EQ(truncate(m_dir.Write("huge.bmp", {'B', 'M'}).c_str(), 300'000'000), 0);
    EXPECT_EQ(LoadRgbImage(name), nullptr);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].second,
              "Failed to decode DIB file " + name + ": texture larger than 257 MiB.");
}

} // namespace
