#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// The sweeps of SweepSolver on each instruction set. Both perform the same
// operations in the same order lane by lane (SweepLanes.h), so both give the
// same bits; the choice (step::ActiveInstructions) is speed only.
namespace integrate::sweep {

// A symmetric 3x3 by rows of its lower half: xx, xy, yy, xz, yz, zz. The
// AVX2 sweeps read eight floats from where one starts, so an array of these
// ends with one more element.
struct Columns {
    float f[6];

    static Columns Of(const double (&m)[6]) {
        Columns c;
        for (std::size_t k = 0; k < 6; ++k) {
            c.f[k] = static_cast<float>(m[k]);
        }
        return c;
    }
};

// A node's diagonal block, padded to the eight floats the AVX2 sweeps read:
// a read never reaches the next node's, which another thread may be writing.
struct alignas(32) NodeBlock {
    Columns m;
    float unused[2] = {};
};

// x, y, z (a fourth lane the sweeps compute stays in registers).
struct Lanes {
    double v[3];
};

// What the sweeps read and write; see SweepSolver's members of these names.
struct SweepArrays {
    const Columns* block;
    const std::int32_t* other;
    const std::int32_t* start;
    const std::int32_t* lowerEnd;
    const std::int32_t* upperEnd;
    const char* moves;
    const NodeBlock* d;
    const NodeBlock* dInv;
    Lanes* x;
    Lanes* rHat;
    Lanes* p;
    Lanes* t;
    Lanes* u;
    Lanes* s;
    Lanes* at;
    Lanes* r;
};

using Sums = std::array<double, 5>; // p.q, q.D r^, q.D q, r.A t, A t.A t

struct Kernels {
    // r^ = (D + L)^-1 r and p = D r^ on nodes [first, end); returns r^.p.
    double (*start)(const SweepArrays& a, std::int32_t first, std::int32_t end);
    // The pending step, p = D r^ + beta p (not for the first direction) and
    // t = (D + U)^-1 p, nodes descending.
    void (*backward)(const SweepArrays& a, std::int32_t first, std::int32_t end, double pending,
                     double beta, bool firstDirection);
    // s = (D + L)^-1 (U t + R t) and A t, nodes ascending.
    Sums (*forward)(const SweepArrays& a, std::int32_t first, std::int32_t end);
    // The step alpha; returns r^.D r^ and r.r.
    std::pair<double, double> (*advance)(const SweepArrays& a, std::int32_t first, std::int32_t end,
                                         double alpha);
};

const Kernels& Sse2Kernels();
// Only where the processor has AVX2.
const Kernels& Avx2Kernels();
// Those of step::ActiveInstructions().
const Kernels& ActiveKernels();

} // namespace integrate::sweep
