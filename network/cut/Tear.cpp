/*
 * Finds the springs stretched past a tear strain and removes them in one batch, after the elastic
 * elements strained past it. The finder only reads positions and rest lengths, so every spring is
 * judged in the same state before the first one goes.
 */
#include "Tear.h"

#include "SpringOrder.h"
#include "network/fem/ElasticCut.h"

#include <cmath>
#include <limits>

namespace {
bool TearingOff(float tearStrain) {
    // Negated so that NaN, for which the comparison is false, counts as off too.
    return !(tearStrain < std::numeric_limits<float>::infinity());
}

float Length(const CSpring& spring) {
    const float* x1 = spring.m_node1->m_position.Data();
    const float* x2 = spring.m_node2->m_position.Data();
    const double dx = x1[0] - x2[0];
    const double dy = x1[1] - x2[1];
    const double dz = x1[2] - x2[2];
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}
} // namespace

bool TearsAt(float length, float restLength, float tearStrain) {
    if (TearingOff(tearStrain)) {
        return false;
    }
    // With rest length 2 and tear strain 0.5 the threshold is 3, and a length of exactly 3 holds.
    return double(length) > double(restLength) * (1.0 + double(tearStrain));
}

std::vector<CSpring*> SpringsOverTearStrain(const CMesh& mesh, float tearStrain) {
    std::vector<CSpring*> torn;
    if (TearingOff(tearStrain)) {
        return torn;
    }
    ForEachSpringInIndexOrder(mesh, [&](CSpring& spring) {
        if (TearsAt(Length(spring), spring.m_restLength, tearStrain)) {
            torn.push_back(&spring);
        }
    });
    return torn;
}

std::int64_t TearOverstretchedSprings(CMesh& mesh, float tearStrain) {
    fem::RemoveOverstrainedElements(mesh, tearStrain);
    return mesh.RemoveSprings(SpringsOverTearStrain(mesh, tearStrain));
}
