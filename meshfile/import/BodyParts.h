#pragma once

#include "ImportSettings.h"
#include "ImportedBody.h"
#include "VolumeMesh.h"
#include "network/Mesh.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The pieces both kinds of body are built from: geometry in double
// precision, the frame that scales and centres a body, the springs to make,
// the memory check, the masses and the mesh itself.
namespace bodyparts {

using Vec = std::array<double, 3>;

inline Vec Minus(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vec Cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double Length(const Vec& a) {
    return std::sqrt(Dot(a, a));
}

// Signed volume of the tetrahedron (a, b, c, d): positive when d lies on the
// side of (a, b, c) that its counter-clockwise normal points away from.
inline double SignedVolume(const Vec& a, const Vec& b, const Vec& c, const Vec& d) {
    return Dot(Minus(b, a), Cross(Minus(c, a), Minus(d, a))) / 6.0;
}

struct Frame {
    Vec centre{};
    double scale = 1.0;
    double extent = 0.0; // largest extent in file units
};

// Scales the largest extent to kImportedExtent and centres the box on the origin.
Frame FrameOf(const std::vector<Point3>& points, const std::vector<std::int32_t>& used,
              bool keepUnits);

// One spring to make: its ends (a < b) and the volume or area shared out to it.
struct Edge {
    std::int32_t a = 0;
    std::int32_t b = 0;
    double share = 0.0;
    double factor = 1.0; // bending springs are softer
};

// Sorts the edges and merges the shares of repeated ones.
void MergeEdges(std::vector<Edge>& edges);

inline Edge MakeEdge(std::int32_t a, std::int32_t b, double share, double factor = 1.0) {
    return a < b ? Edge{a, b, share, factor} : Edge{b, a, share, factor};
}

// Refuses what will not fit; fills `body.error`.
bool FitsMemory(std::uint64_t nodes, std::uint64_t springs, const ImportSettings& settings,
                ImportedBody& body);

// Masses from `measure` (each node's mass per unit density): by the density
// the settings give, or by the one chosen. The chosen density is
// kLeastDensity, or as much as keeps all but the stiffest kOutlierShare of
// the nodes at kStableRate (bound: (2 x the sum of its spring constants +
// the pull's stiffness) / mass); those few (slivers of a scanned surface)
// get the mass that keeps them there, so one sliver does not slow the whole
// body down. Returns the density.
double LumpMasses(std::vector<double>& measure, const std::vector<Edge>& edges,
                  const std::vector<Vec>& positions, const ImportSettings& settings,
                  std::vector<std::string>& notes);

// The mesh of `positions.size()` nodes with the masses and the springs.
std::unique_ptr<CMesh> MakeMesh(const std::vector<Vec>& positions,
                                const std::vector<double>& masses, const std::vector<Edge>& edges,
                                const ImportSettings& settings);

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

} // namespace bodyparts
