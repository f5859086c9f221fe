#include "SurfaceFill.h"

#include "IsolatedRead.h"

#include <algorithm>
#include <cmath>
#include <gmsh.h>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

// Splitting stops here: about what Gmsh fills in well under a minute.
constexpr std::size_t kMaxSubdividedTriangles = 200000;
// Triangles are split while their longest edge exceeds this many mesh sizes.
constexpr double kSplitAbove = 2.0;
// Longest fill before the child that runs Gmsh is stopped.
constexpr int kFillTimeoutSeconds = 600;
// Relative difference allowed between the volume a surface encloses and that
// of its tetrahedra (rounding only).
constexpr double kVolumeTolerance = 1e-6;
// Feature angle of the optional remeshing, degrees.
constexpr double kClassifyAngle = 40.0;

std::uint64_t EdgeKey(std::int32_t a, std::int32_t b) {
    const auto lo = std::uint32_t(std::min(a, b));
    const auto hi = std::uint32_t(std::max(a, b));
    return (std::uint64_t(lo) << 32) | hi;
}

double Distance(const Point3& a, const Point3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

double LargestExtent(const std::vector<Point3>& points) {
    double extent = 0.0;
    if (points.empty()) {
        return extent;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const auto [low, high] = std::minmax_element(
            points.begin(), points.end(),
            [axis](const Point3& a, const Point3& b) { return a[axis] < b[axis]; });
        extent = std::max(extent, (*high)[axis] - (*low)[axis]);
    }
    return extent;
}

// Gmsh's global state for one fill (in its own child process): initialised
// quiet and finalised on every path.
class CGmshSession {
public:
    CGmshSession() {
        gmsh::initialize(0, nullptr, false);
        gmsh::option::setNumber("General.Terminal", 0);
        gmsh::option::setNumber("General.Verbosity", 0);
        gmsh::model::add("body");
    }
    ~CGmshSession() {
        try {
            gmsh::finalize();
        } catch (...) {
        }
    }
    CGmshSession(const CGmshSession&) = delete;
    CGmshSession& operator=(const CGmshSession&) = delete;
};

// One fill at a time: each child holds a whole mesh and Gmsh's working copy.
std::mutex& GmshMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string LastGmshError() {
    std::string error;
    try {
        gmsh::logger::getLastError(error);
    } catch (...) {
    }
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) {
        error.pop_back();
    }
    return error;
}

// The volume a closed surface encloses, by the divergence theorem: positive
// when its triangles turn counter-clockwise seen from outside.
double EnclosedVolume(const TriangleSurface& surface) {
    double volume = 0.0;
    for (const auto& t : surface.triangles) {
        const Point3& a = surface.points[std::size_t(t[0])];
        const Point3& b = surface.points[std::size_t(t[1])];
        const Point3& c = surface.points[std::size_t(t[2])];
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0])) /
                  6.0;
    }
    return volume;
}

double TetrahedraVolume(const VolumeMesh& mesh) {
    double volume = 0.0;
    for (const auto& t : mesh.tetrahedra) {
        const Point3& a = mesh.points[std::size_t(t[0])];
        Point3 u{}, v{}, w{};
        for (int axis = 0; axis < 3; ++axis) {
            u[axis] = mesh.points[std::size_t(t[1])][axis] - a[axis];
            v[axis] = mesh.points[std::size_t(t[2])][axis] - a[axis];
            w[axis] = mesh.points[std::size_t(t[3])][axis] - a[axis];
        }
        volume += std::abs(u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                           u[2] * (v[0] * w[1] - v[1] * w[0])) /
                  6.0;
    }
    return volume;
}

} // namespace

bool IsClosedSurface(const TriangleSurface& surface) {
    std::unordered_map<std::uint64_t, int> uses;
    uses.reserve(3 * surface.triangles.size());
    for (const auto& t : surface.triangles) {
        for (int i = 0; i < 3; ++i) {
            ++uses[EdgeKey(t[i], t[(i + 1) % 3])];
        }
    }
    return !uses.empty() &&
           std::all_of(uses.begin(), uses.end(), [](const auto& use) { return use.second == 2; });
}

void SubdivideSurface(TriangleSurface& surface, double longest, std::size_t maxTriangles) {
    while (4 * surface.triangles.size() <= maxTriangles) {
        double edge = 0.0;
        for (const auto& t : surface.triangles) {
            for (int i = 0; i < 3; ++i) {
                edge = std::max(edge, Distance(surface.points[std::size_t(t[i])],
                                               surface.points[std::size_t(t[(i + 1) % 3])]));
            }
        }
        if (!(edge > longest)) {
            return;
        }
        std::unordered_map<std::uint64_t, std::int32_t> midpoints;
        const auto midpoint = [&](std::int32_t a, std::int32_t b) {
            const auto [at, added] =
                midpoints.emplace(EdgeKey(a, b), std::int32_t(surface.points.size()));
            if (added) {
                const Point3& p = surface.points[std::size_t(a)];
                const Point3& q = surface.points[std::size_t(b)];
                surface.points.push_back(
                    {0.5 * (p[0] + q[0]), 0.5 * (p[1] + q[1]), 0.5 * (p[2] + q[2])});
            }
            return at->second;
        };
        std::vector<std::array<std::int32_t, 3>> split;
        split.reserve(4 * surface.triangles.size());
        for (const auto& t : surface.triangles) {
            const std::int32_t ab = midpoint(t[0], t[1]);
            const std::int32_t bc = midpoint(t[1], t[2]);
            const std::int32_t ca = midpoint(t[2], t[0]);
            split.push_back({t[0], ab, ca});
            split.push_back({ab, t[1], bc});
            split.push_back({ca, bc, t[2]});
            split.push_back({ab, bc, ca});
        }
        surface.triangles = std::move(split);
    }
}

namespace {

// Gmsh's part of a fill, run in a child process: the surface as a discrete
// surface, a loop, a volume and its 3-D mesh, with edges of at most `size`.
ReadOutcome<VolumeMesh> FillWithGmsh(const TriangleSurface& surface, double size,
                                     const ImportSettings& settings) {
    ReadOutcome<VolumeMesh> outcome;
    std::optional<CGmshSession> session; // outlives the catch, which asks Gmsh for its error
    try {
        session.emplace();
        std::vector<std::size_t> tags(surface.points.size());
        std::vector<double> coordinates;
        coordinates.reserve(3 * surface.points.size());
        for (std::size_t i = 0; i < surface.points.size(); ++i) {
            tags[i] = i + 1;
            coordinates.insert(coordinates.end(), surface.points[i].begin(),
                               surface.points[i].end());
        }
        std::vector<std::size_t> corners;
        corners.reserve(3 * surface.triangles.size());
        for (const auto& t : surface.triangles) {
            for (const std::int32_t c : t) {
                corners.push_back(std::size_t(c) + 1);
            }
        }
        const int discrete = gmsh::model::addDiscreteEntity(2);
        gmsh::model::mesh::addNodes(2, discrete, tags, coordinates);
        gmsh::model::mesh::addElementsByType(discrete, 2, {}, corners);
        gmsh::option::setNumber("Mesh.MeshSizeMax", size);
        gmsh::option::setNumber("Mesh.MeshSizeMin", 0.0);
        gmsh::option::setNumber("Mesh.MeshSizeExtendFromBoundary", 0);
        gmsh::option::setNumber("Mesh.MeshSizeFromPoints", 0);
        std::vector<int> boundary{discrete};
        if (settings.remesh) {
            gmsh::model::mesh::classifySurfaces(kClassifyAngle * M_PI / 180.0, true, true, M_PI);
            gmsh::model::mesh::createGeometry();
            gmsh::vectorpair surfaces;
            gmsh::model::getEntities(surfaces, 2);
            boundary.clear();
            for (const auto& [dim, tag] : surfaces) {
                boundary.push_back(tag);
            }
        }
        const int loop = gmsh::model::geo::addSurfaceLoop(boundary);
        gmsh::model::geo::addVolume({loop});
        gmsh::model::geo::synchronize();
        gmsh::model::mesh::generate(3);

        std::vector<std::size_t> nodeTags;
        std::vector<double> nodeCoordinates;
        std::vector<double> parametric;
        gmsh::model::mesh::getNodes(nodeTags, nodeCoordinates, parametric, -1, -1, false, false);
        std::vector<std::size_t> tetTags;
        std::vector<std::size_t> tetNodes;
        gmsh::model::mesh::getElementsByType(4, tetTags, tetNodes);
        if (tetTags.empty()) {
            outcome.failed = true;
            const std::string reason = LastGmshError();
            outcome.failure.message = "Gmsh made no tetrahedra inside the surface" +
                                      (reason.empty() ? std::string() : ": " + reason);
            return outcome;
        }
        std::unordered_map<std::size_t, std::int32_t> index;
        index.reserve(nodeTags.size());
        outcome.mesh.points.resize(nodeTags.size());
        for (std::size_t i = 0; i < nodeTags.size(); ++i) {
            index.emplace(nodeTags[i], std::int32_t(i));
            outcome.mesh.points[i] = {nodeCoordinates[3 * i], nodeCoordinates[3 * i + 1],
                                      nodeCoordinates[3 * i + 2]};
        }
        outcome.mesh.tetrahedra.resize(tetTags.size());
        for (std::size_t t = 0; t < tetTags.size(); ++t) {
            for (int c = 0; c < 4; ++c) {
                const auto found = index.find(tetNodes[4 * t + std::size_t(c)]);
                if (found == index.end()) {
                    outcome.failed = true;
                    outcome.failure.message = "Gmsh gave a tetrahedron without its nodes";
                    return outcome;
                }
                outcome.mesh.tetrahedra[t][std::size_t(c)] = found->second;
            }
        }
        // Tetrahedra inside the file's own triangles fill exactly the volume
        // they enclose; a surface that intersects itself or turns its
        // triangles both ways encloses something else.
        const double enclosed = std::abs(EnclosedVolume(surface));
        const double filled = TetrahedraVolume(outcome.mesh);
        if (!settings.remesh && !(std::abs(filled - enclosed) <= kVolumeTolerance * filled)) {
            outcome.failed = true;
            outcome.failure.message =
                "the surface intersects itself or its triangles face both ways: it encloses a "
                "volume of " +
                std::to_string(enclosed) + ", the tetrahedra Gmsh made inside it " +
                std::to_string(filled);
            outcome.mesh = {};
            return outcome;
        }
    } catch (...) {
        const std::string reason = LastGmshError();
        outcome.failed = true;
        outcome.failure.message =
            "Gmsh could not fill the surface with tetrahedra" +
            (reason.empty() ? std::string(" (it may intersect itself)") : ": " + reason);
        outcome.mesh = {};
    }
    return outcome;
}

} // namespace

ReadOutcome<VolumeMesh> FillSurface(const TriangleSurface& input, const ImportSettings& settings) {
    ReadOutcome<VolumeMesh> outcome;
    const double extent = LargestExtent(input.points);
    const double size = settings.meshSize * extent;
    if (!(size > 0.0) || !std::isfinite(size)) {
        outcome.failed = true;
        outcome.failure.message = "the surface is flat or the mesh size is not positive";
        return outcome;
    }
    TriangleSurface surface = input;
    if (!settings.remesh) {
        const std::size_t before = surface.triangles.size();
        SubdivideSurface(surface, kSplitAbove * size, kMaxSubdividedTriangles);
        if (surface.triangles.size() > before) {
            outcome.mesh.notes.push_back("surface triangles split into " +
                                         std::to_string(surface.triangles.size() / before) +
                                         " each before filling");
        }
    }

    const std::lock_guard<std::mutex> lock(GmshMutex());
    ReadOutcome<VolumeMesh> filled = RunInChildProcess<VolumeMesh>(
        "Gmsh", [&] { return FillWithGmsh(surface, size, settings); }, kFillTimeoutSeconds,
        settings.cancel);
    filled.mesh.notes.insert(filled.mesh.notes.begin(), outcome.mesh.notes.begin(),
                             outcome.mesh.notes.end());
    return filled;
}
