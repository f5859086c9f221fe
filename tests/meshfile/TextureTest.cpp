#include "BmpBuilder.h"
#include "TempDir.h"
#include "meshfile/Messages.h"
#include "network/GraphicsSeam.h"
#include "network/Mesh.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using bmptest::BmpLayout;
using bmptest::BuildBmp;
using bmptest::TempDir;

// Records every graphics call in order; after Reset, display-list names count up from 7.
class RecordingGraphics : public GraphicsSeam {
public:
    unsigned int ReserveList() override {
        calls.push_back("ReserveList " + std::to_string(m_next));
        return m_next++;
    }
    void DeleteList(unsigned int name) override {
        calls.push_back("DeleteList " + std::to_string(name));
    }
    void UploadTexture(const RgbImage& image) override {
        calls.push_back("UploadTexture " + std::to_string(image.width) + "x" +
                        std::to_string(image.height));
        uploaded.assign(image.pixels.get(), image.pixels.get() + std::size_t(image.width) *
                                                                     std::size_t(image.height) * 3);
    }
    void DisableTexture() override { calls.push_back("DisableTexture"); }

    void Reset() {
        calls.clear();
        m_next = 7;
    }

    std::vector<std::string> calls;
    std::vector<std::uint8_t> uploaded;

private:
    unsigned int m_next = 1;
};

class LoadTextureTest : public ::testing::Test {
protected:
    LoadTextureTest() {
        InstallGraphicsSeam(&m_graphics);
        InstallMessageHandler(
            [this](const std::string&, const std::string& text) { m_messages.push_back(text); });
    }
    ~LoadTextureTest() override {
        InstallMessageHandler({});
        InstallGraphicsSeam(nullptr);
    }

    // A mesh with nothing recorded yet.
    std::unique_ptr<CMesh> NewMesh() {
        auto mesh = std::make_unique<CMesh>(1, 1, 1, 1.0f);
        m_graphics.Reset();
        return mesh;
    }

    // 3 pixels wide, so rows are 9 bytes apart: bottom row red, green, blue; top row grey.
    std::string WriteThreeByTwo(const std::string& name) const {
        BmpLayout l;
        l.width = 3;
        l.height = 2;
        l.pixels = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0};
        return m_dir.Write(name, BuildBmp(l));
    }

    RecordingGraphics m_graphics;
    TempDir m_dir{"texture"};
    std::vector<std::string> m_messages;
};

TEST_F(LoadTextureTest, ReservesListThenUploadsImage) {
    auto mesh = NewMesh();
    mesh->LoadTexture(WriteThreeByTwo("tissue.bmp"));

    EXPECT_EQ(m_graphics.calls,
              (std::vector<std::string>{"DisableTexture", "ReserveList 7", "UploadTexture 3x2"}));
    EXPECT_EQ(mesh->m_textureList, 7);
    ASSERT_NE(mesh->m_texture, nullptr);
    const std::vector<std::uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255,
                                                9,   9, 9, 9, 9,   9, 9, 9, 9};
    EXPECT_EQ(m_graphics.uploaded, expected);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(LoadTextureTest, MissingFileLeavesTexturingOffAndKeepsListName) {
    auto mesh = NewMesh();
    const std::string name = m_dir.PathOf("missing.bmp");
    mesh->LoadTexture(name);

    EXPECT_EQ(m_graphics.calls, (std::vector<std::string>{"DisableTexture", "ReserveList 7"}));
    EXPECT_EQ(mesh->m_texture, nullptr);
    EXPECT_EQ(mesh->m_textureList, 7);
    EXPECT_EQ(m_messages, std::vector<std::string>{"Failed to open DIB file " + name + "."});
}

// A second texture replaces the first: the old one is switched off and its
// surface list deleted before the new name is reserved.
TEST_F(LoadTextureTest, SecondLoadReleasesFirstTexture) {
    auto mesh = NewMesh();
    const std::string name = WriteThreeByTwo("first.bmp");
    mesh->LoadTexture(name);
    m_graphics.calls.clear();
    mesh->LoadTexture(name);

    EXPECT_EQ(m_graphics.calls, (std::vector<std::string>{"DisableTexture", "DeleteList 7",
                                                          "ReserveList 8", "UploadTexture 3x2"}));
    EXPECT_EQ(mesh->m_textureList, 8);
    EXPECT_NE(mesh->m_texture, nullptr);
}

} // namespace
