#pragma once

#include "meshfile/MeshReader.h"
#include "network/Mesh.h"
#include "network/RgbImage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        do {
            m_path = base / ("gelvora-reader-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(m_path));
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }

    // Writes the bytes unchanged (no line-break translation) and returns the file's path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const auto path = m_path / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

private:
    std::filesystem::path m_path;
};

// The spring constants used throughout the reader tests.
inline constexpr float kSpringConstant = 1.5f;
inline constexpr float kDamping = 0.4f;
inline constexpr float kPreTension = 0.0f;

// Reads `text` as a mesh file through the file constructor.
inline std::unique_ptr<CMesh> ReadText(const std::string& text) {
    TempFolder folder;
    return ReadMeshFile(folder.Write("mesh.dat", text), kSpringConstant, kDamping, kPreTension);
}

// Reads `text` with a texture loader that gives every TEXTURE line a 1x1
// image, so surface quads are built without a bitmap file. `names` collects
// the names the loader was asked for.
inline std::unique_ptr<CMesh> ReadTextWithFakeTexture(const std::string& text,
                                                      std::string* names = nullptr) {
    TempFolder folder;
    auto mesh = std::make_unique<CMesh>(0, 0, 0, 1.0f);
    CMeshReader reader(*mesh, {kSpringConstant, kDamping, kPreTension},
                       [names](CMesh& target, const std::string& name) {
                           if (names != nullptr) {
                               *names += name + ";";
                           }
                           target.m_texture = std::make_unique<RgbImage>();
                           target.m_texture->width = 1;
                           target.m_texture->height = 1;
                           target.m_texture->pixels = std::make_unique<std::uint8_t[]>(3);
                       });
    reader.ReadFile(folder.Write("mesh.dat", text));
    return mesh;
}

// Number of springs of the mesh: every spring is listed once at each end.
inline int SpringCount(const CMesh& mesh) {
    std::size_t ends = 0;
    for (int i = 0; i < mesh.m_nodeCount; ++i) {
        ends += mesh.Nodes()[i].m_springs.size();
    }
    return static_cast<int>(ends / 2);
}

// Number of springs joining nodes a and b (0-based indices), whichever end is first.
int SpringsBetween(const CMesh& mesh, int a, int b);

// A 2x2 24-bit Windows BMP with the 14-byte file header and the 40-byte information header.
std::string TinyBmp();
