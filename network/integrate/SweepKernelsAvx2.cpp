// The sweeps four lanes at a time, called only where the processor has AVX2.
// The build's baseline stays x86-64: only what is defined between the pragmas
// (the sweeps' lanes, instantiated here for a type local to this file) is
// compiled for AVX2; the headers before them are not.
#include "SweepKernels.h"

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "SweepLanes.h"

namespace integrate::sweep {

namespace {
struct Avx2 {
    [[gnu::always_inline]] static V4 Load(const double* v) {
        return V4(
            _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(v)), _mm_load_sd(v + 2), 1));
    }
    [[gnu::always_inline]] static void Store(double* to, V4 v) {
        const __m256d w = __m256d(v);
        _mm_storeu_pd(to, _mm256_castpd256_pd128(w));
        _mm_store_sd(to + 2, _mm256_extractf128_pd(w, 1));
    }
    // Eight floats from f (two past the matrix), permuted to the columns.
    [[gnu::always_inline]] static void Split(const float* f, V4& x, V4& y, V4& z) {
        const __m256 m = _mm256_loadu_ps(f);
        const __m256 xy = _mm256_permutevar8x32_ps(m, _mm256_setr_epi32(0, 1, 3, 3, 1, 2, 4, 4));
        const __m256 zz = _mm256_permutevar8x32_ps(m, _mm256_setr_epi32(3, 4, 5, 5, 3, 4, 5, 5));
        x = V4(_mm256_cvtps_pd(_mm256_castps256_ps128(xy)));
        y = V4(_mm256_cvtps_pd(_mm256_extractf128_ps(xy, 1)));
        z = V4(_mm256_cvtps_pd(_mm256_castps256_ps128(zz)));
    }
};
} // namespace

const Kernels& Avx2Kernels() {
    return KernelsOf<Avx2>();
}

} // namespace integrate::sweep

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
