/*
 * Finds the nodes that move with a held node by walking the springs outward from it, then sorts
 * them by index. GrabWeight settles both who enters and how strongly each is pulled, since a node
 * of weight 0 also ends the walk there.
 */
#include "network/step/GrabRegion.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <algorithm>
#include <array>
#include <cstddef>

double GrabWeight(double distanceSquared, double radius) {
    const double q = distanceSquared / (radius * radius);
    // Negated so that a NaN q also gives 0. Distance 1 with radius 2 gives q = 0.25 and a weight
    // of 0.75 * 0.75 = 0.5625.
    if (!(q < 1.0)) {
        return 0.0;
    }
    const double rest = 1.0 - q;
    return rest * rest;
}

std::vector<step::PullMember> GrabRegion(const CMesh& mesh, std::int32_t held, double radius) {
    std::vector<step::PullMember> region;
    if (!(radius > 0.0) || held < 0 || held >= mesh.m_nodeCount) {
        return region;
    }
    const CNode* nodes = mesh.Nodes();
    const CVectorView& centre = nodes[held].m_position;
    const auto offsetOf = [&](const CNode& node) {
        const CVectorView& p = node.m_position;
        return std::array<double, 3>{double(p[0]) - double(centre[0]),
                                     double(p[1]) - double(centre[1]),
                                     double(p[2]) - double(centre[2])};
    };
    // A walk along the springs that enters only nodes inside the radius.
    std::vector<bool> seen(static_cast<std::size_t>(mesh.m_nodeCount), false);
    std::vector<std::int32_t> open{held};
    // Marked up front, so no spring leading back can make the held node a member.
    seen[static_cast<std::size_t>(held)] = true;
    while (!open.empty()) {
        const CNode& from = nodes[open.back()];
        open.pop_back();
        for (const CSpring* spring : from.m_springs) {
            const CNode* next = spring->OtherEnd(&from);
            if (next == nullptr || seen[static_cast<std::size_t>(next->Index())]) {
                continue;
            }
            const std::array<double, 3> offset = offsetOf(*next);
            const double weight = GrabWeight(
                offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2], radius);
            // Left unmarked: another spring may measure it again, with the same result, since the
            // distance is taken from the held node and not along the path.
            if (!(weight > 0.0)) {
                continue; // beyond the radius (or not finite)
            }
            // Marked when pushed, so a node reached by several springs is added once.
            seen[static_cast<std::size_t>(next->Index())] = true;
            open.push_back(next->Index());
            const CVectorView& f = next->m_externalForce;
            region.push_back({next->Index(), offset, weight, {f[0], f[1], f[2]}});
        }
    }
    std::sort(region.begin(), region.end(),
              [](const step::PullMember& a, const step::PullMember& b) { return a.node < b.node; });
    return region;
}
