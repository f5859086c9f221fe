/*
 * Holds the matrix A of the projective step over the moving nodes, decides whether it is positive
 * definite and solves A x = b for three coordinates at once. Prepare must succeed first: it takes
 * over the body, builds compressed rows and inverts the diagonal, which Solve then uses as
 * preconditioner for conjugate gradients. Couplings are stored with their sign turned, so each
 * product subtracts them. Nodes that do not move have empty rows, and the caller puts their share
 * into b. Solve works in member buffers, so one object can run one solve at a time.
 */
#include "ProjectiveSystem.h"

#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>
#include <algorithm>
#include <cmath>
#include <utility>

namespace integrate {

// Fills the diagonal and the couplings, with or without the elements' pairs. Two springs between
// the same nodes make two entries in a row; the products subtract both, so they need no merging.
void ProjectiveSystem::BuildRows(bool pairs) {
    const ProjectiveBody& b = m_body;
    m_diagonal.assign(b.moves.size(), 0.0);
    m_rowStart.assign(b.entryStart.size(), 0);
    m_column.clear();
    m_coupling.clear();
    for (std::int32_t n = 0; n < NodeCount(); ++n) {
        const auto un = static_cast<std::size_t>(n);
        // Set before the skip, so that a node that does not move gets an empty range instead of a
        // stale start.
        m_rowStart[un] = static_cast<std::int32_t>(m_column.size());
        if (!Moves(n)) {
            continue;
        }
        m_diagonal[un] = b.inertia[un];
        for (std::int32_t i = b.entryStart[un]; i < b.entryStart[un + 1]; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            // The weight counts on the diagonal even when the other end is fixed; only the column
            // is left out. With an inertia of 1 and two springs of 0.12, one to a fixed node, the
            // diagonal is 1.24 and the row has a single coupling of 0.12.
            m_diagonal[un] += b.weight[ui];
            if (Moves(b.other[ui])) {
                m_column.push_back(b.other[ui]);
                m_coupling.push_back(b.weight[ui]);
            }
        }
        if (!pairs) {
            continue;
        }
        for (std::int32_t i = b.pairStart[un]; i < b.pairStart[un + 1]; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            // Summing the weights gives an element's own diagonal term because the corner
            // gradients of a tetrahedron add up to zero.
            m_diagonal[un] += b.pairWeight[ui];
            if (Moves(b.pairOther[ui])) {
                m_column.push_back(b.pairOther[ui]);
                m_coupling.push_back(b.pairWeight[ui]);
            }
        }
    }
    m_rowStart.back() = static_cast<std::int32_t>(m_column.size());
}

bool ProjectiveSystem::Prepare(ProjectiveBody body) {
    m_body = std::move(body);
    const ProjectiveBody& b = m_body;
    const std::size_t size = b.moves.size();
    m_inverse.assign(size, 0.0);
    // The elements add a positive semidefinite part: A is positive definite
    // when the rest is, which the springs' dominance shows without a factor.
    const bool pairs = !b.pairStart.empty();
    // Dominance is judged before the pairs come in, since negative pair weights could break it in
    // a matrix that is still positive definite.
    BuildRows(false);
    const bool springsDominant = DiagonallyDominant();
    if (pairs) {
        // The dominance test has not seen the pairs, so a weight that is infinite or NaN has to be
        // stopped here.
        if (!std::all_of(b.pairWeight.begin(), b.pairWeight.end(),
                         [](double w) { return std::isfinite(w); })) {
            return false;
        }
        BuildRows(true);
    }
    // By now the rows include the pairs, so the factor judges the whole matrix.
    if (!springsDominant && !Factorises()) {
        return false;
    }
    for (std::size_t n = 0; n < size; ++n) {
        // A positive definite matrix has a positive diagonal, so the division does not meet zero.
        // The other nodes get 0, which keeps them out of the preconditioner.
        m_inverse[n] = b.moves[n] != 0 ? 1.0 / m_diagonal[n] : 0.0;
    }
    return true;
}

// A symmetric matrix whose diagonal exceeds every row's sum of absolute
// off-diagonal values is positive definite: with positive masses, constants
// and damping it always is, and no factor is needed to know it.
bool ProjectiveSystem::DiagonallyDominant() const {
    for (std::int32_t n = 0; n < NodeCount(); ++n) {
        const auto un = static_cast<std::size_t>(n);
        if (!Moves(n)) {
            continue;
        }
        for (std::int32_t i = m_body.entryStart[un]; i < m_body.entryStart[un + 1]; ++i) {
            if (!std::isfinite(m_body.weight[static_cast<std::size_t>(i)])) {
                return false;
            }
        }
        double off = 0.0;
        for (std::int32_t i = m_rowStart[un]; i < m_rowStart[un + 1]; ++i) {
            off += std::abs(m_coupling[static_cast<std::size_t>(i)]);
        }
        // Written as a negated "greater", so a NaN fails as well. With an inertia of 0.8 and one
        // spring weight of -0.5 the diagonal is 0.3 against 0.5 and the test fails; with an
        // inertia of 2 it is 1.5 and passes.
        if (!(std::isfinite(m_diagonal[un]) && m_diagonal[un] > off)) {
            return false;
        }
    }
    return true;
}

// Whether A has a Cholesky factor, for a system that is not diagonally
// dominant (a negative mass, constant or damping): such bodies are rare, and
// the factor is the sure answer.
bool ProjectiveSystem::Factorises() const {
    // Numbers the moving nodes without gaps, since an empty row would make the factor fail: moves
    // of 1, 0, 1 give rows 0, -1, 1.
    std::vector<std::int32_t> row(m_body.moves.size(), -1);
    std::int32_t rows = 0;
    for (std::size_t n = 0; n < row.size(); ++n) {
        if (m_body.moves[n] != 0) {
            row[n] = rows++;
        }
    }
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(static_cast<std::size_t>(rows) + m_column.size());
    for (std::int32_t n = 0; n < NodeCount(); ++n) {
        const auto un = static_cast<std::size_t>(n);
        if (row[un] < 0) {
            continue;
        }
        if (!std::isfinite(m_diagonal[un])) {
            return false;
        }
        entries.emplace_back(row[un], row[un], m_diagonal[un]);
        for (std::int32_t i = m_rowStart[un]; i < m_rowStart[un + 1]; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            if (!std::isfinite(m_coupling[ui])) {
                return false;
            }
            // The stored sign is turned back here. Columns name moving nodes only, so the
            // looked-up row is not -1.
            entries.emplace_back(row[un], row[static_cast<std::size_t>(m_column[ui])],
                                 -m_coupling[ui]);
        }
    }
    // With nothing to solve for, the system counts as positive definite, and a body of fixed nodes
    // can still take its step.
    if (rows == 0) {
        return true;
    }
    Eigen::SparseMatrix<double> matrix(rows, rows);
    // Eigen adds up triplets at the same place, which merges parallel springs and element pairs.
    matrix.setFromTriplets(entries.begin(), entries.end());
    // LLT fails on a pivot that is not positive, and that is the answer wanted; the factor itself
    // is dropped, and Solve does not use it.
    const Eigen::SimplicialLLT<Eigen::SparseMatrix<double>> factor(matrix);
    return factor.info() == Eigen::Success;
}

template <std::size_t N, class Part>
std::array<double, N> ProjectiveSystem::Sum(Blocks& blocks, Part part) {
    // Each block writes its own N places, and they are added in block order afterwards, so the
    // rounded total does not depend on which block finishes first. With N = 9, block 2 writes
    // places 18 to 26. Solve must have set m_blockCount.
    m_partial.assign(m_blockCount * N, 0.0);
    blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        const std::array<double, N> sums = part(first, end);
        const auto block = static_cast<std::size_t>(first / Blocks::kBlockNodes);
        std::copy(sums.begin(), sums.end(),
                  m_partial.begin() + static_cast<std::ptrdiff_t>(block * N));
    });
    std::array<double, N> total{};
    for (std::size_t i = 0; i < m_partial.size(); i += N) {
        for (std::size_t k = 0; k < N; ++k) {
            total[k] += m_partial[i + k];
        }
    }
    return total;
}

// out = A p on the moving nodes of [first, end).
void ProjectiveSystem::Multiply(std::int32_t first, std::int32_t end, const std::vector<D3>& p,
                                std::vector<D3>& out) const {
    for (std::int32_t n = first; n < end; ++n) {
        const auto un = static_cast<std::size_t>(n);
        if (m_body.moves[un] == 0) {
            // Leaves out[un] as it was, so callers skip these nodes too or rely on the zeros Solve
            // put there.
            continue;
        }
        const double d = m_diagonal[un];
        double y0 = d * p[un][0];
        double y1 = d * p[un][1];
        double y2 = d * p[un][2];
        for (std::int32_t i = m_rowStart[un]; i < m_rowStart[un + 1]; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            const double w = m_coupling[ui];
            const D3& po = p[static_cast<std::size_t>(m_column[ui])];
            y0 -= w * po[0];
            y1 -= w * po[1];
            y2 -= w * po[2];
        }
        out[un] = {y0, y1, y2};
    }
}

ProjectiveSystem::D3 ProjectiveSystem::RowProduct(std::int32_t n, const std::vector<D3>& x) const {
    const auto un = static_cast<std::size_t>(n);
    const double d = m_diagonal[un];
    // Terms of known neighbours are missing here just as in the matrix; b holds them, so
    // subtracting b from this gives the true residual of the row.
    D3 y{d * x[un][0], d * x[un][1], d * x[un][2]};
    for (std::int32_t i = m_rowStart[un]; i < m_rowStart[un + 1]; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        const D3& xo = x[static_cast<std::size_t>(m_column[ui])];
        for (std::size_t c = 0; c < 3; ++c) {
            y[c] -= m_coupling[ui] * xo[c];
        }
    }
    return y;
}

ProjectiveSystem::Result ProjectiveSystem::Solve(Blocks& blocks, const std::vector<D3>& b,
                                                 std::vector<D3>& x,
                                                 const std::vector<std::uint8_t>* heldY) {
    // A held coordinate keeps no residual: it neither moves nor counts.
    const auto held = [&](std::size_t n, std::size_t c) {
        return heldY != nullptr && c == 1 && (*heldY)[n] != 0;
    };
    const std::size_t size = m_body.moves.size();
    for (auto* v : {&m_r, &m_z, &m_p, &m_q}) {
        // The zeros matter for nodes that do not move: the direction update at the end of the loop
        // runs over them without a test.
        v->assign(size, D3{0.0, 0.0, 0.0});
    }
    // Rounded up so that a partly filled last block has its place: 10 nodes in blocks of 4 would
    // give 13 / 4 = 3.
    m_blockCount = static_cast<std::size_t>(std::max<std::int32_t>(
        1, (blocks.Count() + Blocks::kBlockNodes - 1) / Blocks::kBlockNodes));

    // r = b - A x, z = P^-1 r, p = z; per coordinate |b|^2, |r|^2 and r.z.
    const std::array<double, 9> start = Sum<9>(blocks, [&](std::int32_t first, std::int32_t end) {
        Multiply(first, end, x, m_q);
        std::array<double, 9> s{};
        for (std::int32_t n = first; n < end; ++n) {
            const auto un = static_cast<std::size_t>(n);
            if (m_body.moves[un] == 0) {
                continue;
            }
            for (std::size_t c = 0; c < 3; ++c) {
                // A zero residual makes z and the first p zero as well, so x keeps its held value
                // and the other nodes are solved around it.
                const double rc = held(un, c) ? 0.0 : b[un][c] - m_q[un][c];
                m_r[un][c] = rc;
                m_z[un][c] = m_inverse[un] * rc;
                m_p[un][c] = m_z[un][c];
                s[c] += b[un][c] * b[un][c];
                s[c + 3] += rc * rc;
                s[c + 6] += rc * m_z[un][c];
            }
        }
        return s;
    });
    Result result;
    std::array<double, 3> target{}, rr{}, rz{};
    std::array<bool, 3> active{};
    for (std::size_t c = 0; c < 3; ++c) {
        rr[c] = start[c + 3];
        rz[c] = start[c + 6];
        // Squared like the sums it is compared with. The first bound asks for a reduction of the
        // starting residual; the second stops a solve that starts almost at the solution from
        // chasing rounding errors in b.
        target[c] = std::max(kTolerance * kTolerance * rr[c], kRoundoff * kRoundoff * start[c]);
        active[c] = rr[c] > target[c];
    }
    const auto anyActive = [&] { return active[0] || active[1] || active[2]; };

    bool brokeDown = false;
    // The coordinates are three separate solves that share each pass over the matrix. One that has
    // finished gets alpha = 0 and beta = 0, so its x rests while the others go on.
    while (anyActive() && result.iterations < kMaxIterations) {
        const std::array<double, 3> pq = Sum<3>(blocks, [&](std::int32_t first, std::int32_t end) {
            Multiply(first, end, m_p, m_q);
            std::array<double, 3> s{};
            for (std::int32_t n = first; n < end; ++n) {
                const auto un = static_cast<std::size_t>(n);
                if (m_body.moves[un] != 0) {
                    for (std::size_t c = 0; c < 3; ++c) {
                        s[c] += m_p[un][c] * m_q[un][c];
                    }
                }
            }
            return s;
        });
        std::array<double, 3> alpha{};
        for (std::size_t c = 0; c < 3; ++c) {
            if (active[c] && !(pq[c] > 0.0)) {
                active[c] = false; // rounding on a system at the edge of definiteness, or NaN
                brokeDown = true;
            }
            // For a single row with A = 2, b = 4 and x = 0: r = 4, z = p = 2, r.z = 8 and p.q = 8,
            // so alpha = 1 and x = 2 is reached in one iteration.
            alpha[c] = active[c] ? rz[c] / pq[c] : 0.0;
        }
        const std::array<double, 6> next =
            Sum<6>(blocks, [&](std::int32_t first, std::int32_t end) {
                std::array<double, 6> s{};
                for (std::int32_t n = first; n < end; ++n) {
                    const auto un = static_cast<std::size_t>(n);
                    if (m_body.moves[un] == 0) {
                        continue;
                    }
                    for (std::size_t c = 0; c < 3; ++c) {
                        x[un][c] += alpha[c] * m_p[un][c];
                        // The residual is carried forward from q, which saves a second product
                        // with A per iteration.
                        m_r[un][c] = held(un, c) ? 0.0 : m_r[un][c] - alpha[c] * m_q[un][c];
                        m_z[un][c] = m_inverse[un] * m_r[un][c];
                        s[c] += m_r[un][c] * m_r[un][c];
                        s[c + 3] += m_r[un][c] * m_z[un][c];
                    }
                }
                return s;
            });
        ++result.iterations;
        std::array<double, 3> beta{};
        for (std::size_t c = 0; c < 3; ++c) {
            if (active[c]) {
                // Divides by the old r.z, so it has to come before rz is overwritten below.
                beta[c] = next[c + 3] / rz[c];
                rr[c] = next[c];
                rz[c] = next[c + 3];
                active[c] = rr[c] > target[c];
            }
        }
        if (!anyActive()) {
            break;
        }
        blocks.ForEach([&](std::int32_t first, std::int32_t end) {
            for (std::int32_t n = first; n < end; ++n) {
                const auto un = static_cast<std::size_t>(n);
                for (std::size_t c = 0; c < 3; ++c) {
                    // The preconditioned residual is the new direction, with enough of the old one
                    // added to keep successive directions conjugate with respect to A.
                    m_p[un][c] = m_z[un][c] + beta[c] * m_p[un][c];
                }
            }
        });
    }
    // Reaching the iteration limit leaves some residual above its target and so reports false, as
    // does a breakdown; x then holds the last values reached.
    result.converged =
        !brokeDown && !(rr[0] > target[0]) && !(rr[1] > target[1]) && !(rr[2] > target[2]);
    return result;
}

} // namespace integrate
