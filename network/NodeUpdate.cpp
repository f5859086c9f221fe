#include "Node.h"
#include "Spring.h"
#include "step/MassRule.h"

#include <cmath>
#include <cstddef>

// The node update on the node's own fields. Same roundings as the update
// written with CVector operators: each signed spring force is exact, each
// addition, product and quotient rounds once to float, and the norm is formed
// in double.
float CNode::Propagate(float timeIncrement) {
    if (m_fixed) {
        return 0.0f;
    }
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

    const bool accelerated = step::MassAccelerates(m_mass);
    float* total = m_totalForce.Data();
    float* acceleration = m_acceleration.Data();
    float* position = m_position.Data();
    float* velocity = m_velocity.Data();
    const float* savedPosition = m_savedPosition.Data();
    const float* savedVelocity = m_savedVelocity.Data();
    for (int i = 0; i < 3; ++i) {
        total[i] = force[i];
        acceleration[i] = accelerated ? force[i] / m_mass : 0.0f;
        // The position moves with the velocity from before this update.
        position[i] = savedPosition[i] + velocity[i] * timeIncrement;
        velocity[i] = savedVelocity[i] + acceleration[i] * timeIncrement;
    }
    return change;
}
