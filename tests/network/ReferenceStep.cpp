/*
 * Computes a time step the slow, literal way: one pass finds the spring forces, then each node
 * sums its springs' forces and is moved. If the largest change of force on a node exceeds a
 * threshold, the step is repeated from the saved state, up to three times. The order of operations
 * and the roundings to float are part of the result, because the fast step is compared bit for
 * bit.
 */
#include "ReferenceStep.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <cmath>

namespace reference {

void ComputeForce(CSpring& spring) {
    const CVector& f = spring.m_endFactors;
    const CNode& a = *spring.m_node1;
    const CNode& b = *spring.m_node2;
    const CVector d = (a.m_position * f[0]) - (b.m_position * f[1]);
    const float length = static_cast<float>(d.Norm());
    // Negative when stretched, positive when compressed: rest length 0.9, length 1 and constant
    // 1.5 give -0.15. The product is formed in double and rounded once.
    spring.m_forceMagnitude = static_cast<float>((double(spring.m_restLength) - double(length)) *
                                                 double(spring.m_springConstant));
    // Without a length there is no direction to divide out; the magnitude computed above stays
    // set.
    if (length == 0.0f) {
        spring.m_force.Fill(0.0f);
        return;
    }
    spring.m_force = d / length;
    const CVector& u = spring.m_force;
    CVector w = (a.m_velocity * f[2]) - (b.m_velocity * f[3]);
    w = (w * u) * u;
    spring.m_force = (u * spring.m_forceMagnitude) - (w * spring.m_damping);
}

// Returns the signed change of the total force's magnitude since the last call. A fixed node
// reports 0 and none of its fields change.
float Propagate(CNode& node, float h) {
    if (node.m_fixed) {
        return 0.0f;
    }
    CVector force = node.m_externalForce;
    for (std::size_t s = 0; s < node.m_springs.size(); ++s) {
        force = force + (node.m_springs[s]->m_force * node.m_springSigns[s]);
    }
    const float magnitude = static_cast<float>(force.Norm());
    const float change = magnitude - node.m_lastForceMagnitude;
    node.m_lastForceMagnitude = magnitude;
    node.m_totalForce = force;
    if (node.m_mass != 0.0f && std::isfinite(node.m_mass)) {
        node.m_acceleration = node.m_totalForce / node.m_mass;
    } else {
        node.m_acceleration.Fill(0.0f);
    }
    // The position must come first, as it uses the velocity from before this call. In a retry that
    // is the previous attempt's velocity, while both sums still start from the saved state.
    node.m_position = node.m_savedPosition + (node.m_velocity * h);
    node.m_velocity = node.m_savedVelocity + (node.m_acceleration * h);
    return change;
}

// For two nodes with one spring, the first finds the second unflagged and computes; the second
// finds the first flagged, clears that flag and skips. Flags are not reset beforehand, so those
// left by earlier passes affect which springs are computed. Each cursor ends at its list's size.
void ComputeSpringForces(CMesh& mesh) {
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        CNode& node = mesh.m_nodes[n];
        node.m_visited = true;
        for (node.m_springCursor = 0; node.CurrentSpring() != nullptr; ++node.m_springCursor) {
            CSpring& spring = *node.CurrentSpring();
            CNode* other = spring.OtherEnd(&node);
            if (other->m_visited) {
                other->m_visited = false;
            } else {
                ComputeForce(spring);
            }
        }
    }
}

namespace {
void StepImpl(CMesh& mesh, float dt, float minNodeForce, bool floor, float floorHeight) {
    ComputeSpringForces(mesh);
    float largest = 0.0f;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        CNode& node = mesh.m_nodes[n];
        float c;
        if (floor && node.m_position[1] < floorHeight) {
            node.m_position[1] = floorHeight;
            node.m_savedPosition = node.m_position;
            node.m_savedVelocity = node.m_velocity;
            node.m_savedVelocity.Fill(0.0f);
            c = std::fabs(Propagate(node, dt));
        } else {
            node.m_savedPosition = node.m_position;
            node.m_savedVelocity = node.m_velocity;
            c = std::fabs(Propagate(node, dt));
        }
        // A NaN change compares false here and so does not count as the largest.
        if (c > largest) {
            largest = c;
        }
    }
    float h = dt;
    int retries = 0;
    // The largest change is at least 0, so a negative threshold forces all three retries.
    while (largest > minNodeForce && retries < 3) {
        retries = retries + 1;
        ComputeSpringForces(mesh);
        const float previous = largest;
        largest = 0.0f;
        for (int n = 0; n < mesh.m_nodeCount; ++n) {
            CNode& node = mesh.m_nodes[n];
            if (floor && node.m_position[1] < floorHeight) {
                node.m_position[1] = floorHeight;
                node.m_savedVelocity.Fill(0.0f);
            }
            const float c = std::fabs(Propagate(node, h));
            if (c > largest) {
                largest = c;
            }
        }
        // The halved increment applies from the next retry on.
        if (largest > previous) {
            h = h * 0.5f;
        }
    }
}
} // namespace

void Step(CMesh& mesh, float dt, float minNodeForce) {
    StepImpl(mesh, dt, minNodeForce, false, 0.0f);
}

void StepWithFloor(CMesh& mesh, float dt, float minNodeForce, float floorHeight) {
    StepImpl(mesh, dt, minNodeForce, true, floorHeight);
}

} // namespace reference
