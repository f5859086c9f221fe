#pragma once

#include "Blocks.h"
#include "StepRequest.h"
#include "network/step/Kernels.h"

namespace integrate {

// Semi-implicit Euler: one spring evaluation at the current state, then per
// node v' = v + h F / m and x' = x + h v'.
void SymplecticStep(Blocks& blocks, const step::StepArrays& arrays, const StepRequest& request);

} // namespace integrate
