/*
 * Checks that loading a bitmap gives a mesh its texture, that a failed load reports a message
 * instead, and that unloading clears the texture together with its quads. The fixture writes
 * bitmaps into a temporary directory and collects the reported messages, which the tests then
 * compare.
 */
#include "meshfile/Texture.h"

#include "BmpBuilder.h"
#include "TempDir.h"
#include "meshfile/Messages.h"
#include "network/Mesh.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using bmptest::BmpLayout;
using bmptest::BuildBmp;
using bmptest::TempDir;

class LoadTextureTest : public ::testing::Test {
protected:
    LoadTextureTest() {
        InstallMessageHandler(
            [this](const std::string&, const std::string& text) { m_messages.push_back(text); });
    }
    // The handler captures this, so it is replaced before m_messages is destroyed; otherwise a
    // later message would write into a dead fixture.
    ~LoadTextureTest() override { InstallMessageHandler({}); }

    static std::unique_ptr<CMesh> NewMesh() { return std::make_unique<CMesh>(1, 1, 1, 1.0f); }

    // 3 pixels wide, so rows are 9 bytes apart: bottom row red, green, blue; top row grey.
    std::string WriteThreeByTwo(const std::string& name) const {
        BmpLayout l;
        l.width = 3;
        l.height = 2;
        // Each row is 9 bytes of BGR plus 3 of padding, 12 in all, so 0, 0, 255 is a red pixel.
        l.pixels = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0};
        return m_dir.Write(name, BuildBmp(l));
    }

    TempDir m_dir{"texture"};
    std::vector<std::string> m_messages;
};

TEST_F(LoadTextureTest, DecodesTheImageRowsBottomUp) {
    auto mesh = NewMesh();
    LoadTexture(*mesh, WriteThreeByTwo("tissue.bmp"));

    ASSERT_NE(mesh->m_texture, nullptr);
    const RgbImage& image = *mesh->m_texture;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // Channels are now in RGB order and the padding is gone, leaving 3 x 2 x 3 = 18 bytes, with
    // the bottom row still first.
    const std::vector<std::uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255,
                                                9,   9, 9, 9, 9,   9, 9, 9, 9};
    EXPECT_EQ(std::vector<std::uint8_t>(image.pixels.get(), image.pixels.get() + 18), expected);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(LoadTextureTest, MissingFileLeavesTexturingOff) {
    auto mesh = NewMesh();
    const std::string name = m_dir.PathOf("missing.bmp");
    LoadTexture(*mesh, name);

    EXPECT_EQ(mesh->m_texture, nullptr);
    EXPECT_EQ(m_messages, std::vector<std::string>{"Failed to open DIB file " + name + "."});
}

// A second texture replaces the first: a new image, which the picture tells
// from the one it uploaded.
TEST_F(LoadTextureTest, SecondLoadReplacesFirstTexture) {
    auto mesh = NewMesh();
    const std::string name = WriteThreeByTwo("first.bmp");
    LoadTexture(*mesh, name);
    // Holding the first image keeps its memory in use, so the second cannot land at the same
    // address and the pointer comparison is reliable.
    const std::shared_ptr<const RgbImage> first = mesh->m_texture;
    LoadTexture(*mesh, name);

    ASSERT_NE(mesh->m_texture, nullptr);
    EXPECT_NE(mesh->m_texture, first);
}

TEST(UnloadTextureTest, ReleasesTheImageWithItsQuads) {
    CMesh mesh(1, 1, 1, 1.0f);
    mesh.m_texture = std::make_shared<RgbImage>();
    // One quad takes four corner indices; all three members are set beforehand so that the checks
    // can see them being reset.
    mesh.m_quadCorners = std::make_unique<std::int32_t[]>(4);
    mesh.m_quadCount = 1;
    UnloadTexture(mesh);
    EXPECT_EQ(mesh.m_texture, nullptr);
    EXPECT_EQ(mesh.m_quadCorners, nullptr);
    EXPECT_EQ(mesh.m_quadCount, 0);
}

} // namespace
