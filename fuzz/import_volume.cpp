// Reads arbitrary bytes as a volume mesh and checks the body the import
// leaves behind. The first byte picks the reader: Gmsh .msh, legacy VTK or
// TetGen; for TetGen the rest is split at the first NUL into the .node and
// the .ele text.
#include "meshfile/import/Import.h"
#include "network/Mesh.h"
#include "network/Spring.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A body is either absent with a reason, or every spring, surface triangle
// and position names what the mesh holds and is finite.
void CheckBody(const ImportedBody& body) {
    if (!body.mesh) {
        Require(!body.error.empty());
        return;
    }
    const CMesh& mesh = *body.mesh;
    Require(mesh.m_nodeCount >= 4 && body.tetrahedra >= 1);
    const CNode* first = mesh.Nodes();
    const CNode* end = first + mesh.m_nodeCount;
    for (const CNode* node = first; node != end; ++node) {
        Require(node->m_mass > 0.0f && std::isfinite(node->m_mass));
        for (int axis = 0; axis < 3; ++axis) {
            Require(std::isfinite(node->m_position[axis]));
        }
        for (const CSpring* spring : node->m_springs) {
            const CNode* other = spring->OtherEnd(node);
            Require(other != nullptr && other != node && other >= first && other < end);
            Require(std::isfinite(spring->m_springConstant) && spring->m_springConstant >= 0.0f);
        }
    }
    for (const auto& triangle : body.surface) {
        for (const std::int32_t corner : triangle) {
            Require(corner >= 0 && corner < mesh.m_nodeCount);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    ImportSettings settings;
    // Well below the fuzzer's RSS limit, so a large body is refused, not an out-of-memory crash.
    settings.memoryLimit = std::uint64_t{256} << 20;
    static constexpr ImportKind kKinds[] = {ImportKind::GmshMesh, ImportKind::Vtk,
                                            ImportKind::TetGen};
    const ImportKind kind = kKinds[data[0] % 3];
    if (kind == ImportKind::TetGen) {
        const std::size_t split = std::min(bytes.find('\0'), bytes.size());
        const std::string_view node = bytes.substr(0, split);
        const std::string_view ele = split < bytes.size() ? bytes.substr(split + 1) : "";
        CheckBody(ImportBodyFromBytes(kind, node, "", settings, ele));
    } else {
        CheckBody(ImportBodyFromBytes(kind, bytes, "", settings));
    }
    return 0;
}
