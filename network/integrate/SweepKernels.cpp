#include "SweepKernels.h"

#include "network/step/Instructions.h"

// Four-lane values pass only between the lanes' functions, all inlined and
// local to this file: no call between files carries one, so the ABI that GCC
// and Clang warn about never applies.
#pragma GCC diagnostic ignored "-Wpsabi"
#include "SweepLanes.h"

namespace integrate::sweep {

namespace {
struct Sse2 {
    [[gnu::always_inline]] static V4 Load(const double* v) { return V4{v[0], v[1], v[2], 0.0}; }
    [[gnu::always_inline]] static void Store(double* to, V4 v) {
        to[0] = v[0];
        to[1] = v[1];
        to[2] = v[2];
    }
    [[gnu::always_inline]] static void Split(const float* f, V4& x, V4& y, V4& z) {
        x = V4{f[0], f[1], f[3], 0.0};
        y = V4{f[1], f[2], f[4], 0.0};
        z = V4{f[3], f[4], f[5], 0.0};
    }
};
} // namespace

const Kernels& Sse2Kernels() {
    return KernelsOf<Sse2>();
}

const Kernels& ActiveKernels() {
    return step::ActiveInstructions() == step::Instructions::Avx2 ? Avx2Kernels() : Sse2Kernels();
}

} // namespace integrate::sweep
