#include "Energy.h"

#include "Mesh.h"
#include "Spring.h"

#include <cmath>
#include <cstddef>

namespace {

double SquaredNorm(const CVector& v) {
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double element = v[axis];
        sum += element * element;
    }
    return sum;
}

// The spring's energy, read from its first end's position `first`.
double SpringEnergy(const CSpring& spring, const float* first) {
    const float* second = spring.m_node2->m_position.Data();
    double squaredLength = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = static_cast<double>(first[axis]) - second[axis];
        squaredLength += d * d;
    }
    const double stretch = std::sqrt(squaredLength) - spring.m_restLength;
    return 0.5 * spring.m_springConstant * stretch * stretch;
}

} // namespace

MeshEnergy ComputeEnergy(const CMesh& mesh) {
    MeshEnergy energy;
    const CNode* nodes = mesh.Nodes();
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        const CNode& node = nodes[index];
        if (!node.m_fixed) {
            energy.kinetic += 0.5 * node.m_mass * SquaredNorm(node.m_velocity);
        }
        // Each spring is listed at both ends; it is counted at its first end (sign +1).
        const float* position = node.m_position.Data();
        for (std::size_t entry = 0; entry < node.m_springs.size(); ++entry) {
            if (node.m_springSigns[entry] > 0.0f) {
                energy.spring += SpringEnergy(*node.m_springs[entry], position);
            }
        }
    }
    return energy;
}
