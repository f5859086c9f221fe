#pragma once

#include "Kernels.h"

#include <cstdint>

// The spring evaluation on each instruction set; EvaluateSprings picks one.
namespace step {

// Four springs at a time, then one at a time.
void EvaluateSpringsSse2(const StepArrays& arrays, const PassSpring* springs, std::int32_t count);
// Eight springs at a time, the rest as EvaluateSpringsSse2 does; only where
// the processor has AVX2.
void EvaluateSpringsAvx2(const StepArrays& arrays, const PassSpring* springs, std::int32_t count);

} // namespace step
