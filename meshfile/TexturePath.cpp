/*
 * Chooses between a texture name as written and the same name in the mesh file's folder by testing
 * which exists.
 */
#include "TexturePath.h"

#include <filesystem>
#include <system_error>

std::string ResolveTextureName(const std::string& name, const std::string& meshFileName) {
    namespace fs = std::filesystem;
    const fs::path texture(name);
    std::error_code error;
    if (name.empty() || texture.is_absolute() || fs::exists(texture, error)) {
        return name;
    }
    const fs::path folder = fs::path(meshFileName).parent_path();
    // Without a folder, the joined path would only repeat the check above.
    if (folder.empty()) {
        return name;
    }
    const fs::path beside = folder / texture;
    if (fs::exists(beside, error)) {
        return beside.string();
    }
    return name;
}
