#pragma once

#include "Blocks.h"
#include "SpringJacobian.h"
#include "StepRequest.h"
#include "SweepSolver.h"
#include "network/step/Kernels.h"

#include <array>
#include <vector>

namespace fem {
class ElasticElements;
}

namespace integrate {

// Backward Euler linearised once per step: one Newton step solving
//   (M - h df/dv - h^2 df/dx) dv = h (f + h df/dx v)
// by conjugate gradients over the springs' Jacobians (SpringJacobian.h), then
// v' = v + dv, x' = x + h v'. A spring network is solved by SweepSolver
// (block Gauss-Seidel preconditioned); with elastic elements, or where a
// diagonal block is not positive definite, the solve here is preconditioned
// with the diagonal and matrix-free.
// Fixed nodes and nodes of a mass that cannot accelerate are filtered out of
// the system (dv = 0 there). Elastic elements join with df/dx = -K (their
// corotated stiffness, the rotations of the step's force evaluation) and
// df/dv = -(alpha M + beta K), products formed per element (matrix-free).
// An element node on or below the floor and not rising is held on it through
// the solve: its y component is filtered out like a fixed node's, so that a
// stiff body rests on the floor instead of sinking through it within one long
// step. Where the floor then had to pull it down (the reaction
// (A dv)_y - b_y < 0), the node is free in the next step: it can lift off.
class ImplicitSolver {
public:
    // The solve stops when |r| <= kTolerance |b| (Euclidean norms over every
    // free component) or after kMaxIterations.
    static constexpr double kTolerance = 1e-5;
    static constexpr int kMaxIterations = 200;
    // The cap with elastic elements, whose stiffness spans far more decades
    // than a spring network's: the solve then mostly converges instead of
    // leaving each step's error behind as motion.
    static constexpr int kMaxElasticIterations = 4000;

    StepReport Step(Blocks& blocks, const step::StepArrays& arrays, const StepRequest& request,
                    fem::ElasticElements* elastic = nullptr);

private:
    using D3 = std::array<double, 3>;
    struct Block {
        float j[6]; // symmetric 3x3 by rows of its lower half: xx, xy, yy, xz, yz, zz
    };
    // Where SpringJacobian's xx, yy, zz, xy, xz, yz go in a Block.
    static constexpr int kBlockOrder[6] = {0, 2, 5, 1, 3, 4};
    void Multiply(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                  const std::vector<D3>& p, std::vector<D3>& out) const;

    // The elements' share of A p on nodes [first, end), added to `out`.
    void AddElastic(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                    const std::vector<D3>& p, std::vector<D3>& out) const;

    void HoldOnFloor(Blocks& blocks, const step::StepArrays& a, const StepRequest& r,
                     double pending);

    SweepSolver m_sweeps;
    fem::ElasticElements* m_elastic = nullptr; // of the step under way
    std::vector<char> m_onFloor;  // by node: an element node held on the floor this step
    std::vector<char> m_release;  // by node: the floor pulled it in the last step
    std::vector<double> m_floorB; // by node: b_y of a held node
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
