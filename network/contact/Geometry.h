#pragma once

#include <algorithm>
#include <cmath>

// The small vector arithmetic of the contact stage, in double: positions are
// single precision, but a projection's normal and distances are formed wide so
// that thin gaps and nearly flat triangles keep their sign.
namespace contact {

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double s, Vec3 a) {
    return {s * a.x, s * a.y, s * a.z};
}
inline double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
inline Vec3 Load(const float* p) {
    return {p[0], p[1], p[2]};
}

// Barycentric weights (u, v, w) of the projection of p onto the plane of
// triangle a b c: p's foot is u a + v b + w c. False for a triangle without area.
inline bool PlaneWeights(Vec3 p, Vec3 a, Vec3 b, Vec3 c, double (&weights)[3]) {
    const Vec3 e0 = b - a;
    const Vec3 e1 = c - a;
    const Vec3 d = p - a;
    const double d00 = Dot(e0, e0);
    const double d01 = Dot(e0, e1);
    const double d11 = Dot(e1, e1);
    const double d20 = Dot(d, e0);
    const double d21 = Dot(d, e1);
    const double den = d00 * d11 - d01 * d01;
    if (!(den > 1e-30 * d00 * d11) || !std::isfinite(den)) {
        return false;
    }
    weights[1] = (d11 * d20 - d01 * d21) / den;
    weights[2] = (d00 * d21 - d01 * d20) / den;
    weights[0] = 1.0 - weights[1] - weights[2];
    return true;
}

// The closest points of segments p0 p1 and q0 q1: parameters s on the first
// and t on the second, both in [0, 1]. False for parallel segments (the
// nearest pair is then not unique; a node–face contact covers them).
inline bool SegmentParameters(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1, double& s, double& t) {
    const Vec3 d1 = p1 - p0;
    const Vec3 d2 = q1 - q0;
    const Vec3 r = p0 - q0;
    const double a = Dot(d1, d1);
    const double e = Dot(d2, d2);
    const double b = Dot(d1, d2);
    const double c = Dot(d1, r);
    const double f = Dot(d2, r);
    const double den = a * e - b * b;
    if (!(den > 1e-12 * a * e)) {
        return false;
    }
    s = std::clamp((b * f - c * e) / den, 0.0, 1.0);
    t = (b * s + f) / e;
    if (t < 0.0) {
        t = 0.0;
        s = std::clamp(-c / a, 0.0, 1.0);
    } else if (t > 1.0) {
        t = 1.0;
        s = std::clamp((b - c) / a, 0.0, 1.0);
    }
    return true;
}

} // namespace contact
