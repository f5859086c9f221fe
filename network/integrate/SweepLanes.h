#pragma once

// The sweeps on four double lanes, written once with vector extensions and
// compiled for SSE2 (SweepKernels.cpp, two lanes at a time) and AVX2
// (SweepKernelsAvx2.cpp, four): lane by lane the same operations in the same
// order, so both give the same bits. `Path` keeps the two compilations apart.
// A 3x3 product is (column x * v_x + column y * v_y) + column z * v_z; a sum
// over a node's entries adds them in entry order.
#include "SweepKernels.h"

#include <cstddef>
#include <cstdint>

namespace integrate::sweep {

using V4 = double __attribute__((vector_size(32)));

// Path::Load and Path::Store: three doubles to and from four lanes.
template <class Path> [[gnu::always_inline]] inline V4 Load(const Lanes& l) {
    return Path::Load(l.v);
}

template <class Path> [[gnu::always_inline]] inline void Store(Lanes& l, V4 v) {
    Path::Store(l.v, v);
}

// Path::Split: m's columns x (xx, xy, xz), y (xy, yy, yz) and z (xz, yz,
// zz) as doubles, the fourth lanes anything finite.
template <class Path> [[gnu::always_inline]] inline V4 Times(const Columns& m, V4 v) {
    V4 x;
    V4 y;
    V4 z;
    Path::Split(m.f, x, y, z);
    const V4 vx = {v[0], v[0], v[0], v[0]};
    const V4 vy = {v[1], v[1], v[1], v[1]};
    const V4 vz = {v[2], v[2], v[2], v[2]};
    return (x * vx + y * vy) + z * vz;
}

template <class Path> [[gnu::always_inline]] inline double Dot(V4 a, V4 b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// sum + the products of the entries [first, end) with `v` at their other ends.
template <class Path>
[[gnu::always_inline]] inline V4 AddProducts(const SweepArrays& a, V4 sum, std::size_t first,
                                             std::size_t end, const Lanes* v) {
    for (std::size_t i = first; i < end; ++i) {
        sum += Times<Path>(a.block[i], Load<Path>(v[a.other[i]]));
    }
    return sum;
}

template <class Path> double Start(const SweepArrays& a, std::int32_t first, std::int32_t end) {
    double rz = 0.0;
    for (std::int32_t n = first; n < end; ++n) {
        const auto un = static_cast<std::size_t>(n);
        if (a.moves[un] == 0) {
            continue;
        }
        const V4 sum =
            AddProducts<Path>(a, Load<Path>(a.r[un]), static_cast<std::size_t>(a.start[un]),
                              static_cast<std::size_t>(a.lowerEnd[un]), a.rHat);
        const V4 rHat = Times<Path>(a.dInv[un].m, sum);
        const V4 p = Times<Path>(a.d[un].m, rHat);
        Store<Path>(a.rHat[un], rHat);
        Store<Path>(a.p[un], p);
        rz += Dot<Path>(rHat, p);
    }
    return rz;
}

// dv += alpha t, r^ -= alpha (t + s), r -= alpha A t at node n.
template <class Path>
[[gnu::always_inline]] inline void Apply(const SweepArrays& a, std::size_t n, double alpha) {
    const V4 step = {alpha, alpha, alpha, alpha};
    const V4 t = Load<Path>(a.t[n]);
    Store<Path>(a.x[n], Load<Path>(a.x[n]) + step * t);
    Store<Path>(a.rHat[n], Load<Path>(a.rHat[n]) - step * (t + Load<Path>(a.s[n])));
    Store<Path>(a.r[n], Load<Path>(a.r[n]) - step * Load<Path>(a.at[n]));
}

// Nodes ahead whose entries a sweep asks the memory for.
constexpr std::int32_t kAhead = 8;

template <class Path>
void Backward(const SweepArrays& a, std::int32_t first, std::int32_t end, double pending,
              double beta, bool firstDirection) {
    const V4 zero = {0.0, 0.0, 0.0, 0.0};
    const V4 b = {beta, beta, beta, beta};
    for (std::int32_t n = end - 1; n >= first; --n) {
        const auto un = static_cast<std::size_t>(n);
        if (a.moves[un] == 0) {
            Store<Path>(a.t[un], zero);
            Store<Path>(a.u[un], zero);
            continue;
        }
        if (n - kAhead >= first) { // the entries walked in reverse: ask for them early
            const Columns* ahead = a.block + a.lowerEnd[un - kAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 128);
        }
        if (pending != 0.0) {
            Apply<Path>(a, un, pending);
        }
        V4 p = Load<Path>(a.p[un]);
        if (!firstDirection) {
            p = Times<Path>(a.d[un].m, Load<Path>(a.rHat[un])) + b * p;
            Store<Path>(a.p[un], p);
        }
        // After n in the block, the node just after n last.
        const V4 u = AddProducts<Path>(a, zero, static_cast<std::size_t>(a.lowerEnd[un]),
                                       static_cast<std::size_t>(a.upperEnd[un]), a.t);
        Store<Path>(a.u[un], u);
        Store<Path>(a.t[un], Times<Path>(a.dInv[un].m, u + p));
    }
}

template <class Path> Sums Forward(const SweepArrays& a, std::int32_t first, std::int32_t end) {
    const V4 zero = {0.0, 0.0, 0.0, 0.0};
    Sums sums{};
    for (std::int32_t n = first; n < end; ++n) {
        const auto un = static_cast<std::size_t>(n);
        if (a.moves[un] == 0) {
            Store<Path>(a.s[un], zero);
            Store<Path>(a.at[un], zero);
            continue;
        }
        if (n + kAhead < end) {
            const Columns* ahead = a.block + a.start[un + kAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 128);
        }
        // Across blocks: J t; before n in the block: J t and J s, the node
        // just before n last.
        const V4 across = AddProducts<Path>(a, zero, static_cast<std::size_t>(a.upperEnd[un]),
                                            static_cast<std::size_t>(a.start[un + 1]), a.t);
        V4 lowerT = zero;
        V4 lowerS = zero;
        for (auto i = static_cast<std::size_t>(a.start[un]);
             i < static_cast<std::size_t>(a.lowerEnd[un]); ++i) {
            const auto o = static_cast<std::size_t>(a.other[i]);
            lowerT += Times<Path>(a.block[i], Load<Path>(a.t[o]));
            lowerS += Times<Path>(a.block[i], Load<Path>(a.s[o]));
        }
        const V4 p = Load<Path>(a.p[un]);
        const V4 u = Load<Path>(a.u[un]);
        // (D + L) s = U t + R t = -(u + across); A t = p + L t + R t.
        const V4 s = Times<Path>(a.dInv[un].m, lowerS - (u + across));
        const V4 at = (p - lowerT) - across;
        Store<Path>(a.s[un], s);
        Store<Path>(a.at[un], at);
        const V4 q = Load<Path>(a.t[un]) + s;
        const V4 dq = Times<Path>(a.d[un].m, q);
        const V4 dr = Times<Path>(a.d[un].m, Load<Path>(a.rHat[un]));
        sums[0] += Dot<Path>(p, q);
        sums[1] += Dot<Path>(q, dr);
        sums[2] += Dot<Path>(q, dq);
        sums[3] += Dot<Path>(Load<Path>(a.r[un]), at);
        sums[4] += Dot<Path>(at, at);
    }
    return sums;
}

template <class Path>
std::pair<double, double> Advance(const SweepArrays& a, std::int32_t first, std::int32_t end,
                                  double alpha) {
    double rz = 0.0;
    double rr = 0.0;
    for (std::int32_t n = first; n < end; ++n) {
        const auto un = static_cast<std::size_t>(n);
        if (a.moves[un] == 0) {
            continue;
        }
        Apply<Path>(a, un, alpha);
        const V4 rHat = Load<Path>(a.rHat[un]);
        const V4 r = Load<Path>(a.r[un]);
        rz += Dot<Path>(rHat, Times<Path>(a.d[un].m, rHat));
        rr += Dot<Path>(r, r);
    }
    return {rz, rr};
}

template <class Path> const Kernels& KernelsOf() {
    static const Kernels kernels{Start<Path>, Backward<Path>, Forward<Path>, Advance<Path>};
    return kernels;
}

} // namespace integrate::sweep
