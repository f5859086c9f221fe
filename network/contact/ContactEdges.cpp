// Edge against edge: the surface's sides of different bodies, and of one body
// where they share no node, kept at the gap where a node–face contact cannot
// see them (two sides crossing between the corners of coarse triangles, a
// thin rod across a lattice's face).
#include "ContactStage.h"
#include "StageParts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace contact {

namespace {

struct Ends {
    Vec3 a0, a1, b0, b1;
};

// The contact of side a with side b over a pass from `start` to `end`. Its
// normal and the two points (parameters s on a, t on b) are the closest
// points' at the start: the side a was on then is kept. A pair too far apart
// at the start to come within the search zone by the nodes' motion has none,
// nor has one still outside the zone at the end.
bool EdgePair(const Ends& start, const Ends& end, double gap, double& s, double& t, Vec3& normal) {
    if (!SegmentParameters(start.a0, start.a1, start.b0, start.b1, s, t)) {
        return false; // parallel: the node–face contacts hold them
    }
    const auto point = [](const Ends& e, double s, double t) {
        return (e.a0 + s * (e.a1 - e.a0)) - (e.b0 + t * (e.b1 - e.b0));
    };
    const Vec3 apart = point(start, s, t);
    const double distance = Length(apart);
    if (!(distance > kOnPlane * gap)) {
        return false; // touching at the start: no side to keep
    }
    const double motion = std::max(Length(end.a0 - start.a0), Length(end.a1 - start.a1)) +
                          std::max(Length(end.b0 - start.b0), Length(end.b1 - start.b1));
    if (!(distance < kSearchGaps * gap + motion)) {
        return false;
    }
    normal = (1.0 / distance) * apart;
    return Dot(normal, point(end, s, t)) < kSearchGaps * gap;
}

} // namespace

void ContactStage::CollectEdges() {
    // Every side once, with the mean size of the triangles it bounds.
    std::map<std::array<std::int32_t, 2>, std::pair<double, int>> sides;
    for (std::size_t t = 0; t < m_triangles.size() / 3; ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            std::int32_t a = m_triangles[3 * t + k];
            std::int32_t b = m_triangles[3 * t + (k + 1) % 3];
            if (b < a) {
                std::swap(a, b);
            }
            auto& [sum, count] = sides[{a, b}];
            sum += m_triangleSide[t];
            ++count;
        }
    }
    m_edges.clear();
    m_edgeSide.clear();
    for (const auto& [edge, size] : sides) {
        m_edges.push_back(edge);
        m_edgeSide.push_back(static_cast<float>(size.first / size.second));
    }
}

void ContactStage::FindEdgeContacts(step::ThreadPool* pool) {
    // The broad phase: each side by the box its ends swept, those that move
    // apart from the fixed ones; a side that moves asks both grids, a pair of
    // moving sides is taken by the lower index.
    std::vector<std::int32_t> movingIds;
    std::vector<Box> movingBoxes;
    std::vector<std::int32_t> fixedIds;
    std::vector<Box> fixedBoxes;
    for (std::size_t e = 0; e < m_edges.size(); ++e) {
        const auto a = static_cast<std::size_t>(m_edges[e][0]);
        const auto b = static_cast<std::size_t>(m_edges[e][1]);
        Box box = SweptBox(m_start[a], m_position[a]);
        Grow(box, SweptBox(m_start[b], m_position[b]));
        const bool moves = m_inverseMass[a] > 0.0f || m_inverseMass[b] > 0.0f;
        (moves ? movingIds : fixedIds).push_back(static_cast<std::int32_t>(e));
        (moves ? movingBoxes : fixedBoxes).push_back(box);
    }
    if (movingIds.empty()) {
        return;
    }
    m_movingEdges.Build(movingIds, movingBoxes, static_cast<float>(m_meanSide));
    m_fixedEdges.Build(fixedIds, fixedBoxes, static_cast<float>(m_meanSide));
    const double thickness = m_thickness;
    std::vector<std::vector<Contact>> found(
        static_cast<std::size_t>(RangeThreads(pool, movingIds.size())));
    ForRanges(pool, movingIds.size(), [&](int thread, std::size_t first, std::size_t end) {
        std::vector<Contact>& out = found[static_cast<std::size_t>(thread)];
        std::vector<std::int32_t> candidates;
        for (std::size_t m = first; m < end; ++m) {
            const std::int32_t e = movingIds[m];
            const std::array<std::int32_t, 2> edge = m_edges[static_cast<std::size_t>(e)];
            const double edgeGap = thickness * m_edgeSide[static_cast<std::size_t>(e)];
            Box box = movingBoxes[m];
            Widen(box, static_cast<float>(kSearchGaps * edgeGap));
            candidates.clear();
            const auto take = [&](std::int32_t other) {
                const std::array<std::int32_t, 2> o = m_edges[static_cast<std::size_t>(other)];
                if (o[0] != edge[0] && o[0] != edge[1] && o[1] != edge[0] && o[1] != edge[1]) {
                    candidates.push_back(other);
                }
            };
            m_movingEdges.Query(box, [&](std::int32_t other) {
                if (other > e) {
                    take(other);
                }
            });
            m_fixedEdges.Query(box, take);
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            const Ends start{At(m_start, edge[0]), At(m_start, edge[1]), {}, {}};
            const Ends now{At(m_position, edge[0]), At(m_position, edge[1]), {}, {}};
            for (const std::int32_t other : candidates) {
                const std::array<std::int32_t, 2> o = m_edges[static_cast<std::size_t>(other)];
                const double gap =
                    std::min(edgeGap, thickness * m_edgeSide[static_cast<std::size_t>(other)]);
                Ends from = start;
                Ends to = now;
                from.b0 = At(m_start, o[0]);
                from.b1 = At(m_start, o[1]);
                to.b0 = At(m_position, o[0]);
                to.b1 = At(m_position, o[1]);
                double s = 0.0;
                double t = 0.0;
                Vec3 normal;
                if (!EdgePair(from, to, gap, s, t, normal)) {
                    continue;
                }
                Contact c;
                c.points = {edge[0], edge[1], o[0], o[1]};
                c.weights = {1.0 - s, s, t - 1.0, -t};
                c.normal = {normal.x, normal.y, normal.z};
                c.gap = gap;
                c.edgeOnEdge = true;
                out.push_back(c);
            }
        }
    });
    AddNew(found);
}

} // namespace contact
