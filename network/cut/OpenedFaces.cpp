/*
 * Answers from the springs alone which node pairs are joined and which triangles bound the body's
 * tetrahedra. TetrahedralSurface turns the spring lists into sorted lists of higher-indexed
 * neighbours, lists four faces for each tetrahedron found in them, sorts the faces so that equal
 * triangles lie side by side, and keeps those that occur once. The side queries walk a node's
 * spring list anew on each call. Nothing here writes to the mesh or keeps state, so a result
 * describes the springs and positions at the time of the call.
 */
#include "OpenedFaces.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <algorithm>
#include <array>

const CSpring* SpringJoining(const CMesh& mesh, std::int32_t a, std::int32_t b) {
    const CNode* nodes = mesh.Nodes();
    const CNode* other = &nodes[b];
    for (const CSpring* spring : nodes[a].m_springs) {
        if (spring->OtherEnd(&nodes[a]) == other) {
            return spring;
        }
    }
    return nullptr;
}

unsigned int SpringSides(const CMesh& mesh, std::span<const std::int32_t> corners) {
    unsigned int sides = 0;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        // The modulo closes the loop: for a triangle, k = 2 tests corner 2 against corner 0. With
        // springs on sides 0 and 2 only, the result is 1 + 4 = 5.
        if (Joined(mesh, corners[k], corners[(k + 1) % corners.size()])) {
            sides |= 1u << k;
        }
    }
    return sides;
}

namespace {

// A tetrahedron's face: its sorted corners and the fourth node.
struct TetFace {
    std::array<std::int32_t, 3> corners;
    std::int32_t opposite;
};

// Each node's neighbours of higher index, sorted.
std::vector<std::vector<std::int32_t>> HigherNeighbours(const CMesh& mesh) {
    const CNode* nodes = mesh.Nodes();
    const auto count = static_cast<std::size_t>(std::max(mesh.m_nodeCount, 0));
    std::vector<std::vector<std::int32_t>> higher(count);
    for (std::size_t n = 0; nodes != nullptr && n < count; ++n) {
        for (const CSpring* spring : nodes[n].m_springs) {
            const CNode* other = spring->OtherEnd(&nodes[n]);
            const auto m = other != nullptr ? other - nodes : -1;
            // Keeping only m > n lets each tetrahedron be found once, as a < b < c < d. The -1 of
            // a missing end fails this test too.
            if (m > static_cast<std::ptrdiff_t>(n) && m < static_cast<std::ptrdiff_t>(count)) {
                higher[n].push_back(static_cast<std::int32_t>(m));
            }
        }
        std::sort(higher[n].begin(), higher[n].end());
        // Two springs may join the same pair. A neighbour listed twice would yield the same
        // tetrahedron twice, and its outer faces would then pass for shared ones.
        higher[n].erase(std::unique(higher[n].begin(), higher[n].end()), higher[n].end());
    }
    return higher;
}

bool Contains(const std::vector<std::int32_t>& sorted, std::int32_t n) {
    return std::binary_search(sorted.begin(), sorted.end(), n);
}

} // namespace

std::vector<std::int32_t> TetrahedralSurface(const CMesh& mesh) {
    const std::vector<std::vector<std::int32_t>> higher = HigherNeighbours(mesh);
    std::vector<TetFace> faces;
    std::vector<std::int32_t> common;
    for (std::size_t a = 0; a < higher.size(); ++a) {
        const auto na = static_cast<std::int32_t>(a);
        for (const std::int32_t b : higher[a]) {
            // c > b joined to a and b; then d > c joined to all three.
            common.clear();
            std::set_intersection(higher[a].begin(), higher[a].end(), higher[b].begin(),
                                  higher[b].end(), std::back_inserter(common));
            for (std::size_t i = 0; i < common.size(); ++i) {
                const std::int32_t c = common[i];
                for (std::size_t j = i + 1; j < common.size(); ++j) {
                    const std::int32_t d = common[j];
                    if (!Contains(higher[static_cast<std::size_t>(c)], d)) {
                        continue;
                    }
                    // Each triple is written in ascending order, so two tetrahedra sharing a face
                    // produce equal corners. Nodes 0 to 3 give 123, 023, 013 and 012.
                    faces.push_back({{b, c, d}, na});
                    faces.push_back({{na, c, d}, b});
                    faces.push_back({{na, b, d}, c});
                    faces.push_back({{na, b, c}, d});
                }
            }
        }
    }
    std::sort(faces.begin(), faces.end(),
              [](const TetFace& x, const TetFace& y) { return x.corners < y.corners; });

    const CNode* nodes = mesh.Nodes();
    std::vector<std::int32_t> surface;
    for (std::size_t f = 0; f < faces.size();) {
        std::size_t next = f + 1;
        while (next < faces.size() && faces[next].corners == faces[f].corners) {
            ++next;
        }
        // A longer run is a face between tetrahedra and is dropped whole: 0123 and 1234 share 123,
        // so six of their eight faces remain.
        if (next == f + 1) {
            // Outward: the fourth node lies behind the face's normal.
            const auto& [p, q, r] = faces[f].corners;
            const float* x0 = nodes[p].m_position.Data();
            const float* x1 = nodes[q].m_position.Data();
            const float* x2 = nodes[r].m_position.Data();
            const float* x3 = nodes[faces[f].opposite].m_position.Data();
            const double e1[3] = {double(x1[0]) - x0[0], double(x1[1]) - x0[1],
                                  double(x1[2]) - x0[2]};
            const double e2[3] = {double(x2[0]) - x0[0], double(x2[1]) - x0[1],
                                  double(x2[2]) - x0[2]};
            const double e3[3] = {double(x3[0]) - x0[0], double(x3[1]) - x0[1],
                                  double(x3[2]) - x0[2]};
            const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                 e1[0] * e2[1] - e1[1] * e2[0]};
            // A positive product puts the fourth node in front, so swapping q and r reverses the
            // winding. With p at the origin, q on +x, r on +y and the fourth node on +z, n is +z
            // and the face becomes p, r, q. A flat tetrahedron keeps the sorted order.
            const bool turned = n[0] * e3[0] + n[1] * e3[1] + n[2] * e3[2] > 0.0;
            surface.insert(surface.end(), {p, turned ? r : q, turned ? q : r});
        }
        f = next;
    }
    return surface;
}
