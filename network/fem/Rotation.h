#pragma once

#include <array>

namespace fem {

// A unit quaternion w, x, y, z: the rotation an element was last found in.
using Quaternion = std::array<double, 4>;
inline constexpr Quaternion kNoRotation{1.0, 0.0, 0.0, 0.0};

// A 3x3 matrix by rows, double precision.
using Matrix3 = std::array<double, 9>;

// Turns `q` towards the rotation R maximising trace(R^T F) by the iteration
// of Mueller et al. (2016), warm-started from `q`: R is the polar factor of F
// for det F > 0 and the rotation that leaves the smallest stretch negative for
// an inverted F; a flat or collapsed F keeps what it cannot decide from `q`.
// Always a rotation with finite entries: a non-finite F leaves `q` as it was.
void ExtractRotation(const Matrix3& f, Quaternion& q);

// The rotation matrix of a unit quaternion.
Matrix3 RotationMatrix(const Quaternion& q);

} // namespace fem
