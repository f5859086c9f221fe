/*
 * Runs the time step directly on the node and spring objects. Each attempt evaluates the springs
 * over the whole mesh before any node moves, then updates the nodes and hands the largest force
 * change back to RunAttempts.
 */
#include "GenericStep.h"

#include "RetryRule.h"
#include "network/Mesh.h"
#include "network/Spring.h"

#include <cmath>

namespace step {

void GenericSpringPass(CMesh& mesh) {
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        CNode& node = mesh.m_nodes[n];
        node.m_visited = true;
        for (node.m_springCursor = 0; CSpring* spring = node.CurrentSpring();
             ++node.m_springCursor) {
            CNode* other = spring->OtherEnd(&node);
            if (other == nullptr) {
                continue; // not attached to this node
            }
            // A set flag on the far end skips the evaluation and is used up by it, so which
            // springs are computed depends on the order of nodes and springs; keep both orders.
            if (other->m_visited) {
                other->m_visited = false;
            } else {
                spring->ComputeForce();
            }
        }
    }
}

namespace {
// The attempt's update of one node, with the floor clamp when `floor`.
float Update(CNode& node, bool first, float h, bool floor, float floorHeight) {
    if (floor && node.m_position[1] < floorHeight) {
        node.m_position[1] = floorHeight;
        // This branch ends in Propagate on every attempt, so the first one saves the state by
        // hand. The velocity is zeroed after that copy, which would otherwise overwrite it.
        if (first) {
            node.m_savedPosition = node.m_position;
            node.m_savedVelocity = node.m_velocity;
        }
        node.m_savedVelocity.Fill(0.0f);
        return std::fabs(node.Propagate(h));
    }
    return std::fabs(first ? node.SaveAndPropagate(h) : node.Propagate(h));
}

float Attempt(CMesh& mesh, bool first, float h, bool floor, float floorHeight) {
    GenericSpringPass(mesh);
    float largest = 0.0f;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        const float c = Update(mesh.m_nodes[n], first, h, floor, floorHeight);
        if (c > largest) {
            largest = c;
        }
    }
    return largest;
}
} // namespace

void GenericStep(CMesh& mesh, float timeIncrement, float minNodeForce, bool floor,
                 float floorHeight) {
    RunAttempts(timeIncrement, minNodeForce,
                [&](bool first, float h) { return Attempt(mesh, first, h, floor, floorHeight); });
}

} // namespace step
