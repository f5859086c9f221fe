#pragma once

#include <cmath>
#include <immintrin.h>

// The arithmetic the step's rules are written in, for one value at a time
// (float, evaluated in double where the rules say so) and for four side by
// side (SSE2 lanes, one spring per lane). Both perform the same IEEE
// operations, so a rule written once over these gives the same bits either way.
namespace step {

// One value: float, double for the wide evaluation.
inline double Widen(float f) {
    return f;
}
inline float Narrow(double d) {
    return static_cast<float>(d);
}
inline double Sqrt(double d) {
    return std::sqrt(d);
}
inline bool IsZero(float f) {
    return f == 0.0f;
}
inline float ZeroWhere(bool zero, float value) {
    return zero ? 0.0f : value;
}

// Four floats, and four doubles made from them.
struct Lanes {
    __m128 v;
};
struct WideLanes {
    __m128d low, high;
};

inline Lanes operator+(Lanes a, Lanes b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline Lanes operator-(Lanes a, Lanes b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline Lanes operator*(Lanes a, Lanes b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline Lanes operator/(Lanes a, Lanes b) {
    return {_mm_div_ps(a.v, b.v)};
}
inline WideLanes operator+(WideLanes a, WideLanes b) {
    return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)};
}
inline WideLanes operator-(WideLanes a, WideLanes b) {
    return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)};
}
inline WideLanes operator*(WideLanes a, WideLanes b) {
    return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)};
}
inline WideLanes Widen(Lanes f) {
    return {_mm_cvtps_pd(f.v), _mm_cvtps_pd(_mm_movehl_ps(f.v, f.v))};
}
inline Lanes Narrow(WideLanes w) {
    return {_mm_movelh_ps(_mm_cvtpd_ps(w.low), _mm_cvtpd_ps(w.high))};
}
inline WideLanes Sqrt(WideLanes w) {
    return {_mm_sqrt_pd(w.low), _mm_sqrt_pd(w.high)};
}
inline Lanes IsZero(Lanes f) {
    return {_mm_cmpeq_ps(f.v, _mm_setzero_ps())};
}
inline Lanes ZeroWhere(Lanes zero, Lanes value) {
    return {_mm_andnot_ps(zero.v, value.v)};
}

} // namespace step
