/*
 * Measures the bounds of nodes and uses them to move a body into place. PlaceBody shifts the
 * middle of the bounds to the origin so that scaling and turning act about it, then shifts to the
 * target; AboveWorld only works out such a target and moves nothing.
 */
#include "session/bodies/Placement.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <algorithm>

std::optional<BoundingBox> NodeBounds(const CMesh& mesh, std::int32_t first, std::int32_t count) {
    if (count <= 0 || first < 0 || first + count > mesh.m_nodeCount) {
        return std::nullopt;
    }
    BoundingBox box;
    const CNode* nodes = mesh.Nodes();
    // Starting from the first node matters: the box's default zeros would draw the origin into the
    // bounds of a body lying from 2 to 5.
    for (int axis = 0; axis < 3; ++axis) {
        box.low[axis] = box.high[axis] = nodes[first].m_position[axis];
    }
    for (std::int32_t n = first + 1; n < first + count; ++n) {
        for (int axis = 0; axis < 3; ++axis) {
            const float value = nodes[n].m_position[axis];
            box.low[axis] = std::min(box.low[axis], value);
            box.high[axis] = std::max(box.high[axis], value);
        }
    }
    return box;
}

std::optional<BoundingBox> NodeBounds(const CMesh& mesh) {
    return NodeBounds(mesh, 0, mesh.m_nodeCount);
}

void PlaceBody(CMesh& mesh, const Placement& placement) {
    const std::optional<BoundingBox> bounds = NodeBounds(mesh);
    if (placement.IsIdentity() || !bounds) {
        return;
    }
    const std::array<float, 3> middle = bounds->Middle();
    // Taken before any node moves. With a box from 0 to 4, scale 0.5 and target 10, the node at 4
    // goes to (4 - 2) * 0.5 = 1 and ends at 11.
    const std::array<float, 3> target = placement.position.value_or(middle);
    CNode* nodes = mesh.Nodes();
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        CVectorView& p = nodes[n].m_position;
        p.Set((p[0] - middle[0]) * placement.scale, (p[1] - middle[1]) * placement.scale,
              (p[2] - middle[2]) * placement.scale);
    }
    if (placement.scale != 1.0f) {
        // The springs keep their strain: a scaled body is as relaxed as it was.
        for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
            CNode& node = nodes[n];
            // The walk uses the node's own cursor and leaves it past the last spring.
            for (node.m_springCursor = 0; CSpring* spring = node.CurrentSpring();
                 ++node.m_springCursor) {
                if (spring->m_node1 == &node) { // each spring once, at its first end
                    spring->m_restLength = spring->m_restLength * placement.scale;
                }
            }
        }
    }
    const auto& [ax, ay, az] = placement.rotation;
    if (ax != 0.0f || ay != 0.0f || az != 0.0f) {
        mesh.Rotate(ax, ay, az);
    }
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        CVectorView& p = nodes[n].m_position;
        p.Set(p[0] + target[0], p[1] + target[1], p[2] + target[2]);
    }
}

Placement AboveWorld(const CMesh& world, const CMesh& body) {
    const std::optional<BoundingBox> below = NodeBounds(world);
    const std::optional<BoundingBox> own = NodeBounds(body);
    Placement placement;
    if (!below || !own) {
        return placement;
    }
    const std::array<float, 3> middle = below->Middle();
    // PlaceBody sets the middle, not the bottom, so half the height is added: above a world whose
    // top is at 3, a body 2 high gets its middle at 4.5 and its lowest node at 3.5.
    const float halfHeight = 0.5f * (own->high[1] - own->low[1]);
    placement.position =
        std::array<float, 3>{middle[0], below->high[1] + kStackGap + halfHeight, middle[2]};
    return placement;
}
