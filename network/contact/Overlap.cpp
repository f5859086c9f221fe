/*
 * Looks for a body with a node inside another body's closed surface, by the parity of ray
 * crossings. The surface triangles are grouped by body, and each group that closes is tried
 * against the nodes of the other bodies, first by its box and then by counting the triangles a ray
 * of fixed direction meets. The search ends at the first hit and returns the pair as inner, then
 * outer.
 */
#include "Overlap.h"

#include "Geometry.h"
#include "network/Mesh.h"
#include "network/surface/BodySurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace contact {

namespace {

// A ray off every axis and every lattice diagonal, so that it meets no
// side or corner of a lattice's or a turned body's faces by chance.
constexpr Vec3 kRay{0.8017837257372732, 0.5345224838248488, 0.2672612419124244};

// Solves from + t kRay = a + u e1 + v e2 and accepts a hit within the triangle with t > 0. Hits
// behind the start must not count: a whole line meets a closed surface an even number of times, so
// parity would say nothing.
bool RayCrosses(Vec3 from, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 e1 = b - a;
    const Vec3 e2 = c - a;
    const Vec3 h = Cross(kRay, e2);
    const double det = Dot(e1, h);
    if (!(std::abs(det) > 1e-14)) {
        return false;
    }
    const double f = 1.0 / det;
    const Vec3 s = from - a;
    const double u = f * Dot(s, h);
    const Vec3 q = Cross(s, e1);
    const double v = f * Dot(kRay, q);
    return u >= 0.0 && v >= 0.0 && u + v <= 1.0 && f * Dot(e2, q) > 0.0;
}

// Whether every side of the triangles is met the other way round by another.
bool Closed(const std::vector<std::int32_t>& triangles) {
    std::vector<std::array<std::int32_t, 2>> sides;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            sides.push_back({triangles[t + k], triangles[t + (k + 1) % 3]});
        }
    }
    std::sort(sides.begin(), sides.end());
    // Sides keep their triangle's direction, so a lone triangle 0 1 2 has 0-1 but no 1-0 and is
    // open. An empty list is not closed either, which lets the caller read faces[0].
    return !sides.empty() && std::all_of(sides.begin(), sides.end(), [&](const auto& side) {
        return std::binary_search(sides.begin(), sides.end(),
                                  std::array<std::int32_t, 2>{side[1], side[0]});
    });
}

} // namespace

std::optional<std::array<std::size_t, 2>> BodyInsideAnother(CMesh& mesh, const BodyTable& bodies) {
    if (!bodies.Several() || mesh.Nodes() == nullptr) {
        return std::nullopt;
    }
    std::vector<std::int32_t> bodyOfNode(static_cast<std::size_t>(mesh.m_nodeCount), 0);
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        // A node that belongs to no body is grouped with body 0.
        bodyOfNode[static_cast<std::size_t>(n)] =
            static_cast<std::int32_t>(bodies.BodyOf(n).value_or(0));
    }
    const std::vector<std::vector<std::int32_t>> byBody =
        SurfaceTrianglesByBody(mesh.m_surface.Faces(mesh, bodies), bodyOfNode, bodies.Count());
    const CNode* nodes = mesh.Nodes();
    const auto at = [&](std::int32_t n) { return Load(nodes[n].m_position.Data()); };
    for (const BodyEntry& inner : bodies.bodies) {
        const std::size_t innerIndex = static_cast<std::size_t>(&inner - bodies.bodies.data());
        for (std::size_t outer = 0; outer < byBody.size(); ++outer) {
            const std::vector<std::int32_t>& faces = byBody[outer];
            // An open surface has no inside for the parity to tell.
            if (outer == innerIndex || !Closed(faces)) {
                continue;
            }
            Vec3 low = at(faces[0]);
            Vec3 high = low;
            for (const std::int32_t n : faces) {
                const Vec3 p = at(n);
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
            // One node inside is enough, so a body that only partly overlaps the outer one is
            // reported too.
            for (std::int32_t n = inner.firstNode; n < inner.firstNode + inner.nodeCount; ++n) {
                const Vec3 p = at(n);
                if (p.x < low.x || p.y < low.y || p.z < low.z || p.x > high.x || p.y > high.y ||
                    p.z > high.z) {
                    continue;
                }
                int crossings = 0;
                for (std::size_t t = 0; t + 2 < faces.size(); t += 3) {
                    crossings += RayCrosses(p, at(faces[t]), at(faces[t + 1]), at(faces[t + 2]));
                }
                // From inside a cube the ray leaves once, an odd count; from outside it misses, or
                // enters and leaves, giving 0 or 2.
                if (crossings % 2 == 1) {
                    return std::array<std::size_t, 2>{innerIndex, outer};
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace contact
