// The spring evaluation eight springs at a time, called only where the
// processor has AVX2. The build's baseline stays x86-64: only what is defined
// between the pragmas (the spring law and this file's own functions, all
// local to it) is compiled for AVX2; the headers before them are not.
#include "KernelPaths.h"
#include "Kernels.h"
#include "Topology.h"
#include "network/storage/MeshStorage.h"

#include <cstdint>
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "SpringLaw.h"

namespace step {

namespace {

// Eight floats, one spring each, and eight doubles made from them: the
// operations of Lanes and WideLanes on twice the lanes (those the law uses).
struct Lanes8 {
    __m256 v;
};
struct WideLanes8 {
    __m256d low, high;
};

inline Lanes8 operator-(Lanes8 a, Lanes8 b) {
    return {_mm256_sub_ps(a.v, b.v)};
}
inline Lanes8 operator*(Lanes8 a, Lanes8 b) {
    return {_mm256_mul_ps(a.v, b.v)};
}
inline Lanes8 operator/(Lanes8 a, Lanes8 b) {
    return {_mm256_div_ps(a.v, b.v)};
}
inline WideLanes8 operator+(WideLanes8 a, WideLanes8 b) {
    return {_mm256_add_pd(a.low, b.low), _mm256_add_pd(a.high, b.high)};
}
inline WideLanes8 operator-(WideLanes8 a, WideLanes8 b) {
    return {_mm256_sub_pd(a.low, b.low), _mm256_sub_pd(a.high, b.high)};
}
inline WideLanes8 operator*(WideLanes8 a, WideLanes8 b) {
    return {_mm256_mul_pd(a.low, b.low), _mm256_mul_pd(a.high, b.high)};
}
inline WideLanes8 Widen(Lanes8 f) {
    return {_mm256_cvtps_pd(_mm256_castps256_ps128(f.v)),
            _mm256_cvtps_pd(_mm256_extractf128_ps(f.v, 1))};
}
inline Lanes8 Narrow(WideLanes8 w) {
    return {_mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(w.low)),
                                 _mm256_cvtpd_ps(w.high), 1)};
}
inline WideLanes8 Sqrt(WideLanes8 w) {
    return {_mm256_sqrt_pd(w.low), _mm256_sqrt_pd(w.high)};
}
// Ordered and quiet, as _mm_cmpeq_ps: a NaN length is not zero.
inline Lanes8 IsZero(Lanes8 f) {
    return {_mm256_cmp_ps(f.v, _mm256_setzero_ps(), _CMP_EQ_OQ)};
}
inline Lanes8 ZeroWhere(Lanes8 zero, Lanes8 value) {
    return {_mm256_andnot_ps(zero.v, value.v)};
}

// The 4x4 transpose of each 128-bit half of four rows.
[[gnu::always_inline]] inline void TransposeHalves(__m256& r0, __m256& r1, __m256& r2, __m256& r3) {
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1);
    const __m256 t1 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t2 = _mm256_unpackhi_ps(r0, r1);
    const __m256 t3 = _mm256_unpackhi_ps(r2, r3);
    r0 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    r1 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    r2 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
    r3 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
}

// x1 - x2 beside v1 - v2 of one spring (one rounding each): a NodeMotion is
// one 256-bit row.
[[gnu::always_inline]] inline __m256 Difference(const StepArrays& a, const PassSpring& spring) {
    return _mm256_sub_ps(_mm256_load_ps(a.MotionAt(spring.first).position),
                         _mm256_load_ps(a.MotionAt(spring.second).position));
}

[[gnu::always_inline]] inline __m256 Pair(const float* low, const float* high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(low)), _mm_load_ps(high), 1);
}

// The differences of springs i and i + 4 as two rows: x1 - x2 of both, and
// v1 - v2 of both.
[[gnu::always_inline]] inline void Rows(const StepArrays& a, const PassSpring* g, int i, __m256& d,
                                        __m256& w) {
    const __m256 low = Difference(a, g[i]);
    const __m256 high = Difference(a, g[i + 4]);
    d = _mm256_permute2f128_ps(low, high, 0x20);
    w = _mm256_permute2f128_ps(low, high, 0x31);
}

[[gnu::always_inline]] inline __m256 Parameters(const StepArrays& a, const PassSpring* g, int i) {
    return Pair(&a.ParametersAt(g[i].record).restLength,
                &a.ParametersAt(g[i + 4].record).restLength);
}

[[gnu::always_inline]] inline void Store(const StepArrays& a, const PassSpring* g, int i,
                                         __m256 row) {
    _mm_store_ps(a.ForceAt(g[i].record).force, _mm256_castps256_ps128(row));
    _mm_store_ps(a.ForceAt(g[i + 4].record).force, _mm256_extractf128_ps(row, 1));
}

// Springs g[0..7] side by side, spring i in lane i (rows hold springs i and
// i + 4 in their halves, so that every shuffle stays within a half).
[[gnu::always_inline]] inline void EvaluateEight(const StepArrays& a, const PassSpring* g) {
    __m256 d0, d1, d2, d3, w0, w1, w2, w3;
    Rows(a, g, 0, d0, w0);
    Rows(a, g, 1, d1, w1);
    Rows(a, g, 2, d2, w2);
    Rows(a, g, 3, d3, w3);
    TransposeHalves(d0, d1, d2, d3);
    TransposeHalves(w0, w1, w2, w3);
    // Rows: rest length, damping, spring constant, pre-tension.
    __m256 rest = Parameters(a, g, 0);
    __m256 damping = Parameters(a, g, 1);
    __m256 stiffness = Parameters(a, g, 2);
    __m256 pre = Parameters(a, g, 3);
    TransposeHalves(rest, damping, stiffness, pre);

    const SpringLawResult<Lanes8> r =
        SpringLaw<Lanes8>({d0}, {d1}, {d2}, {w0}, {w1}, {w2}, {rest}, {stiffness}, {damping});
    __m256 fx = r.fx.v;
    __m256 fy = r.fy.v;
    __m256 fz = r.fz.v;
    __m256 fm = r.magnitude.v;
    // Per spring: force x, y, z and the magnitude in element 3.
    TransposeHalves(fx, fy, fz, fm);
    Store(a, g, 0, fx);
    Store(a, g, 1, fy);
    Store(a, g, 2, fz);
    Store(a, g, 3, fm);
}

} // namespace

void EvaluateSpringsAvx2(const StepArrays& arrays, const PassSpring* springs, std::int32_t count) {
    const StepArrays a = arrays; // a copy the stores cannot alias
    std::int32_t s = 0;
    for (; s + 8 <= count; s += 8) {
        EvaluateEight(a, springs + s);
    }
    if (s < count) {
        EvaluateSpringsSse2(a, springs + s, count - s);
    }
}

} // namespace step

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
