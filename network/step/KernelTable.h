#pragma once

#include "Kernels.h"

#include <cstdint>

namespace step {

// The vector instructions the time step may use. Every choice gives the same
// results bit for bit; Sse2 exists so that tests can hold both paths to the
// reference on a processor that has AVX2.
enum class Instructions { Best, Sse2 };

// The sweep's two loops for one instruction set: evaluating a run of springs
// (by record) and updating a run of nodes, returning the largest absolute
// force change of the run.
struct KernelTable {
    using Evaluate = void (*)(const StepArrays& arrays, const std::int32_t* slots,
                              std::int32_t count);
    using Update = float (*)(const StepArrays& arrays, std::int32_t first, std::int32_t end,
                             float h, float floorHeight);
    Evaluate evaluate;
    Update update[2][2]; // [retry][floor]
};

const KernelTable& Sse2Kernels();
const KernelTable& Avx2Kernels();
// Avx2Kernels where the processor has AVX2 and `instructions` allows it.
const KernelTable& KernelsFor(Instructions instructions);

} // namespace step
