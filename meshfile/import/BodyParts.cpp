#include "BodyParts.h"

#include "budget/MemoryBudget.h"
#include "network/MeshMemory.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace bodyparts {

namespace {

// Share of the nodes whose stable mass does not set the chosen density.
constexpr double kOutlierShare = 0.01;

} // namespace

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

} // namespace bodyparts
