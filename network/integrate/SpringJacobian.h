#pragma once

#include "network/storage/MeshStorage.h"

#include <cmath>

namespace integrate {

// The derivatives of the spring law F = k (L0 - L) u - c (w o u o u) on the
// first end, with d = x1 - x2, L = |d|, u = d / L, w = v1 - v2:
//   dF/dd = -K,  K = k (u u^T + (1 - L0 / L) (I - u u^T)),
//   dF/dw = -D,  D = c diag(u o u)  (the element-wise damping is diagonal).
// The second end receives the negatives. Linearised as follows: the factor
// (1 - L0 / L) is taken as 0 for a compressed spring, so that K stays
// positive semi-definite for k >= 0, and the damping's derivative by the
// position (through u) is left out. A spring whose ends meet contributes
// nothing, as it exerts no force.
struct SpringJacobian {
    double k[6]; // K: xx, yy, zz, xy, xz, yz
    double d[3]; // diagonal of D

    static SpringJacobian Of(const NodeMotion& first, const NodeMotion& second,
                             const SpringParameters& spring) {
        SpringJacobian j{};
        const double dx = static_cast<double>(first.position[0]) - second.position[0];
        const double dy = static_cast<double>(first.position[1]) - second.position[1];
        const double dz = static_cast<double>(first.position[2]) - second.position[2];
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!(length > 0.0)) {
            return j;
        }
        const double inverse = 1.0 / length;
        const double u[3] = {dx * inverse, dy * inverse, dz * inverse};
        const double k = spring.springConstant;
        const double c = spring.damping;
        const double geometric = std::fmax(0.0, 1.0 - spring.restLength * inverse);
        const double along = k * (1.0 - geometric);
        const double across = k * geometric;
        j.k[0] = along * u[0] * u[0] + across;
        j.k[1] = along * u[1] * u[1] + across;
        j.k[2] = along * u[2] * u[2] + across;
        j.k[3] = along * u[0] * u[1];
        j.k[4] = along * u[0] * u[2];
        j.k[5] = along * u[1] * u[2];
        for (int i = 0; i < 3; ++i) {
            j.d[i] = c * u[i] * u[i];
        }
        return j;
    }

    // K p.
    void ApplyK(const double* p, double* out) const {
        out[0] = k[0] * p[0] + k[3] * p[1] + k[4] * p[2];
        out[1] = k[3] * p[0] + k[1] * p[1] + k[5] * p[2];
        out[2] = k[4] * p[0] + k[5] * p[1] + k[2] * p[2];
    }
};

} // namespace integrate
