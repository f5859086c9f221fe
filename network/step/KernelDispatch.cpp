#include "KernelTable.h"

namespace step {
const KernelTable& KernelsFor(Instructions instructions) {
    // Asked once per call; the answer never changes while the program runs.
    const bool avx2 = __builtin_cpu_supports("avx2");
    return instructions == Instructions::Best && avx2 ? Avx2Kernels() : Sse2Kernels();
}
} // namespace step
