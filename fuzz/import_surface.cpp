// Reads arbitrary bytes as a surface through Assimp (the first byte picks
// STL, OBJ, PLY or OFF) and builds what does not need the mesher: the
// closedness test, and the shell of the surface. Filling with Gmsh is left to
// the unit tests; one fill takes far longer than a fuzzer's input should.
#include "meshfile/import/BodyBuilder.h"
#include "meshfile/import/SurfaceFill.h"
#include "meshfile/import/SurfaceReader.h"
#include "network/Mesh.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    static constexpr const char* kExtensions[] = {"stl", "obj", "ply", "off"};
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Assimp runs in a child; one that hangs is stopped well within the
    // fuzzer's timeout, one that grows within the fuzzer's memory limit.
    constexpr int kReaderTimeoutSeconds = 3;
    constexpr std::uint64_t kHelperMemory = std::uint64_t{512} << 20;
    const ReadOutcome<TriangleSurface> read =
        ReadSurface(bytes, kExtensions[data[0] % 4], kReaderTimeoutSeconds, nullptr, kHelperMemory);
    if (read.failed) {
        Require(!read.failure.message.empty());
        return 0;
    }
    const TriangleSurface& surface = read.mesh;
    Require(!surface.triangles.empty());
    for (const auto& triangle : surface.triangles) {
        for (const std::int32_t corner : triangle) {
            Require(corner >= 0 && std::size_t(corner) < surface.points.size());
        }
        Require(triangle[0] != triangle[1] && triangle[1] != triangle[2] &&
                triangle[0] != triangle[2]);
    }
    (void)IsClosedSurface(surface);
    ImportSettings settings;
    settings.memoryLimit = std::uint64_t{256} << 20;
    const ImportedBody shell = BuildShellBody(surface, settings);
    Require(shell.mesh != nullptr || !shell.error.empty());
    return 0;
}
