/*
 * Makes tetrahedra inside a triangle surface by sending it to a mesher that runs in a child
 * process. FillSurface turns the relative mesh size into a length, refines a copy of a coarse
 * surface, compares the estimated memory with the budget and then runs the child under a
 * process-wide lock. Notes gathered before the run are put in front of those the child returns.
 * FillSurface does not call IsClosedSurface: being closed is a precondition that callers can test
 * with it.
 */
#include "SurfaceFill.h"

#include "IsolatedRead.h"
#include "MesherPipe.h"
#include "budget/MemoryBudget.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Splitting stops here: about what Gmsh fills in well under a minute.
constexpr std::size_t kMaxSubdividedTriangles = 200000;
// Triangles are split while their longest edge exceeds this many mesh sizes.
constexpr double kSplitAbove = 2.0;

// The smaller index goes into the upper 32 bits, so (3, 7) and (7, 3) give the same key.
// Neighbouring triangles usually walk their common edge in opposite directions, and both must find
// the same entry.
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
    // On an empty range minmax_element returns the end iterator, which must not be dereferenced.
    // The 0 returned here makes FillSurface refuse the surface.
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

double LongestEdge(const TriangleSurface& surface) {
    double edge = 0.0;
    for (const auto& t : surface.triangles) {
        for (int i = 0; i < 3; ++i) {
            edge = std::max(edge, Distance(surface.points[std::size_t(t[i])],
                                           surface.points[std::size_t(t[(i + 1) % 3])]));
        }
    }
    return edge;
}

// One fill at a time: each child holds a whole mesh and Gmsh's working copy.
std::mutex& GmshMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

// Counts the uses of each undirected edge. A lone tetrahedron has 4 triangles and 12 edge uses
// over 6 edges, two each, so it is closed; a border edge counts 1 and a seam of three sheets 3.
// Edges are told apart by point index alone, so equal points must be joined first (WeldPoints).
// The winding of the triangles is not examined.
bool IsClosedSurface(const TriangleSurface& surface) {
    std::unordered_map<std::uint64_t, int> uses;
    uses.reserve(3 * surface.triangles.size());
    for (const auto& t : surface.triangles) {
        for (int i = 0; i < 3; ++i) {
            ++uses[EdgeKey(t[i], t[(i + 1) % 3])];
        }
    }
    // all_of is true for an empty map, so a surface without triangles has to be ruled out
    // separately.
    return !uses.empty() &&
           std::all_of(uses.begin(), uses.end(), [](const auto& use) { return use.second == 2; });
}

int FillTimeoutSeconds(std::size_t triangles) {
    constexpr std::size_t kTrianglesPerSecond = 2000;
    // 100 000 triangles get 30 + 50 = 80 s; the cap is reached at 1 140 000. Taking the minimum
    // before the cast keeps the value within int.
    return int(std::min<std::size_t>(30 + triangles / kTrianglesPerSecond, 600));
}

void SubdivideSurface(TriangleSurface& surface, double longest, std::size_t maxTriangles) {
    // Tests the count the next pass would produce, so the limit is never overstepped: with 200 000
    // allowed, 50 000 triangles are split once more and 50 001 are not.
    while (4 * surface.triangles.size() <= maxTriangles) {
        // Each pass halves the edges: a longest edge of 10 with a limit of 3 goes to 5, then 2.5,
        // and stops. The negated comparison also ends the loop when `longest` is NaN.
        if (!(LongestEdge(surface) > longest)) {
            return;
        }
        std::unordered_map<std::uint64_t, std::int32_t> midpoints;
        const auto midpoint = [&](std::int32_t a, std::int32_t b) {
            // The index offered is the one push_back is about to fill. For an edge already met,
            // emplace changes nothing and the earlier midpoint is returned, so neighbours share it
            // and no crack opens between them.
            const auto [at, added] =
                midpoints.emplace(EdgeKey(a, b), std::int32_t(surface.points.size()));
            if (added) {
                const Point3& p = surface.points[std::size_t(a)];
                const Point3& q = surface.points[std::size_t(b)];
                // The coordinates are computed into a temporary before push_back can reallocate,
                // so `p` and `q` are not read after they dangle.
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
            // Three corner triangles and the middle one, all wound like `t`, so the orientation of
            // the surface survives.
            split.push_back({t[0], ab, ca});
            split.push_back({ab, t[1], bc});
            split.push_back({ca, bc, t[2]});
            split.push_back({ab, bc, ca});
        }
        surface.triangles = std::move(split);
    }
}

ReadOutcome<VolumeMesh> FillSurface(const TriangleSurface& input, const ImportSettings& settings) {
    ReadOutcome<VolumeMesh> outcome;
    const double extent = LargestExtent(input.points);
    // The mesh size is a fraction of the largest extent: 0.05 on a body 200 long gives 10.
    const double size = settings.meshSize * extent;
    // Negated so that NaN is refused as well as zero and negative sizes.
    if (!(size > 0.0) || !std::isfinite(size)) {
        outcome.failed = true;
        outcome.failure.message = "the surface is flat or the mesh size is not positive";
        return outcome;
    }
    // A copy only where triangles are split: the job is packed from the surface itself.
    TriangleSurface split;
    const TriangleSurface* surface = &input;
    // The count test matches the loop condition in SubdivideSurface, so no copy is made when no
    // pass could run. A longest edge above a positive length also means there is at least one
    // triangle, which the division in the note relies on.
    if (!settings.remesh && 4 * input.triangles.size() <= kMaxSubdividedTriangles &&
        LongestEdge(input) > kSplitAbove * size) {
        split = input;
        SubdivideSurface(split, kSplitAbove * size, kMaxSubdividedTriangles);
        outcome.mesh.notes.push_back(
            "surface triangles split into " +
            std::to_string(split.triangles.size() / input.triangles.size()) +
            " each before filling");
        surface = &split;
    }

    ChildRunOptions options;
    options.memoryLimit = RemainingMemoryBudget(settings.memoryLimit);
    // 100 000 triangles ask for 204 800 000 bytes. A limit of 0 skips the test. Refusing before
    // the lock spares a hopeless fill the wait for another one.
    const std::uint64_t needed = kLeastFillBytesPerTriangle * surface->triangles.size();
    if (options.memoryLimit != 0 && needed > options.memoryLimit) {
        ReadOutcome<VolumeMesh> refused;
        refused.failed = true;
        refused.failure.message = "filling the surface needs about " + DescribeBytes(needed) +
                                  " of memory; the memory budget leaves " +
                                  DescribeBytes(options.memoryLimit) + " for it";
        return refused;
    }
    const std::lock_guard<std::mutex> lock(GmshMutex());
    // The callback holds references to locals of this function, including `surface`, which may
    // point at `split`; they all outlive the run below.
    options.writeJob = [&](int fd) { return WriteFillJob(fd, *surface, size, settings.remesh); };
    ReadOutcome<VolumeMesh> filled = RunInChildProcess<VolumeMesh>(
        "Gmsh", kMesherFillTask, {}, FillTimeoutSeconds(surface->triangles.size()), settings.cancel,
        options);
    filled.mesh.notes.insert(filled.mesh.notes.begin(), outcome.mesh.notes.begin(),
                             outcome.mesh.notes.end());
    return filled;
}
