#include "BodyBuilder.h"

#include "network/MeshMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// A tetrahedron is degenerate when its volume is below this fraction of the
// cube of the body's largest extent.
constexpr double kDegenerateVolume = 1e-12;
// The same for a triangle's area against the square of the extent.
constexpr double kDegenerateArea = 1e-12;
// Share of the nodes whose stable mass does not set the chosen density.
constexpr double kOutlierShare = 0.01;
// Bending springs of a shell are this much as stiff as the edge rule gives.
constexpr double kBendingFactor = 0.25;

using Vec = std::array<double, 3>;

Vec Minus(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double Length(const Vec& a) {
    return std::sqrt(Dot(a, a));
}

// Signed volume of the tetrahedron (a, b, c, d): positive when d lies on the
// side of (a, b, c) that its counter-clockwise normal points away from.
double SignedVolume(const Vec& a, const Vec& b, const Vec& c, const Vec& d) {
    return Dot(Minus(b, a), Cross(Minus(c, a), Minus(d, a))) / 6.0;
}

struct Frame {
    Vec centre{};
    double scale = 1.0;
    double extent = 0.0; // largest extent in file units
};

// Scales the largest extent to kImportedExtent and centres the box on the origin.
Frame FrameOf(const std::vector<Point3>& points, const std::vector<std::int32_t>& used,
              bool keepUnits) {
    Vec low{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::max()};
    Vec high{-low[0], -low[1], -low[2]};
    for (const std::int32_t index : used) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], points[std::size_t(index)][axis]);
            high[axis] = std::max(high[axis], points[std::size_t(index)][axis]);
        }
    }
    Frame frame;
    frame.extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    if (!keepUnits && frame.extent > 0.0 && std::isfinite(frame.extent)) {
        frame.scale = kImportedExtent / frame.extent;
        for (int axis = 0; axis < 3; ++axis) {
            frame.centre[axis] = 0.5 * (low[axis] + high[axis]);
        }
    }
    return frame;
}

// One spring to make: its ends (a < b) and the volume or area shared out to it.
struct Edge {
    std::int32_t a = 0;
    std::int32_t b = 0;
    double share = 0.0;
    double factor = 1.0; // bending springs are softer
};

// Sorts the edges and merges the shares of repeated ones.
void MergeEdges(std::vector<Edge>& edges) {
    std::sort(edges.begin(), edges.end(),
              [](const Edge& x, const Edge& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (kept > 0 && edges[kept - 1].a == edges[i].a && edges[kept - 1].b == edges[i].b) {
            edges[kept - 1].share += edges[i].share;
        } else {
            edges[kept++] = edges[i];
        }
    }
    edges.resize(kept);
}

Edge MakeEdge(std::int32_t a, std::int32_t b, double share, double factor = 1.0) {
    return a < b ? Edge{a, b, share, factor} : Edge{b, a, share, factor};
}

// Refuses what will not fit; fills `body.error`.
bool FitsMemory(std::uint64_t nodes, std::uint64_t springs, const ImportSettings& settings,
                ImportedBody& body) {
    const std::uint64_t limit =
        settings.memoryLimit != 0 ? settings.memoryLimit : MemoryBudgetBytes();
    const std::uint64_t needed = EstimateMeshBytes(nodes, springs);
    if (needed <= limit) {
        return true;
    }
    body.error = "the body of " + std::to_string(nodes) + " nodes and " + std::to_string(springs) +
                 " springs " + DescribeMemoryShortage(needed, limit);
    return false;
}

// Masses from `measure` (each node's mass per unit density): by the density
// the settings give, or by the one chosen. The chosen density is
// kLeastDensity, or as much as keeps all but the stiffest kOutlierShare of
// the nodes at kStableRate (bound: (2 x the sum of its spring constants +
// the pull's stiffness) / mass); those few (slivers of a scanned surface)
// get the mass that keeps them there, so one sliver does not slow the whole
// body down. Returns the density.
double LumpMasses(std::vector<double>& measure, const std::vector<Edge>& edges,
                  const std::vector<Vec>& positions, const ImportSettings& settings,
                  std::vector<std::string>& notes) {
    if (settings.density > 0.0f) {
        for (double& mass : measure) {
            mass *= settings.density;
        }
        return settings.density;
    }
    std::vector<double> least(measure.size(), 0.0); // least stable mass of each node
    for (const Edge& edge : edges) {
        const double length =
            Length(Minus(positions[std::size_t(edge.a)], positions[std::size_t(edge.b)]));
        const double k = edge.factor * settings.stiffness * edge.share / (length * length);
        least[std::size_t(edge.a)] += 2.0 * k;
        least[std::size_t(edge.b)] += 2.0 * k;
    }
    std::vector<double> needed(measure.size());
    for (std::size_t i = 0; i < measure.size(); ++i) {
        least[i] = (least[i] + kPullStiffness) / (kStableRate * kStableRate);
        needed[i] = least[i] / measure[i];
    }
    const auto kept = std::size_t(double(needed.size() - 1) * (1.0 - kOutlierShare));
    std::nth_element(needed.begin(), needed.begin() + std::ptrdiff_t(kept), needed.end());
    const double density = std::max(kLeastDensity, needed[kept]);
    std::size_t raised = 0;
    for (std::size_t i = 0; i < measure.size(); ++i) {
        measure[i] *= density;
        if (measure[i] < least[i]) {
            measure[i] = least[i];
            ++raised;
        }
    }
    char text[128];
    std::snprintf(text, sizeof text, "density %.4g chosen to keep the body stable", density);
    notes.emplace_back(text);
    if (raised > 0) {
        notes.push_back(std::to_string(raised) + " nodes at the stiffest elements made heavier "
                                                 "to keep them stable");
    }
    return density;
}

// The mesh of `positions.size()` nodes with the masses and the springs.
std::unique_ptr<CMesh> MakeMesh(const std::vector<Vec>& positions,
                                const std::vector<double>& masses, const std::vector<Edge>& edges,
                                const ImportSettings& settings) {
    auto mesh = std::make_unique<CMesh>(0, 0, 0, 1.0f);
    mesh->m_isLattice = false;
    const auto count = static_cast<std::int32_t>(positions.size());
    mesh->CreateNodes(count);
    mesh->m_nodeCount = count;
    CNode* nodes = mesh->Nodes();
    for (std::int32_t i = 0; i < count; ++i) {
        const Vec& p = positions[std::size_t(i)];
        nodes[i].m_position.Set(float(p[0]), float(p[1]), float(p[2]));
        nodes[i].m_mass = float(masses[std::size_t(i)]);
    }
    for (const Edge& edge : edges) {
        const double length =
            Length(Minus(positions[std::size_t(edge.a)], positions[std::size_t(edge.b)]));
        const double k = edge.factor * settings.stiffness * edge.share / (length * length);
        nodes[edge.a].ConnectTo(nodes[edge.b], float(k), float(settings.dampingTime * k), 0.0f);
    }
    return mesh;
}

// Indices of the points the cells use, in point order; `newIndex` maps a
// point to its node (-1 for a point left out).
template <std::size_t N>
std::vector<std::int32_t> UsedPoints(std::size_t pointCount,
                                     const std::vector<std::array<std::int32_t, N>>& cells,
                                     std::vector<std::int32_t>& newIndex) {
    newIndex.assign(pointCount, -1);
    for (const auto& cell : cells) {
        for (const std::int32_t corner : cell) {
            newIndex[std::size_t(corner)] = 0;
        }
    }
    std::vector<std::int32_t> used;
    for (std::size_t i = 0; i < pointCount; ++i) {
        if (newIndex[i] == 0) {
            newIndex[i] = std::int32_t(used.size());
            used.push_back(std::int32_t(i));
        }
    }
    return used;
}

} // namespace

ImportedBody BuildVolumeBody(const VolumeMesh& volume, const ImportSettings& settings) {
    ImportedBody body;
    body.notes = volume.notes;
    if (volume.tetrahedra.empty()) {
        body.error = volume.points.empty() ? "the file holds no points and no tetrahedra"
                                           : "the file holds points but no tetrahedra";
        return body;
    }
    // Degenerate tetrahedra out first, measured against the whole body.
    std::vector<std::int32_t> newIndex;
    std::vector<std::int32_t> used = UsedPoints(volume.points.size(), volume.tetrahedra, newIndex);
    const Frame fileFrame = FrameOf(volume.points, used, true);
    const double tiny = kDegenerateVolume * fileFrame.extent * fileFrame.extent * fileFrame.extent;
    std::vector<std::array<std::int32_t, 4>> tetrahedra;
    tetrahedra.reserve(volume.tetrahedra.size());
    for (const auto& t : volume.tetrahedra) {
        const auto& p = volume.points;
        const double v = SignedVolume(p[std::size_t(t[0])], p[std::size_t(t[1])],
                                      p[std::size_t(t[2])], p[std::size_t(t[3])]);
        if (std::abs(v) > tiny && std::isfinite(v)) {
            tetrahedra.push_back(t);
        }
    }
    if (tetrahedra.size() < volume.tetrahedra.size()) {
        body.notes.push_back(std::to_string(volume.tetrahedra.size() - tetrahedra.size()) +
                             " degenerate tetrahedra (no volume) left out");
    }
    if (tetrahedra.empty()) {
        body.error = "every tetrahedron of the file is degenerate (has no volume)";
        return body;
    }
    used = UsedPoints(volume.points.size(), tetrahedra, newIndex);
    if (used.size() < volume.points.size()) {
        body.notes.push_back(std::to_string(volume.points.size() - used.size()) +
                             " points that no tetrahedron uses left out");
    }
    const Frame frame = FrameOf(volume.points, used, settings.keepUnits);
    body.scale = frame.scale;
    body.centre = frame.centre;

    std::vector<Vec> positions(used.size());
    for (std::size_t i = 0; i < used.size(); ++i) {
        const Vec& p = volume.points[std::size_t(used[i])];
        for (int axis = 0; axis < 3; ++axis) {
            positions[i][axis] = (p[axis] - frame.centre[axis]) * frame.scale;
        }
    }
    // Corners in node indices, each tetrahedron turned to positive volume.
    for (auto& t : tetrahedra) {
        for (std::int32_t& corner : t) {
            corner = newIndex[std::size_t(corner)];
        }
        if (SignedVolume(positions[std::size_t(t[0])], positions[std::size_t(t[1])],
                         positions[std::size_t(t[2])], positions[std::size_t(t[3])]) < 0.0) {
            std::swap(t[2], t[3]);
        }
    }

    std::vector<double> masses(used.size(), 0.0);
    std::vector<Edge> edges;
    edges.reserve(6 * tetrahedra.size());
    double modelVolume = 0.0;
    for (const auto& t : tetrahedra) {
        const double v = SignedVolume(positions[std::size_t(t[0])], positions[std::size_t(t[1])],
                                      positions[std::size_t(t[2])], positions[std::size_t(t[3])]);
        modelVolume += v;
        for (const std::int32_t corner : t) {
            masses[std::size_t(corner)] += v / 4.0; // per unit density
        }
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j) {
                edges.push_back(MakeEdge(t[i], t[j], v / 6.0));
            }
        }
    }
    MergeEdges(edges);
    body.volume = modelVolume / (frame.scale * frame.scale * frame.scale);
    body.tetrahedra = std::int64_t(tetrahedra.size());

    // Faces of one tetrahedron only, outward: (1,2,3), (0,3,2), (0,1,3), (0,2,1)
    // are counter-clockwise seen from outside a positive tetrahedron.
    struct Face {
        std::array<std::int32_t, 3> key;     // sorted corners
        std::array<std::int32_t, 3> corners; // outward order
    };
    static constexpr int kFaces[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
    std::vector<Face> faces;
    faces.reserve(4 * tetrahedra.size());
    for (const auto& t : tetrahedra) {
        for (const auto& f : kFaces) {
            Face face{{t[f[0]], t[f[1]], t[f[2]]}, {t[f[0]], t[f[1]], t[f[2]]}};
            std::sort(face.key.begin(), face.key.end());
            faces.push_back(face);
        }
    }
    std::sort(faces.begin(), faces.end(),
              [](const Face& x, const Face& y) { return x.key < y.key; });
    for (std::size_t i = 0; i < faces.size();) {
        std::size_t j = i + 1;
        while (j < faces.size() && faces[j].key == faces[i].key) {
            ++j;
        }
        if (j - i == 1) {
            body.surface.push_back(faces[i].corners);
        }
        i = j;
    }

    if (!FitsMemory(used.size(), edges.size(), settings, body)) {
        body.surface.clear();
        return body;
    }
    body.springs = std::int64_t(edges.size());
    body.density = LumpMasses(masses, edges, positions, settings, body.notes);
    body.mesh = MakeMesh(positions, masses, edges, settings);
    return body;
}

ImportedBody BuildShellBody(const TriangleSurface& surface, const ImportSettings& settings) {
    ImportedBody body;
    body.shell = true;
    body.notes = surface.notes;
    std::vector<std::int32_t> newIndex;
    std::vector<std::int32_t> used = UsedPoints(surface.points.size(), surface.triangles, newIndex);
    const Frame fileFrame = FrameOf(surface.points, used, true);
    const double tiny = kDegenerateArea * fileFrame.extent * fileFrame.extent;
    std::vector<std::array<std::int32_t, 3>> triangles;
    for (const auto& t : surface.triangles) {
        const auto& p = surface.points;
        const Vec n = Cross(Minus(p[std::size_t(t[1])], p[std::size_t(t[0])]),
                            Minus(p[std::size_t(t[2])], p[std::size_t(t[0])]));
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
        for (int i = 0; i < 3; ++i) {
            masses[std::size_t(t[i])] += thickness * area / 3.0; // per unit density
            const std::int32_t a = t[i];
            const std::int32_t b = t[(i + 1) % 3];
            edges.push_back(MakeEdge(a, b, thickness * area / 3.0));
            sides.push_back({std::min(a, b), std::max(a, b), t[(i + 2) % 3], area});
        }
    }
    std::sort(sides.begin(), sides.end(),
              [](const Side& x, const Side& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    std::vector<Edge> bending;
    for (std::size_t i = 0; i + 1 < sides.size(); ++i) {
        const bool pair = sides[i].a == sides[i + 1].a && sides[i].b == sides[i + 1].b &&
                          (i + 2 >= sides.size() || sides[i + 2].a != sides[i].a ||
                           sides[i + 2].b != sides[i].b) &&
                          (i == 0 || sides[i - 1].a != sides[i].a || sides[i - 1].b != sides[i].b);
        if (pair && sides[i].far != sides[i + 1].far) {
            bending.push_back(MakeEdge(sides[i].far, sides[i + 1].far,
                                       thickness * (sides[i].area + sides[i + 1].area) / 3.0,
                                       kBendingFactor));
        }
    }
    MergeEdges(edges);
    // A bending pair that already is an edge adds no second spring.
    MergeEdges(bending);
    std::vector<Edge> all;
    all.reserve(edges.size() + bending.size());
    std::merge(edges.begin(), edges.end(), bending.begin(), bending.end(), std::back_inserter(all),
               [](const Edge& x, const Edge& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (kept == 0 || all[kept - 1].a != all[i].a || all[kept - 1].b != all[i].b) {
            all[kept++] = all[i];
        }
    }
    all.resize(kept);
    body.surface = triangles;
    if (!FitsMemory(used.size(), all.size(), settings, body)) {
        body.surface.clear();
        return body;
    }
    body.springs = std::int64_t(all.size());
    body.density = LumpMasses(masses, all, positions, settings, body.notes);
    body.mesh = MakeMesh(positions, masses, all, settings);
    return body;
}
