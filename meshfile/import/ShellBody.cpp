/*
 * Builds a thin shell body from a triangle surface: triangles without area go, the remaining
 * points are centred and scaled, mass is spread over the corners, and springs are laid along edges
 * and across shared edges. Triangles index the file's points until the mass loop rewrites them to
 * the compacted list, so code before and after that loop must not mix the two numberings. The two
 * spring lists are then joined into one without duplicates, which the memory check, the mass
 * lumping and the final mesh all use.
 */
#include "BodyBuilder.h"
#include "BodyParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace bodyparts;

namespace {

// A triangle is degenerate when its area is below this fraction of the
// square of the body's largest extent.
constexpr double kDegenerateArea = 1e-12;
// Bending springs of a shell are this much as stiff as the edge rule gives.
constexpr double kBendingFactor = 0.25;

} // namespace

ImportedBody BuildShellBody(const TriangleSurface& surface, const ImportSettings& settings) {
    ImportedBody body;
    body.shell = true;
    body.notes = surface.notes;
    std::vector<std::int32_t> newIndex;
    std::vector<std::int32_t> used = UsedPoints(surface.points.size(), surface.triangles, newIndex);
    const Frame fileFrame = FrameOf(surface.points, used, true);
    // This first frame serves only to size the threshold, which grows with the square of the
    // extent like an area does: an extent of 10 gives 1e-10. Tiny and huge models are thus judged
    // alike.
    const double tiny = kDegenerateArea * fileFrame.extent * fileFrame.extent;
    std::vector<std::array<std::int32_t, 3>> triangles;
    for (const auto& t : surface.triangles) {
        const auto& p = surface.points;
        const Vec n = Cross(Minus(p[std::size_t(t[1])], p[std::size_t(t[0])]),
                            Minus(p[std::size_t(t[2])], p[std::size_t(t[0])]));
        // The strict comparison also drops triangles whose area is not a number, and zero areas
        // when the extent itself is zero.
        if (0.5 * Length(n) > tiny) {
            triangles.push_back(t);
        }
    }
    if (triangles.size() < surface.triangles.size()) {
        body.notes.push_back(std::to_string(surface.triangles.size() - triangles.size()) +
                             " degenerate triangles (no area) left out");
    }
    if (triangles.empty()) {
        body.error = "the surface has no triangle with an area";
        return body;
    }
    // Computed again because points used only by dropped triangles must not count: they would get
    // no mass and could shift the frame. The remapping below relies on the newIndex of this call.
    used = UsedPoints(surface.points.size(), triangles, newIndex);
    const Frame frame = FrameOf(surface.points, used, settings.keepUnits);
    body.scale = frame.scale;
    body.centre = frame.centre;
    std::vector<Vec> positions(used.size());
    for (std::size_t i = 0; i < used.size(); ++i) {
        const Vec& p = surface.points[std::size_t(used[i])];
        for (int axis = 0; axis < 3; ++axis) {
            positions[i][axis] = (p[axis] - frame.centre[axis]) * frame.scale;
        }
    }
    // The setting is a fraction of the body's extent, turned into scaled units: 0.01 of an extent
    // of 50 at scale 0.02 gives 0.01.
    const double thickness = settings.shellThickness * frame.extent * frame.scale;
    std::vector<double> masses(used.size(), 0.0);
    std::vector<Edge> edges;
    // Per triangle edge: the triangle and its far corner, to find the pairs
    // across shared edges.
    struct Side {
        std::int32_t a, b, far;
        double area;
    };
    std::vector<Side> sides;
    for (auto& t : triangles) {
        for (std::int32_t& corner : t) {
            corner = newIndex[std::size_t(corner)];
        }
        const double area =
            0.5 * Length(Cross(Minus(positions[std::size_t(t[1])], positions[std::size_t(t[0])]),
                               Minus(positions[std::size_t(t[2])], positions[std::size_t(t[0])])));
        // Each corner gets a third of the triangle's volume, and each edge is given the same
        // share: area 6 at thickness 0.1 is a volume of 0.6, so 0.2 each.
        for (int i = 0; i < 3; ++i) {
            masses[std::size_t(t[i])] += thickness * area / 3.0; // per unit density
            const std::int32_t a = t[i];
            const std::int32_t b = t[(i + 1) % 3];
            edges.push_back(MakeEdge(a, b, thickness * area / 3.0));
            // The smaller index goes first so that neighbouring triangles, which usually run along
            // their common edge in opposite directions, record the same pair: 7 to 3 and 3 to 7
            // both become (3, 7).
            sides.push_back({std::min(a, b), std::max(a, b), t[(i + 2) % 3], area});
        }
    }
    std::sort(sides.begin(), sides.end(),
              [](const Side& x, const Side& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    std::vector<Edge> bending;
    // After the sort, the sides of one edge are adjacent. Looking one entry ahead and one behind
    // the couple accepts only runs of exactly two, so border edges and edges shared by three or
    // more triangles get no bending spring.
    for (std::size_t i = 0; i + 1 < sides.size(); ++i) {
        const bool pair = sides[i].a == sides[i + 1].a && sides[i].b == sides[i + 1].b &&
                          (i + 2 >= sides.size() || sides[i + 2].a != sides[i].a ||
                           sides[i + 2].b != sides[i].b) &&
                          (i == 0 || sides[i - 1].a != sides[i].a || sides[i - 1].b != sides[i].b);
        // Equal far corners mean two triangles on the same three points; a spring between them
        // would join a point to itself.
        if (pair && sides[i].far != sides[i + 1].far) {
            bending.push_back(MakeEdge(sides[i].far, sides[i + 1].far,
                                       thickness * (sides[i].area + sides[i + 1].area) / 3.0,
                                       kBendingFactor));
        }
    }
    // The std::merge below needs both lists ordered by (a, b) once these calls are done.
    MergeEdges(edges);
    // A bending pair that already is an edge adds no second spring.
    MergeEdges(bending);
    std::vector<Edge> all;
    all.reserve(edges.size() + bending.size());
    // For equal keys std::merge puts elements of the first list first, so an edge spring precedes
    // a bending spring on the same pair, and the pass below keeps the edge.
    std::merge(edges.begin(), edges.end(), bending.begin(), bending.end(), std::back_inserter(all),
               [](const Edge& x, const Edge& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Compacts in place: kept never exceeds i, so no entry is overwritten before it is read.
        if (kept == 0 || all[kept - 1].a != all[i].a || all[kept - 1].b != all[i].b) {
            all[kept++] = all[i];
        }
    }
    all.resize(kept);
    body.surface = triangles;
    // The surface was stored just above, so a refusal has to clear it again; the body then goes
    // back without springs or mesh.
    if (!FitsMemory(used.size(), all.size(), settings, body)) {
        body.surface.clear();
        return body;
    }
    body.springs = std::int64_t(all.size());
    body.density = LumpMasses(masses, all, positions, settings, body.notes);
    body.mesh = MakeMesh(positions, masses, all, settings);
    return body;
}
