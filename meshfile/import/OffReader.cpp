/*
 * Reads an OFF text in one pass: optional header, counts, points, then polygons cut into
 * triangles. Both counts must pass a check against the bytes left and one against the memory
 * budget before the point list is sized. Every failure leaves through one lambda that adds the
 * cursor's line.
 */
#include "OffReader.h"

#include "AnnouncedCounts.h"
#include "ReaderLimits.h"
#include "TextCursor.h"
#include "budget/MemoryBudget.h"

#include <string>

namespace {

// Largest polygon: a face line names at most this many corners.
constexpr std::int64_t kMaxCorners = 1000;

} // namespace

ReadOutcome<TriangleSurface> ReadOffSurface(std::string_view bytes, std::uint64_t memoryLimit) {
    ReadOutcome<TriangleSurface> outcome;
    CTextCursor text(bytes);
    text.SetComment('#');
    // Moves the outcome out with whatever was read so far, so a caller must look at `failed`
    // before using the mesh.
    const auto fail = [&](std::string message) {
        outcome.failed = true;
        outcome.failure = {std::move(message), text.Line()};
        return std::move(outcome);
    };
    const CTextCursor start = text;
    const std::string_view header = text.Word();
    // COFF and STOFF pass, 4OFF and nOFF are refused, and NOFF passes because the test is for a
    // small n. Any other first word is put back by restoring the cursor, as it may be the point
    // count.
    if (!header.ends_with("OFF")) {
        text = start; // the header is optional
    } else if (header.find('4') != std::string_view::npos ||
               header.find('n') != std::string_view::npos) {
        return fail("only three-dimensional OFF files are read");
    }
    std::int64_t points = 0;
    std::int64_t faces = 0;
    std::int64_t edges = 0;
    // The edge count has to be present, but its value is not used.
    if (!text.Integer(points) || !text.Integer(faces) || !text.Integer(edges) || points < 0 ||
        faces < 0) {
        return fail("the counts of points, faces and edges are missing");
    }
    // The shortest point, "0 0 0" with its line end, takes 6 bytes and the shortest face, "1 0",
    // takes 4. With 600 bytes left, 100 points or 150 faces pass. CountFits also keeps the counts
    // within 32 bits, which the index cast below needs.
    if (!CountFits(points, 6, text.Remaining()) || !CountFits(faces, 4, text.Remaining())) {
        return fail(CountTooLarge("points or faces", std::max(points, faces)));
    }
    const std::uint64_t budget = ImportBudget(memoryLimit);
    if (const std::uint64_t needed = std::uint64_t(points) * kLeastBytesPerSurfacePoint +
                                     std::uint64_t(faces) * kLeastBytesPerSurfacePolygon;
        needed > budget) {
        return fail("the file's " + std::to_string(points) + " points and " +
                    std::to_string(faces) + " faces need about " + DescribeBytes(needed) +
                    " of memory; the memory budget is " + DescribeBytes(budget));
    }
    text.SkipLine();
    TriangleSurface& surface = outcome.mesh;
    surface.points.resize(std::size_t(points));
    for (Point3& p : surface.points) {
        if (!text.Number(p[0]) || !text.Number(p[1]) || !text.Number(p[2])) {
            return fail("a point needs three finite coordinates");
        }
        text.SkipLine();
    }
    std::int64_t others = 0;
    for (std::int64_t f = 0; f < faces; ++f) {
        std::int64_t corners = 0;
        // The upper bound also protects the fixed array `polygon`.
        if (!text.Integer(corners) || corners < 1 || corners > kMaxCorners) {
            return fail("a face needs its corner count (1 to 1000)");
        }
        std::int32_t polygon[kMaxCorners];
        for (std::int64_t c = 0; c < corners; ++c) {
            std::int64_t index = 0;
            if (!text.Integer(index) || index < 0 || index >= points) {
                return fail("a face names a point the file does not have");
            }
            polygon[c] = std::int32_t(index);
        }
        text.SkipLine();
        if (corners < 3) {
            ++others;
            continue;
        }
        // Corners 0 1 2 3 give the triangles 0 1 2 and 0 2 3: n corners make n - 2 triangles, all
        // turning the way the polygon does.
        for (std::int64_t c = 1; c + 1 < corners; ++c) {
            surface.triangles.push_back({polygon[0], polygon[c], polygon[c + 1]});
        }
    }
    if (others > 0) {
        surface.notes.push_back(std::to_string(others) + " points and lines left out");
    }
    if (surface.triangles.empty()) {
        return fail(others > 0 ? "the file holds only points or lines, no triangles"
                               : "the file holds no triangles");
    }
    return outcome;
}
