#pragma once

#include "Blocks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace integrate {

// A body as the projective system sees it: its nodes (with any ends past the
// mesh's nodes after them) and the nodes' spring lists.
struct ProjectiveBody {
    std::vector<std::uint8_t> moves; // by node: 1 where the node moves
    std::vector<double> inertia;     // by node: m + h drag where it moves
    // Node n's entries: [entryStart[n], entryStart[n + 1]), for the mesh's nodes.
    std::vector<std::int32_t> entryStart;
    std::vector<std::int32_t> other;   // by entry: the spring's other end
    std::vector<double> weight;        // by entry: h^2 k + h c of the spring
    std::vector<double> dampingWeight; // by entry: h c of the spring
    // Node n's couplings through elastic elements, [pairStart[n],
    // pairStart[n + 1]) for the mesh's nodes, one per other node in
    // increasing order: the other node, and with c = -sum W g_n . g_o over
    // the elements the two share (ElasticElements::ConstraintWeight) the
    // weight h^2 c + h beta c and its damping part h beta c. Empty without
    // elements. The elements' part of A is positive semidefinite for any signs.
    std::vector<std::int32_t> pairStart;
    std::vector<std::int32_t> pairOther;
    std::vector<double> pairWeight;
    std::vector<double> pairDampingWeight;
};

// The global system of the projective step over the nodes that move,
//   A = M + h drag I + sum over springs of (h^2 k + h c) A_s A_s^T
//       + sum over elements of (h^2 + h beta) W G_e^T G_e,
// kept as each node's diagonal and the weights to its moving neighbours, and
// solved by conjugate gradients with the diagonal as preconditioner, for the
// three coordinates at once; every sum over nodes runs in fixed blocks added
// in block order, so any thread count gives the same bits. Nodes that do
// not move (fixed, a mass that cannot accelerate, an end past the mesh's
// nodes) are known: their terms belong on the right side.
class ProjectiveSystem {
public:
    using D3 = std::array<double, 3>;

    // Each coordinate's solve stops when |r| <= kTolerance |r0|, r0 the
    // residual at the start, or |r| <= kRoundoff |b| (Euclidean norms over
    // the moving nodes), or after kMaxIterations. The projective rounds call
    // it with a start that the last round left, so it reduces only the change
    // of the right side; at these limits a 16^3 lattice after 10 s lies
    // within a few millionths of its size of a run solved to 1e-12.
    static constexpr double kTolerance = 1e-4;
    static constexpr double kRoundoff = 1e-10;
    static constexpr int kMaxIterations = 300;

    // Takes the body's system; false when A is not positive definite (then
    // Solve must not be called).
    bool Prepare(ProjectiveBody body);
    const ProjectiveBody& Body() const { return m_body; }

    // The length of the vectors Solve works on.
    std::int32_t Extent() const { return static_cast<std::int32_t>(m_body.moves.size()); }
    bool Moves(std::int32_t n) const { return m_body.moves[static_cast<std::size_t>(n)] != 0; }

    struct Result {
        int iterations = 0;
        bool converged = true;
    };
    // Solves A x = b for the moving nodes, starting from x; the other nodes'
    // x stay as they are. b and x have Extent() elements; the blocks run
    // over the nodes of the body the system was prepared for. With
    // `heldY`, the y coordinates of the nodes it marks are held where x has
    // them (a floor): their rows drop out of the y solve.
    Result Solve(Blocks& blocks, const std::vector<D3>& b, std::vector<D3>& x,
                 const std::vector<std::uint8_t>* heldY = nullptr);
    // Row n of A x, for a moving node n.
    D3 RowProduct(std::int32_t n, const std::vector<D3>& x) const;

private:
    std::int32_t NodeCount() const {
        return static_cast<std::int32_t>(m_body.entryStart.size()) - 1;
    }
    bool DiagonallyDominant() const;
    // Builds the rows from the inertia, the springs and, with `pairs`, the elements.
    void BuildRows(bool pairs);
    bool Factorises() const;
    void Multiply(std::int32_t first, std::int32_t end, const std::vector<D3>& p,
                  std::vector<D3>& out) const;
    // N sums over the blocks, each added in block order.
    template <std::size_t N, class Part> std::array<double, N> Sum(Blocks& blocks, Part part);

    ProjectiveBody m_body;
    std::vector<double> m_diagonal; // by node: A's diagonal where the node moves
    std::vector<double> m_inverse;  // by node: 1 / the diagonal where the node moves
    // A's off-diagonal part by rows of moving nodes: node n's moving
    // neighbours [m_rowStart[n], m_rowStart[n + 1]) and the weights that couple
    // them, with the sign left off. Neighbours that do not move are on the
    // right side.
    std::vector<std::int32_t> m_rowStart;
    std::vector<std::int32_t> m_column;
    std::vector<double> m_coupling;
    std::vector<D3> m_r, m_z, m_p, m_q;
    std::size_t m_blockCount = 1;
    std::vector<double> m_partial; // by block, N sums each
};

} // namespace integrate
