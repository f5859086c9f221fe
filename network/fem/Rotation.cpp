#include "Rotation.h"

#include <cmath>

namespace fem {

namespace {
// Iterations of the rotation update; each roughly squares the angle left.
constexpr int kMaxIterations = 32;
// Keeps the update finite where F has no stretch along the rotation axis.
constexpr double kGuard = 1e-9;
// The update's angle, radians, below which the rotation counts as found.
constexpr double kConverged = 1e-13;

Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
    return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
            a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
            a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1],
            a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]};
}
} // namespace

Matrix3 RotationMatrix(const Quaternion& q) {
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    return {1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y - w * z),       2.0 * (x * z + w * y),
            2.0 * (x * y + w * z),       1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z - w * x),
            2.0 * (x * z - w * y),       2.0 * (y * z + w * x),       1.0 - 2.0 * (x * x + y * y)};
}

void ExtractRotation(const Matrix3& f, Quaternion& q) {
    for (const double v : f) {
        if (!std::isfinite(v)) {
            return;
        }
    }
    Quaternion current = q;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const Matrix3 r = RotationMatrix(current);
        // omega = sum_i r_i x f_i / (|sum_i r_i . f_i| + guard) over the columns i.
        double ox = 0.0, oy = 0.0, oz = 0.0, dot = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double rx = r[0 + i], ry = r[3 + i], rz = r[6 + i];
            const double fx = f[0 + i], fy = f[3 + i], fz = f[6 + i];
            ox += ry * fz - rz * fy;
            oy += rz * fx - rx * fz;
            oz += rx * fy - ry * fx;
            dot += rx * fx + ry * fy + rz * fz;
        }
        const double scale = 1.0 / (std::abs(dot) + kGuard);
        ox *= scale;
        oy *= scale;
        oz *= scale;
        const double angle = std::sqrt(ox * ox + oy * oy + oz * oz);
        if (!(angle > kConverged)) {
            break;
        }
        const double s = std::sin(0.5 * angle) / angle;
        current = Multiply({std::cos(0.5 * angle), ox * s, oy * s, oz * s}, current);
        const double norm = std::sqrt(current[0] * current[0] + current[1] * current[1] +
                                      current[2] * current[2] + current[3] * current[3]);
        for (double& c : current) {
            c /= norm;
        }
    }
    q = current;
}

} // namespace fem
