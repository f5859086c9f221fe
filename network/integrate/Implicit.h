#pragma once

#include "Blocks.h"
#include "SpringJacobian.h"
#include "StepRequest.h"
#include "network/step/Kernels.h"

#include <array>
#include <vector>

namespace integrate {

// Backward Euler linearised once per step: one Newton step solving
//   (M - h df/dv - h^2 df/dx) dv = h (f + h df/dx v)
// by conjugate gradients preconditioned with the diagonal, matrix-free over
// the springs' Jacobians (SpringJacobian.h), then v' = v + dv, x' = x + h v'.
// Fixed nodes and nodes of a mass that cannot accelerate are filtered out of
// the system (dv = 0 there).
class ImplicitSolver {
public:
    // The solve stops when |r| <= kTolerance |b| (Euclidean norms over every
    // free component) or after kMaxIterations.
    static constexpr double kTolerance = 1e-5;
    static constexpr int kMaxIterations = 200;

    StepReport Step(Blocks& blocks, const step::StepArrays& arrays, const StepRequest& request);

private:
    using D3 = std::array<double, 3>;
    void Multiply(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                  const std::vector<D3>& p, std::vector<D3>& out) const;

    double m_h = 0.0;
    double m_drag = 0.0;
    std::vector<SpringJacobian> m_jacobians; // by spring record
    std::vector<D3> m_b, m_x, m_r, m_z, m_p, m_q, m_inverseDiagonal;
};

} // namespace integrate
