// Reads arbitrary bytes as a mesh-definition file and checks what the reader
// leaves behind. A TEXTURE line never reaches the file system: any name gives
// a small in-memory image (so the surface quads are built), except names of
// odd length, which load nothing (so the untextured path runs too).
#include "meshfile/MeshReader.h"
#include "meshfile/Texture.h"
#include "network/Mesh.h"
#include "network/RgbImage.h"
#include "network/Spring.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void FakeTexture(CMesh& mesh, const std::string& name) {
    UnloadTexture(mesh);
    if (name.size() % 2 == 1) {
        return;
    }
    mesh.m_texture = std::make_unique<RgbImage>();
    mesh.m_texture->width = 1;
    mesh.m_texture->height = 1;
    mesh.m_texture->pixels = std::make_unique<std::uint8_t[]>(3);
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// What any finished read must satisfy: no nodes after an error; after
// success, springs and quads that only name nodes of the mesh.
void CheckMesh(const CMesh& mesh) {
    if (mesh.m_error != Ok) {
        Require(mesh.m_nodes == nullptr && mesh.m_nodeCount == 0 && mesh.m_quadCount == 0);
        Require(mesh.m_errorReason.find('\n') == std::string::npos);
        return;
    }
    Require(mesh.m_errorReason.empty());
    Require(mesh.m_nodes != nullptr && mesh.m_nodeCount >= 1);
    const CNode* first = mesh.Nodes();
    const CNode* end = first + mesh.m_nodeCount;
    for (const CNode* node = first; node != end; ++node) {
        Require(node->m_springs.size() == node->m_springSigns.size());
        for (const CSpring* spring : node->m_springs) {
            const CNode* other = spring->OtherEnd(node);
            Require(other != nullptr && other != node && other >= first && other < end);
        }
    }
    Require(mesh.m_quadCount == 0 || mesh.m_quadCorners != nullptr);
    for (std::int32_t i = 0; i < 4 * mesh.m_quadCount; ++i) {
        Require(mesh.m_quadCorners[i] >= 0 && mesh.m_quadCorners[i] < mesh.m_nodeCount);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0; // fmemopen needs at least one byte; the empty file has a unit test
    }
    // fmemopen wants a writable buffer; the input must stay untouched.
    std::vector<std::uint8_t> bytes(data, data + size);
    std::FILE* file = fmemopen(bytes.data(), size, "r");
    if (file == nullptr) {
        return 0;
    }
    {
        CMesh mesh(0, 0, 0, 1.0f);
        CMeshReader reader(mesh, {1.5f, 0.4f, 0.0f}, FakeTexture);
        // Small enough that a few hundred bytes reach the refusal (a body of
        // 1,000 segments and a dozen spring lines), far below the RSS limit.
        reader.SetMemoryLimit(std::uint64_t{8} << 20);
        reader.Read(file);
        CheckMesh(mesh);
    }
    std::fclose(file);
    return 0;
}
