#include "Cut.h"

#include "SpringOrder.h"
#include "network/fem/ElasticCut.h"

#include <algorithm>

// Each node's side once, then each spring from its ends' sides.
std::vector<CSpring*> SpringsCutByPlane(const CMesh& mesh, const CutPlane& plane) {
    const std::int32_t count = mesh.Nodes() != nullptr ? std::max(mesh.m_nodeCount, 0) : 0;
    std::vector<PlaneSide> sides(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n) {
        sides[static_cast<std::size_t>(n)] = SideOfPlane(plane, mesh.Nodes()[n].m_position.Data());
    }
    // Both ends of a listed spring are nodes of this array: the index from
    // the address spares reading the node.
    const CNode* nodes = mesh.Nodes();
    const auto side = [&](const CNode* node) {
        const auto i = static_cast<std::size_t>(node - nodes);
        return i < sides.size() ? sides[i] : PlaneSide::Unknown;
    };
    std::vector<CSpring*> cut;
    ForEachSpringInIndexOrder(mesh, [&](CSpring& spring) {
        if (SidesSeparate(side(spring.m_node1), side(spring.m_node2))) {
            cut.push_back(&spring);
        }
    });
    return cut;
}

// Each node's side of each piece once; a spring is looked at closer only
// where its ends' sides of a piece separate.
std::vector<CSpring*> SpringsCrossingStroke(const CMesh& mesh,
                                            std::span<const ScreenPoint> onScreen,
                                            std::span<const ScreenPoint> stroke) {
    std::vector<CSpring*> cut;
    const CNode* nodes = mesh.Nodes();
    const std::size_t count =
        nodes != nullptr ? static_cast<std::size_t>(std::max(mesh.m_nodeCount, 0)) : 0;
    if (onScreen.size() < count || stroke.size() < 2) {
        return cut;
    }
    const std::size_t pieces = stroke.size() - 1;
    std::vector<StrokeSide> sides(pieces * count);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        for (std::size_t n = 0; n < count; ++n) {
            sides[piece * count + n] = SideOfStroke(stroke[piece], stroke[piece + 1], onScreen[n]);
        }
    }
    ForEachSpringInIndexOrder(mesh, [&](CSpring& spring) {
        // Both ends of a listed spring are nodes of this array.
        const auto i = static_cast<std::size_t>(spring.m_node1 - nodes);
        const auto j = static_cast<std::size_t>(spring.m_node2 - nodes);
        if (i >= count || j >= count) {
            return; // a node past the mesh's count is never on the screen
        }
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            const StrokeSide* side = &sides[piece * count];
            if (SidesSeparate(side[i], side[j]) &&
                StrokeReaches(stroke[piece], stroke[piece + 1], onScreen[i], onScreen[j])) {
                cut.push_back(&spring);
                return;
            }
        }
    });
    return cut;
}

std::int64_t CutByPlane(CMesh& mesh, const CutPlane& plane) {
    fem::RemoveElementsCutByPlane(mesh, plane);
    return mesh.RemoveSprings(SpringsCutByPlane(mesh, plane));
}

std::int64_t CutByStroke(CMesh& mesh, std::span<const ScreenPoint> onScreen,
                         std::span<const ScreenPoint> stroke) {
    fem::RemoveElementsCrossingStroke(mesh, onScreen, stroke);
    return mesh.RemoveSprings(SpringsCrossingStroke(mesh, onScreen, stroke));
}
