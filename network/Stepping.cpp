#include "Mesh.h"
#include "Spring.h"

#include <cmath>
#include <cstdint>

// The node update. A node without a usable mass (zero, negative or not
// finite) is not accelerated: it keeps moving with its velocity as if it were
// infinitely heavy, instead of turning the mesh into NaN.
float CNode::Propagate(float timeIncrement) {
    if (m_fixed) {
        return 0.0f;
    }
    // Same roundings as the sum written with CVector operators: each signed
    // spring force is exact, each addition rounds once to float.
    float force[3] = {m_externalForce[0], m_externalForce[1], m_externalForce[2]};
    const std::size_t springCount = m_springs.size();
    for (std::size_t s = 0; s < springCount; ++s) {
        const float* springForce = m_springs[s]->m_force.Data();
        const float sign = m_springSigns[s];
        for (int i = 0; i < 3; ++i) {
            force[i] = force[i] + springForce[i] * sign;
        }
    }
    const double f0 = force[0];
    const double f1 = force[1];
    const double f2 = force[2];
    const float magnitude = static_cast<float>(std::sqrt(f0 * f0 + f1 * f1 + f2 * f2));
    const float change = magnitude - m_lastForceMagnitude;
    m_lastForceMagnitude = magnitude;

    const bool massUsable = m_mass > 0.0f && std::isfinite(m_mass);
    float* total = m_totalForce.Data();
    float* acceleration = m_acceleration.Data();
    float* position = m_position.Data();
    float* velocity = m_velocity.Data();
    const float* savedPosition = m_savedPosition.Data();
    const float* savedVelocity = m_savedVelocity.Data();
    for (int i = 0; i < 3; ++i) {
        total[i] = force[i];
        acceleration[i] = massUsable ? force[i] / m_mass : 0.0f;
        // The position moves with the velocity from before this update.
        position[i] = savedPosition[i] + velocity[i] * timeIncrement;
        velocity[i] = savedVelocity[i] + acceleration[i] * timeIncrement;
    }
    return change;
}

namespace {
// Numbers the spring passes of the process; a step runs on one thread at a time.
std::uint64_t g_passNumber = 0;
} // namespace

// A node's flag is set when the pass reaches it; a spring whose other end is
// flagged is skipped and clears that flag. Flags are never reset around the
// pass, so a spring can be skipped at both ends and keep its earlier force.
void CMesh::ComputeSpringForces() {
    const std::uint64_t pass = ++g_passNumber;
    for (std::int32_t n = 0; n < m_nodeCount; ++n) {
        CNode& node = m_nodes[n];
        node.m_visited = true;
        const std::size_t springCount = node.m_springs.size();
        for (node.m_springCursor = 0; node.m_springCursor < springCount; ++node.m_springCursor) {
            CSpring& spring = *node.m_springs[node.m_springCursor];
            CNode* other = spring.OtherEnd(&node);
            if (other == nullptr) {
                continue;
            }
            if (other->m_visited) {
                other->m_visited = false;
                continue;
            }
            // Nothing moves during a pass: a second evaluation would give the same force.
            if (spring.m_evaluatedInPass != pass) {
                spring.m_evaluatedInPass = pass;
                spring.ComputeForce();
            }
        }
    }
}

namespace {
enum class Floor { None, Clamp };

// Raises a node below the floor to it; true when it was raised.
bool RaiseToFloor(CNode& node, float floorHeight) {
    if (node.m_position[1] < floorHeight) {
        node.m_position[1] = floorHeight;
        return true;
    }
    return false;
}

template <Floor floor>
void StepMesh(CMesh& mesh, float timeIncrement, float minNodeForce, float floorHeight) {
    CNode* nodes = mesh.Nodes();
    const std::int32_t count = mesh.m_nodeCount;

    mesh.ComputeSpringForces();
    float largest = 0.0f;
    for (std::int32_t n = 0; n < count; ++n) {
        CNode& node = nodes[n];
        float change;
        if (floor == Floor::Clamp && RaiseToFloor(node, floorHeight)) {
            node.m_savedPosition = node.m_position;
            node.m_savedVelocity = node.m_velocity;
            node.m_savedVelocity.Fill(0.0f);
            change = std::fabs(node.Propagate(timeIncrement));
        } else {
            change = std::fabs(node.SaveAndPropagate(timeIncrement));
        }
        if (change > largest) {
            largest = change;
        }
    }

    // Retries start again from the saved state; the increment only shrinks.
    float h = timeIncrement;
    for (int retries = 0; largest > minNodeForce && retries < 3; ++retries) {
        mesh.ComputeSpringForces();
        const float previous = largest;
        largest = 0.0f;
        for (std::int32_t n = 0; n < count; ++n) {
            CNode& node = nodes[n];
            if (floor == Floor::Clamp && RaiseToFloor(node, floorHeight)) {
                node.m_savedVelocity.Fill(0.0f);
            }
            const float change = std::fabs(node.Propagate(h));
            if (change > largest) {
                largest = change;
            }
        }
        if (largest > previous) {
            h = h * 0.5f;
        }
    }
}
} // namespace

void CMesh::Step(float timeIncrement, float minNodeForce) {
    StepMesh<Floor::None>(*this, timeIncrement, minNodeForce, 0.0f);
}

void CMesh::StepWithFloor(float timeIncrement, float minNodeForce, float floorHeight) {
    StepMesh<Floor::Clamp>(*this, timeIncrement, minNodeForce, floorHeight);
}
