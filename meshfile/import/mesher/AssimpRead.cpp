/*
 * Has Assimp parse a surface from memory and flattens the scene it returns into one list of points
 * and one of triangles. Assimp's steps first split polygons, apply the node transforms and
 * separate primitive types, so one loop over the meshes is enough. Points and lines are only
 * counted and end up as notes. Failures, whether from Assimp or from the checks here, leave
 * through one lambda as a message without a line number.
 */
#include "AssimpRead.h"

#include <array>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cmath>
#include <string>

namespace {

// Assimp names a file read from memory after its own placeholder
// ("$$$___magic___$$$.stl"): the person reading the message knows it as the file.
std::string WithoutMemoryFileName(std::string reason, const std::string& extension) {
    static constexpr std::string_view kPlaceholder = AI_MEMORYIO_MAGIC_FILENAME;
    // Searching on from the same position ends, because the replacement does not contain the
    // placeholder. With extension "stl", "$$$___magic___$$$.stl" becomes "the file", without a
    // stray ".stl" behind it.
    for (std::size_t at = reason.find(kPlaceholder); at != std::string::npos;
         at = reason.find(kPlaceholder, at)) {
        std::size_t length = kPlaceholder.size();
        if (reason.compare(at + length, extension.size() + 1, "." + extension) == 0) {
            length += extension.size() + 1;
        }
        reason.replace(at, length, "the file");
    }
    return reason;
}

} // namespace

ReadOutcome<TriangleSurface> ReadWithAssimp(std::string_view bytes, std::string_view extension) {
    ReadOutcome<TriangleSurface> outcome;
    // Moves the outcome out, so each use must be a return; the outcome is not to be touched
    // afterwards.
    const auto fail = [&](std::string message) {
        outcome.failed = true;
        outcome.failure = {std::move(message), 0};
        return std::move(outcome);
    };
    if (bytes.empty()) {
        return fail("the file is empty");
    }
    // The importer owns the scene and frees it when destroyed, so it has to live until the last
    // mesh is copied.
    Assimp::Importer importer;
    // Points and lines are counted apart, never made into triangles.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, 0);
    // A string_view need not end in a null character, which the C string handed to Assimp needs;
    // the copy provides it.
    const std::string hint(extension.substr(0, 16));
    const aiScene* scene = importer.ReadFileFromMemory(
        bytes.data(), bytes.size(),
        aiProcess_Triangulate | aiProcess_PreTransformVertices | aiProcess_SortByPType,
        hint.c_str());
    if (scene == nullptr) {
        std::string reason = WithoutMemoryFileName(importer.GetErrorString(), hint);
        return fail(reason.empty() ? "the surface could not be read"
                                   : "the surface could not be read: " + reason.substr(0, 200));
    }
    TriangleSurface& surface = outcome.mesh;
    std::int64_t points = 0;
    std::int64_t lines = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        if (mesh == nullptr || mesh->mVertices == nullptr) {
            continue;
        }
        // Each mesh numbers its vertices from 0, so its indices are shifted by the points already
        // collected: after a mesh of 100 points, index 5 becomes 105. The limit below keeps the
        // shifted indices within 32 bits.
        const auto base = std::int64_t(surface.points.size());
        if (base + std::int64_t(mesh->mNumVertices) > 0x7FFFFFFF) {
            return fail("the surface has too many points");
        }
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D& p = mesh->mVertices[v];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                return fail("a point of the surface is not finite");
            }
            surface.points.push_back({p.x, p.y, p.z});
        }
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices == 1) {
                ++points;
            } else if (face.mNumIndices == 2) {
                ++lines;
            } else if (face.mNumIndices == 3) {
                std::array<std::int32_t, 3> corners{};
                for (int c = 0; c < 3; ++c) {
                    // Must be checked against this mesh's own vertex count: once shifted, a wrong
                    // index could pass for a point of a later mesh.
                    if (face.mIndices[c] >= mesh->mNumVertices) {
                        return fail("a triangle names a point the surface does not have");
                    }
                    corners[c] = std::int32_t(base + face.mIndices[c]);
                }
                surface.triangles.push_back(corners);
            }
        }
    }
    if (points > 0) {
        surface.notes.push_back(std::to_string(points) + " points left out");
    }
    if (lines > 0) {
        surface.notes.push_back(std::to_string(lines) + " lines left out");
    }
    // Without a triangle the read fails, even if points or lines were counted.
    if (surface.triangles.empty()) {
        return fail(surface.points.empty()    ? "the file holds no triangles"
                    : points > 0 || lines > 0 ? "the file holds only points or lines, no triangles"
                                              : "the file holds no triangles");
    }
    return outcome;
}
