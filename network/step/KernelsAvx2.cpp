// The sweep's loops with AVX2, called only where the processor has it. The
// build's baseline stays x86-64: only the functions defined between the
// pragmas are compiled for AVX2.
#include "KernelTable.h"
#include "Kernels.h"

#include <cmath>
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#define GELVORA_KERNELS_AVX2 1
#define GELVORA_KERNELS_NAMESPACE avx2
#include "VectorKernels.h"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace step {
const KernelTable& Avx2Kernels() {
    return avx2::kTable;
}
} // namespace step
