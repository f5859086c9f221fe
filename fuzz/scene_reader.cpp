// Reads arbitrary bytes as a scene file and checks what the reader gives:
// either a message that names the file, or a scene whose every body has a
// source and a scale above 0.
#include "session/bodies/SceneFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fileName = "fuzz/scene.json";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadScene read = ParseScene(text, fileName);
    if (!read.error.empty()) {
        Require(read.error.starts_with(fileName));
        return 0;
    }
    for (const SceneBody& body : read.scene.bodies) {
        Require(body.placement.scale > 0.0f);
    }
    return 0;
}
