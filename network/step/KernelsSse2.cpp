// The sweep's loops with SSE2, part of every x86-64 processor.
#include "KernelTable.h"
#include "Kernels.h"

#include <cmath>
#include <immintrin.h>

#define GELVORA_KERNELS_AVX2 0
#define GELVORA_KERNELS_NAMESPACE sse2
#include "VectorKernels.h"

namespace step {
const KernelTable& Sse2Kernels() {
    return sse2::kTable;
}
} // namespace step
