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
    struct Block {
        float j[6]; // symmetric 3x3 by rows of its lower half: xx, xy, yy, xz, yz, zz
    };
    // Where SpringJacobian's xx, yy, zz, xy, xz, yz go in a Block.
    static constexpr int kBlockOrder[6] = {0, 2, 5, 1, 3, 4};
    void Multiply(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                  const std::vector<D3>& p, std::vector<D3>& out) const;

    double m_h = 0.0;
    double m_drag = 0.0;
    // By spring record: its entry in the first and the second end's list (-1:
    // an end past the mesh's nodes).
    std::vector<std::array<std::int32_t, 2>> m_slotEntries;
    // By entry of the nodes' spring lists, so that the products stream through
    // memory: the other end (nodeCount for one past the mesh's nodes, whose
    // component is always 0), h D + h^2 K and K of the spring, in float (the
    // solve sums in double).
    std::vector<std::int32_t> m_entryOther;
    std::vector<Block> m_entryBlock;
    std::vector<Block> m_entryStiffness; // in SpringJacobian's order
    // By node, one more for the end past the nodes.
    std::vector<D3> m_b, m_x, m_r, m_z, m_p, m_q, m_inverseDiagonal;
};

} // namespace integrate
