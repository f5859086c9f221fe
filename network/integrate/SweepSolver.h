#pragma once

#include "Blocks.h"
#include "StepRequest.h"
#include "SweepKernels.h"
#include "network/step/Kernels.h"

#include <array>
#include <cstdint>
#include <vector>

namespace integrate {

// The implicit step of a spring network (no elastic elements): the system
//   A dv = b,  A = M + h drag I + sum over springs of (h D + h^2 K),  b = h (f - h K v)
// of ImplicitSolver, solved by conjugate gradients preconditioned with a
// symmetric block Gauss-Seidel sweep, M = (D + L) D^-1 (D + U), where D holds
// the nodes' 3x3 diagonal blocks of A and L, U its couplings inside one fixed
// block of kSweepNodes nodes (nodes ascending, then descending). Couplings
// across blocks are left to the iteration, so each block sweeps on its own
// and every thread count gives the same bits.
//
// Eisenstat's form keeps an iteration at one pass over the couplings: with
// t = (D + U)^-1 p, the preconditioned product is
//   (D + L)^-1 A (D + U)^-1 p = t + (D + L)^-1 (U t + R t)   (R: across blocks),
// so the backward sweep for t and the forward sweep behind it each read their
// half, the forward one also the couplings across blocks. The residual
// b - A dv is carried along (A t = p + L t + R t), so the solve stops on the
// same test as ImplicitSolver. A step along a direction is added in the next
// backward sweep, and the next r^.D r^ and r.r follow from sums the forward
// sweep forms, so an iteration is two passes over memory; the solve ends on
// those sums formed exactly. The sweeps run on the active instruction set
// (SweepKernels.h), each giving the same bits.
class SweepSolver {
public:
    static constexpr std::int32_t kSweepNodes = 4096;

    // One step as ImplicitSolver::Step without elements. False when a moving
    // node's diagonal block is not positive definite (a negative mass or
    // spring constant): then the step is not taken, the nodes' velocities and
    // positions are untouched and the caller solves otherwise.
    bool Step(step::ThreadPool& pool, const step::StepArrays& arrays, const StepRequest& request,
              double tolerance, int maxIterations, StepReport& report);

private:
    // Each node's entries regrouped as [first, lowerEnd) to nodes before it in
    // its block, [lowerEnd, upperEnd) to nodes after it there, [upperEnd,
    // end) to the others (other blocks, and ends past the mesh's nodes).
    void Regroup(const step::Topology& t);
    // h D + h^2 K and K (v_n - v_other) of springs [first, end) of the
    // topology's list by SpringJacobian's law (in float), into both ends'
    // entries, with a still end's velocity (fixed, or past the mesh's nodes)
    // taken as 0.
    void SpringBlocksOf(const step::StepArrays& a, float h, std::int32_t first, std::int32_t end);
    // b (into r) and the diagonal blocks of A over nodes [first, end):
    // returns b.b, or -1 where a diagonal block is not positive definite.
    double Assemble(const step::StepArrays& a, const StepRequest& r, std::int32_t first,
                    std::int32_t end);

    Blocks m_blocks;              // in blocks of kSweepNodes
    std::uint64_t m_topology = 0; // the id of the topology regrouped for
    std::int32_t m_count = 0;
    std::vector<std::int32_t> m_start;                // by node, one more for the end
    std::vector<std::int32_t> m_lowerEnd, m_upperEnd; // by node
    // By regrouped entry: the other end as a vector index (m_count for one
    // past the mesh's nodes, whose components stay 0), and the spring's
    // h D + h^2 K and K (v_n - v_other) (float; the solve sums in double).
    std::vector<std::int32_t> m_other;
    std::vector<sweep::Columns> m_block; // one more for a read past the last
    std::vector<std::array<float, 3>> m_kv;
    // By the topology's spring list: the entries of its first and second end
    // (-1: an end past the mesh's nodes).
    std::vector<std::array<std::int32_t, 2>> m_entryOf;
    std::vector<char> m_moves; // by node
    // By node, in float: D and D^-1 (0 for a node that does not move).
    std::vector<sweep::NodeBlock> m_d, m_dInv;
    std::vector<sweep::Sums> m_sums; // by block
    // By node, one more for the end past the nodes: the solution dv, the
    // preconditioned residual r^ = (D + L)^-1 r, the direction p, t, U t (as
    // the backward sweep sums it, negated), s, A t and r.
    std::vector<sweep::Lanes> m_x, m_rHat, m_p, m_t, m_u, m_s, m_at, m_r;
};

} // namespace integrate
