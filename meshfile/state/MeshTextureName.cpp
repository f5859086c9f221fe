/*
 * Reads the mesh file into a throwaway mesh only to catch the texture name the reader hands to its
 * callback, then resolves that name against the mesh file's own path.
 */
#include "MeshTextureName.h"

#include "meshfile/MeshReader.h"
#include "meshfile/TexturePath.h"
#include "network/Mesh.h"

#include <filesystem>
#include <system_error>

std::string MeshFileTextureName(const std::string& meshFileName) {
    std::string named;
    CMesh scratch(0, 0, 0, 1.0f);
    CMeshReader reader(scratch, {}, [&](CMesh&, const std::string& name) { named = name; });
    reader.ReadFile(meshFileName);
    if (named.empty()) {
        return {};
    }
    const std::string resolved = ResolveTextureName(named, meshFileName);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(resolved, error);
    // Should no absolute path be had, the resolved name is still returned. Normalising works on
    // the text alone: /a/b/../c.bmp becomes /a/c.bmp.
    return error ? resolved : absolute.lexically_normal().string();
}
