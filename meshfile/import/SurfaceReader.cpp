#include "SurfaceReader.h"

#include "IsolatedRead.h"
#include "OffReader.h"

#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cmath>
#include <numeric>
#include <string>

namespace {

// Assimp's read of the bytes, without welding; run in a child process.
ReadOutcome<TriangleSurface> ReadWithAssimp(std::string_view bytes, std::string_view extension) {
    ReadOutcome<TriangleSurface> outcome;
    const auto fail = [&](std::string message) {
        outcome.failed = true;
        outcome.failure = {std::move(message), 0};
        return std::move(outcome);
    };
    if (bytes.empty()) {
        return fail("the file is empty");
    }
    Assimp::Importer importer;
    // Points and lines are counted apart, never made into triangles.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, 0);
    const std::string hint(extension.substr(0, 16));
    const aiScene* scene = importer.ReadFileFromMemory(
        bytes.data(), bytes.size(),
        aiProcess_Triangulate | aiProcess_PreTransformVertices | aiProcess_SortByPType,
        hint.c_str());
    if (scene == nullptr) {
        std::string reason = importer.GetErrorString();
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
    if (surface.triangles.empty()) {
        return fail(surface.points.empty()    ? "the file holds no triangles"
                    : points > 0 || lines > 0 ? "the file holds only points or lines, no triangles"
                                              : "the file holds no triangles");
    }
    return outcome;
}

} // namespace

ReadOutcome<TriangleSurface> ReadSurface(std::string_view bytes, std::string_view extension,
                                         int timeoutSeconds, const std::atomic<bool>* cancel) {
    if (bytes.empty()) {
        ReadOutcome<TriangleSurface> empty;
        empty.failed = true;
        empty.failure.message = "the file is empty";
        return empty;
    }
    ReadOutcome<TriangleSurface> outcome =
        extension == "off" ? ReadOffSurface(bytes)
                           : RunInChildProcess<TriangleSurface>(
                                 "Assimp", [&] { return ReadWithAssimp(bytes, extension); },
                                 timeoutSeconds, cancel);
    if (outcome.failed) {
        return outcome;
    }
    WeldPoints(outcome.mesh);
    if (outcome.mesh.triangles.empty()) {
        outcome.failed = true;
        outcome.failure.message = "no triangle of the file has three different corners";
    }
    return outcome;
}

void WeldPoints(TriangleSurface& surface) {
    std::vector<std::int32_t> order(surface.points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return surface.points[std::size_t(a)] < surface.points[std::size_t(b)];
    });
    std::vector<std::int32_t> joined(surface.points.size());
    std::vector<Point3> points;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || surface.points[std::size_t(order[i])] != points.back()) {
            points.push_back(surface.points[std::size_t(order[i])]);
        }
        joined[std::size_t(order[i])] = std::int32_t(points.size() - 1);
    }
    std::size_t kept = 0;
    std::int64_t dropped = 0;
    for (auto& t : surface.triangles) {
        for (std::int32_t& c : t) {
            c = joined[std::size_t(c)];
        }
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) {
            ++dropped;
            continue;
        }
        surface.triangles[kept++] = t;
    }
    surface.triangles.resize(kept);
    surface.points = std::move(points);
    if (dropped > 0) {
        surface.notes.push_back(std::to_string(dropped) +
                                " triangles with a repeated corner left out");
    }
}
