#pragma once

#include <cmath>

namespace step {
// a = F / m for every finite non-zero mass, negative ones included. A zero or
// non-finite mass is not accelerated: the node keeps moving with its velocity
// as if it were infinitely heavy, instead of turning the mesh into NaN.
inline bool MassAccelerates(float mass) {
    return mass != 0.0f && std::isfinite(mass);
}
} // namespace step
