/*
 * Picks the elastic elements that a plane, a screen stroke or too much strain breaks, and removes
 * them through CMesh::RemoveElements. The two cut tests apply the springs' crossing rules to a
 * tetrahedron's edges, so elements and springs agree on which side a node lies. The strain test
 * measures every element first and removes afterwards.
 */
#include "ElasticCut.h"

#include "ElasticElements.h"
#include "network/Mesh.h"
#include "network/storage/MeshStorage.h"

#include <cmath>
#include <limits>
#include <vector>

namespace fem {

namespace {
// Pairs of corner places within an element, not node indices.
constexpr int kEdges[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

bool Any(const CMesh& mesh) {
    return mesh.Elastic() != nullptr && !mesh.Elastic()->Empty();
}
} // namespace

std::int64_t RemoveElementsCutByPlane(CMesh& mesh, const CutPlane& plane) {
    if (!Any(mesh)) {
        return 0;
    }
    return mesh.RemoveElements([&](const Element& e) {
        PlaneSide sides[4];
        for (std::size_t a = 0; a < 4; ++a) {
            sides[a] = SideOfPlane(plane, mesh.Nodes()[e.nodes[a]].m_position.Data());
        }
        // An unknown side separates from nothing, so an element with one non-finite corner can
        // still go by its other corners.
        for (const auto& edge : kEdges) {
            if (SidesSeparate(sides[edge[0]], sides[edge[1]])) {
                return true;
            }
        }
        return false;
    });
}

std::int64_t RemoveElementsCrossingStroke(CMesh& mesh, std::span<const ScreenPoint> onScreen,
                                          std::span<const ScreenPoint> stroke) {
    // The test below reads a screen point for every corner, so with fewer points than nodes
    // nothing is removed.
    if (!Any(mesh) || stroke.size() < 2 ||
        onScreen.size() < static_cast<std::size_t>(mesh.m_nodeCount)) {
        return 0;
    }
    return mesh.RemoveElements([&](const Element& e) {
        for (const auto& edge : kEdges) {
            const ScreenPoint p = onScreen[static_cast<std::size_t>(e.nodes[edge[0]])];
            const ScreenPoint q = onScreen[static_cast<std::size_t>(e.nodes[edge[1]])];
            for (std::size_t piece = 0; piece + 1 < stroke.size(); ++piece) {
                const ScreenPoint a = stroke[piece], b = stroke[piece + 1];
                if (SidesSeparate(SideOfStroke(a, b, p), SideOfStroke(a, b, q)) &&
                    StrokeReaches(a, b, p, q)) {
                    return true;
                }
            }
        }
        return false;
    });
}

std::int64_t RemoveOverstrainedElements(CMesh& mesh, float tearStrain) {
    if (!Any(mesh) || !(tearStrain < std::numeric_limits<float>::infinity())) {
        return 0;
    }
    const ElasticElements& elements = *mesh.Elastic();
    const NodeMotion* motion = mesh.Nodes()[0].Storage()->motion.get();
    std::vector<char> over(elements.Elements().size(), 0);
    for (std::size_t e = 0; e < over.size(); ++e) {
        over[e] = elements.ElementStrain(e, motion).principal > double(tearStrain) ? 1 : 0;
    }
    std::size_t at = 0;
    // The predicate is not told the element's index, so `at` counts the calls: this relies on
    // being asked once per element, in storage order.
    return mesh.RemoveElements([&](const Element&) { return over[at++] != 0; });
}

} // namespace fem
