/*
 * Counts the crossing pairs with a sweep along x: each triangle is boxed, the boxes are sorted by
 * their low x, and a triangle is compared only with those that start before it ends. Pairs whose
 * boxes also meet in y and z and that share no node get the exact test, the sides of each against
 * the other. The corners are copied out of the mesh first, so a call keeps no state and moves
 * nothing.
 */
#include "Crossings.h"

#include "Geometry.h"
#include "network/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace contact {

namespace {

// Whether segment p q passes through the inside of triangle a b c (not
// through its sides or corners, nor ending on it).
bool Pierces(Vec3 p, Vec3 q, Vec3 a, Vec3 b, Vec3 c) {
    constexpr double kInside = 1e-9;
    const Vec3 e1 = b - a;
    const Vec3 e2 = c - a;
    const Vec3 d = q - p;
    const Vec3 h = Cross(d, e2);
    const double det = Dot(e1, h);
    // Near zero when the segment runs parallel to the plane or the triangle has no area, so
    // coplanar triangles never count as crossing. The negated form turns a NaN away too.
    if (!(std::abs(det) > 1e-14)) {
        return false;
    }
    const double f = 1.0 / det;
    const Vec3 s = p - a;
    const double u = f * Dot(s, h);
    const Vec3 r = Cross(s, e1);
    const double v = f * Dot(d, r);
    const double t = f * Dot(e2, r);
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0) and a segment from (0.25,0.25,-1) to
    // (0.25,0.25,1), det is -2 and u = 0.25, v = 0.25, t = 0.5: pierced halfway along.
    return u > kInside && v > kInside && u + v < 1.0 - kInside && t > kInside && t < 1.0 - kInside;
}

} // namespace

std::int64_t CrossingTriangles(const CMesh& mesh, std::span<const std::int32_t> triangles) {
    const CNode* nodes = mesh.Nodes();
    const std::size_t count = triangles.size() / 3;
    struct Item {
        std::array<Vec3, 3> corner;
        std::array<double, 3> low;
        std::array<double, 3> high;
    };
    std::vector<Item> items(count);
    std::vector<std::size_t> order(count);
    for (std::size_t t = 0; t < count; ++t) {
        Item& item = items[t];
        for (std::size_t k = 0; k < 3; ++k) {
            item.corner[k] = Load(nodes[triangles[3 * t + k]].m_position.Data());
        }
        const auto axis = [&](std::size_t k, int a) {
            const Vec3& p = item.corner[k];
            return a == 0 ? p.x : a == 1 ? p.y : p.z;
        };
        for (int a = 0; a < 3; ++a) {
            item.low[a] = std::min({axis(0, a), axis(1, a), axis(2, a)});
            item.high[a] = std::max({axis(0, a), axis(1, a), axis(2, a)});
        }
        order[t] = t;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return items[a].low[0] < items[b].low[0] || (items[a].low[0] == items[b].low[0] && a < b);
    });
    std::int64_t crossing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t a = order[i];
        const Item& x = items[a];
        // The sort lets the first triangle that starts beyond x's end stop the scan, as later ones
        // start no earlier: for x from 0 to 2, a low of 1.5 is compared and one of 2.1 ends it.
        for (std::size_t j = i + 1; j < count && items[order[j]].low[0] <= x.high[0]; ++j) {
            const std::size_t b = order[j];
            const Item& y = items[b];
            if (y.low[1] > x.high[1] || x.low[1] > y.high[1] || y.low[2] > x.high[2] ||
                x.low[2] > y.high[2]) {
                continue;
            }
            bool shared = false;
            for (std::size_t k = 0; k < 3; ++k) {
                for (std::size_t m = 0; m < 3; ++m) {
                    shared = shared || triangles[3 * a + k] == triangles[3 * b + m];
                }
            }
            if (shared) {
                continue;
            }
            // Both ways are needed, since a small triangle can poke through a large one whose own
            // sides miss it. The loop stops at the first hit, so a pair adds one however many
            // sides pierce.
            bool pierced = false;
            for (std::size_t k = 0; k < 3 && !pierced; ++k) {
                pierced = Pierces(x.corner[k], x.corner[(k + 1) % 3], y.corner[0], y.corner[1],
                                  y.corner[2]) ||
                          Pierces(y.corner[k], y.corner[(k + 1) % 3], x.corner[0], x.corner[1],
                                  x.corner[2]);
            }
            crossing += pierced ? 1 : 0;
        }
    }
    return crossing;
}

} // namespace contact
