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
// by conjugate gradients preconditioned with each node's own 3x3 block of the
// system, matrix-free over the springs' Jacobians (SpringJacobian.h), then
// v' = v + dv, x' = x + h v'. Fixed nodes and nodes of a mass that cannot
// accelerate are filtered out of the system (dv = 0 there).
//
// The iteration is the single-product form of conjugate gradients (the
// direction's product follows by recurrence from that of the preconditioned
// residual), so that each iteration takes two passes over the nodes: the
// vector updates with their sums, then the product with its sum.
class ImplicitSolver {
public:
    // The solve stops when |r| <= kTolerance |b| (Euclidean norms over every
    // free component, r the recurrence residual) or after kMaxIterations.
    static constexpr double kTolerance = 1e-5;
    static constexpr int kMaxIterations = 200;

    StepReport Step(Blocks& blocks, const step::StepArrays& arrays, const StepRequest& request);

private:
    using D3 = std::array<double, 3>;
    using Symmetric3 = std::array<double, 6>; // xx, yy, zz, xy, xz, yz
    struct Block {
        float j[6]; // symmetric 3x3: xx, yy, zz, xy, xz, yz
    };
    double Prepare(Blocks& blocks, const step::StepArrays& a, const StepRequest& r);
    void Multiply(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                  const std::vector<D3>& p, std::vector<D3>& out) const;

    double m_h = 0.0;
    double m_drag = 0.0;
    // By entry of the nodes' spring lists, so that the products stream through
    // memory: the other end (nodeCount for one past the mesh's nodes, whose
    // component is always 0) and h D + h^2 K of the spring, in float (the
    // solve sums in double).
    std::vector<std::int32_t> m_entryOther;
    std::vector<Block> m_entryBlock;
    // By node: the inverse of its own block of the system (0 for a node that
    // does not move).
    std::vector<Symmetric3> m_inverseBlock;
    // By node, one more for the end past the nodes: solution, residual,
    // preconditioned residual u, its product w = A u, direction p and its
    // product s = A p.
    std::vector<D3> m_x, m_r, m_u, m_w, m_p, m_s;
};

} // namespace integrate
