/*
 * Reads a triangle surface from a descriptor or from bytes in memory and joins its equal points.
 * OFF text is parsed in this process; other bytes are copied to an anonymous memory file and take
 * the same route as a file on disk, through an Assimp child. Both routes end in Welded, so a
 * successful result has at least one triangle and no triangle that repeats a corner.
 */
#include "SurfaceReader.h"

#include "IsolatedRead.h"
#include "MesherPipe.h"
#include "OffReader.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

ReadOutcome<TriangleSurface> Failed(const char* message) {
    ReadOutcome<TriangleSurface> failed;
    failed.failed = true;
    failed.failure.message = message;
    return failed;
}

// Points joined and the triangles that lost a corner left out.
ReadOutcome<TriangleSurface> Welded(ReadOutcome<TriangleSurface> outcome) {
    // A failed read passes through untouched, so the reader's own message is kept.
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

} // namespace

int SurfaceReadTimeoutSeconds(std::uint64_t bytes) {
    constexpr std::uint64_t kBytesPerSecond = std::uint64_t{8} << 20;
    // 40 MiB gives 20 + 5 = 25 s. Clamping the size to 2^40 bytes limits the quotient to 131 072,
    // which keeps the sum within int.
    return int(20 + std::min<std::uint64_t>(bytes, std::uint64_t{1} << 40) / kBytesPerSecond);
}

ReadOutcome<TriangleSurface> ReadSurfaceFile(int fd, std::uint64_t size, std::string_view extension,
                                             int timeoutSeconds, const std::atomic<bool>* cancel,
                                             std::uint64_t memoryLimit) {
    if (size == 0) {
        return Failed("the file is empty");
    }
    ChildRunOptions options;
    options.dataFd = fd;
    options.memoryLimit = memoryLimit;
    return Welded(RunInChildProcess<TriangleSurface>(
        "Assimp", kMesherReadTask, PackJob(SurfaceReadJob{std::string(extension.substr(0, 16))}),
        timeoutSeconds > 0 ? timeoutSeconds : SurfaceReadTimeoutSeconds(size), cancel, options));
}

ReadOutcome<TriangleSurface> ReadSurface(std::string_view bytes, std::string_view extension,
                                         int timeoutSeconds, const std::atomic<bool>* cancel,
                                         std::uint64_t memoryLimit) {
    if (bytes.empty()) {
        return Failed("the file is empty");
    }
    if (extension == "off") {
        return Welded(ReadOffSurface(bytes, memoryLimit));
    }
    // Bytes in memory reach the helper as an unnamed file it maps.
    const int fd = ::memfd_create("gelvora-import-surface", MFD_CLOEXEC);
    // Nothing is open yet on this path, so there is nothing to close.
    if (fd < 0) {
        return Failed("cannot start Assimp (no room for the file)");
    }
    // A failed write and a finished read both continue to the close below, so the descriptor does
    // not leak. ReadSurfaceFile has already welded its result.
    ReadOutcome<TriangleSurface> outcome =
        WriteAllBytes(fd, bytes)
            ? ReadSurfaceFile(fd, bytes.size(), extension, timeoutSeconds, cancel, memoryLimit)
            : Failed("cannot start Assimp (no room for the file)");
    ::close(fd);
    return outcome;
}

// Sorts point indices by coordinates so that equal points become neighbours, then gives each run
// one new index. Points A, B, A with A < B are visited as 0, 2, 1 and `joined` becomes 0, 1, 0.
// The new list is in coordinate order, not file order, and keeps points that no triangle uses.
void WeldPoints(TriangleSurface& surface) {
    std::vector<std::int32_t> order(surface.points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return surface.points[std::size_t(a)] < surface.points[std::size_t(b)];
    });
    std::vector<std::int32_t> joined(surface.points.size());
    std::vector<Point3> points;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The comparison is exact, with no tolerance. The test of `i` comes first because `points`
        // is still empty then and back() would be invalid.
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
        // Corners are compared after renumbering, which catches triangles whose corners had
        // different indices but equal coordinates.
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) {
            ++dropped;
            continue;
        }
        // Compacts in place: `kept` never runs ahead of the triangle being read, so no unread
        // triangle is overwritten.
        surface.triangles[kept++] = t;
    }
    surface.triangles.resize(kept);
    surface.points = std::move(points);
    if (dropped > 0) {
        surface.notes.push_back(std::to_string(dropped) +
                                " triangles with a repeated corner left out");
    }
}
