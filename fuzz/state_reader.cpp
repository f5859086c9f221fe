// Reads arbitrary bytes as a state file and checks what the reader gives:
// either a message and no mesh, or a mesh whose springs and quads only name
// its nodes and whose text, written again, reads back to the same text.
#include "meshfile/state/StateFile.h"
#include "network/Mesh.h"
#include "network/Spring.h"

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

void CheckMesh(const CMesh& mesh) {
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
    StateReadOptions options;
    // Well below the fuzzer's RSS limit, so a large mesh is refused, not an out-of-memory crash.
    options.memoryLimit = std::uint64_t{256} << 20;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LoadedState loaded = ParseState(text, options);
    Require(loaded.error.empty() == (loaded.mesh != nullptr));
    if (!loaded.mesh) {
        return 0;
    }
    CheckMesh(*loaded.mesh);
    const std::string written = FormatState(*loaded.mesh, loaded.settings);
    const LoadedState again = ParseState(written, options);
    Require(again.mesh != nullptr);
    Require(FormatState(*again.mesh, again.settings) == written);
    return 0;
}
