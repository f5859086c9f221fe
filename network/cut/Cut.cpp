#include "Cut.h"

#include "SpringOrder.h"

#include <algorithm>

std::vector<CSpring*> SpringsCutByPlane(const CMesh& mesh, const CutPlane& plane) {
    std::vector<CSpring*> cut;
    ForEachSpringInIndexOrder(mesh, [&](CSpring& spring) {
        if (PlaneSeparates(plane, spring.m_node1->m_position.Data(),
                           spring.m_node2->m_position.Data())) {
            cut.push_back(&spring);
        }
    });
    return cut;
}

std::vector<CSpring*> SpringsCrossingStroke(const CMesh& mesh,
                                            std::span<const ScreenPoint> onScreen,
                                            std::span<const ScreenPoint> stroke) {
    std::vector<CSpring*> cut;
    if (onScreen.size() < static_cast<std::size_t>(std::max(mesh.m_nodeCount, 0)) ||
        stroke.size() < 2) {
        return cut;
    }
    ForEachSpringInIndexOrder(mesh, [&](CSpring& spring) {
        const ScreenPoint p = onScreen[static_cast<std::size_t>(spring.m_node1->Index())];
        const ScreenPoint q = onScreen[static_cast<std::size_t>(spring.m_node2->Index())];
        for (std::size_t piece = 1; piece < stroke.size(); ++piece) {
            if (StrokeCrossesSpring(stroke[piece - 1], stroke[piece], p, q)) {
                cut.push_back(&spring);
                return;
            }
        }
    });
    return cut;
}

std::int64_t CutByPlane(CMesh& mesh, const CutPlane& plane) {
    return mesh.RemoveSprings(SpringsCutByPlane(mesh, plane));
}
