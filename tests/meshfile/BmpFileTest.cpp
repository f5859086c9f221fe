#include "BmpBuilder.h"
#include "TempDir.h"
#include "meshfile/BmpDecoder.h"
#include "meshfile/Messages.h"

#include <gtest/gtest.h>
#include <string>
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
    ~LoadRgbImageTest() override { InstallMessageHandler({}); }

    TempDir m_dir{"bmpfile"};
    std::vector<std::pair<std::string, std::string>> m_messages;
};

std::vector<std::uint8_t> TwoByOneBmp() {
    BmpLayout l;
    l.width = 2;
    l.height = 1;
    l.pixels = {1, 2, 3, 4, 5, 6, 0, 0};
    return BuildBmp(l);
}

TEST_F(LoadRgbImageTest, ReadsFileNamedWithBlanksAndParentheses) {
    const std::string name = m_dir.Write("tissue (copy).bmp", TwoByOneBmp());
    const auto image = LoadRgbImage(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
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
    const std::string withNul = existing + std::string(1, '\0') + "x";
    EXPECT_EQ(LoadRgbImage(withNul), nullptr);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].second, "Failed to open DIB file " + directory + ".");
    EXPECT_EQ(m_messages[1].second, "Failed to open DIB file " + withNul + ".");
}

TEST_F(LoadRgbImageTest, UndecodableFileIsReported) {
    const std::string name = m_dir.Write("text.bmp", {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(LoadRgbImage(name), nullptr);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0],
              std::make_pair(std::string("Error"), "Failed to decode DIB file " + name + "."));
}

} // namespace
