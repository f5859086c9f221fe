/*
 * Advances a spring network by one implicit step, solving for the velocity changes with
 * preconditioned conjugate gradients. Step regroups the entries when the topology changes,
 * evaluates the springs, writes their 3x3 blocks and force terms into the entries of both ends,
 * and builds the moving nodes' diagonal blocks and right-hand sides from those. Backward and
 * forward sweeps then alternate over fixed node blocks until the residual is small, and the solved
 * motion is written last. The ranges m_blocks hands out must match the blocks Regroup sorted by.
 */
#include "SweepSolver.h"

#include "NodeForces.h"
#include "SweepKernels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <xmmintrin.h>

namespace integrate {

namespace {
using D3 = std::array<double, 3>;

[[gnu::always_inline]] inline double Dot(const D3& a, const D3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The inverse of a symmetric positive definite m, false where m is not.
bool Invert(const double (&m)[6], sweep::Columns& inverse) {
    const double a = m[0];
    const double b = m[1];
    const double c = m[2];
    const double d = m[3];
    const double e = m[4];
    const double f = m[5];
    // Elements are packed xx, xy, yy, xz, yz, zz, so the rows are (a, b, d), (b, c, e), (d, e, f).
    // These are the cofactors of the first row, along which the determinant is expanded.
    const double c00 = c * f - e * e;
    const double c01 = d * e - b * f;
    const double c02 = b * e - c * d;
    const double minor = a * c - b * b;
    const double det = a * c00 + b * c01 + d * c02;
    // A symmetric matrix is positive definite exactly when its three leading minors are positive.
    // Negating the whole test also refuses NaN, which fails each comparison, and isfinite refuses
    // an overflowed determinant.
    if (!(a > 0.0 && minor > 0.0 && det > 0.0 && std::isfinite(det))) {
        return false;
    }
    const double cofactors[6] = {c00, c01, a * f - d * d, c02, b * d - a * e, minor};
    double elements[6];
    for (std::size_t k = 0; k < 6; ++k) {
        elements[k] = cofactors[k] / det;
    }
    inverse = sweep::Columns::Of(elements);
    return true;
}

} // namespace

void SweepSolver::Regroup(const step::Topology& t) {
    const std::int32_t count = t.nodeCount;
    m_count = count;
    m_topology = t.id;
    const std::size_t entries = t.entries.size();
    m_start.assign(t.entryStart.begin(), t.entryStart.begin() + count + 1);
    m_lowerEnd.resize(static_cast<std::size_t>(count));
    m_upperEnd.resize(static_cast<std::size_t>(count));
    m_other.resize(entries);
    m_entryOf.assign(t.springs.size(), {-1, -1});
    m_kv.resize(entries);
    m_block.resize(entries + 1);
    std::vector<std::int32_t> lower, upper, across;
    for (std::int32_t n = 0; n < count; ++n) {
        const auto un = static_cast<std::size_t>(n);
        // With 4096 nodes to a block, node 5000 of 6000 lies in block [4096, 6000). The end is cut
        // to the node count, so ends past the mesh fall through to across.
        const std::int32_t blockFirst = n / kSweepNodes * kSweepNodes;
        const std::int32_t blockEnd = std::min(count, blockFirst + kSweepNodes);
        lower.clear();
        upper.clear();
        across.clear();
        for (std::int32_t i = t.entryStart[un]; i < t.entryStart[un + 1]; ++i) {
            const std::uint32_t entry = t.entries[static_cast<std::size_t>(i)];
            const std::int32_t other = t.OtherEnd(n, step::Topology::SlotOf(entry));
            if (other >= blockFirst && other < n) {
                lower.push_back(i);
            } else if (other > n && other < blockEnd) {
                upper.push_back(i);
            } else {
                across.push_back(i);
            }
        }
        // The nearest node of a sweep last: the sweep waits on its result,
        // which the node just before it has only just produced.
        const auto otherOf = [&](std::int32_t i) {
            return t.OtherEnd(n, step::Topology::SlotOf(t.entries[static_cast<std::size_t>(i)]));
        };
        // For node 10, lower ends 3, 9, 7 become 3, 7, 9, and below, upper ends 11, 20, 14 become
        // 20, 14, 11. Being stable, the sort keeps parallel springs in the topology's order.
        std::stable_sort(lower.begin(), lower.end(),
                         [&](std::int32_t x, std::int32_t y) { return otherOf(x) < otherOf(y); });
        std::stable_sort(upper.begin(), upper.end(),
                         [&](std::int32_t x, std::int32_t y) { return otherOf(x) > otherOf(y); });
        auto at = static_cast<std::size_t>(t.entryStart[un]);
        for (const auto* group : {&lower, &upper, &across}) {
            for (const std::int32_t i : *group) {
                const std::uint32_t entry = t.entries[static_cast<std::size_t>(i)];
                const std::int32_t other = t.OtherEnd(n, step::Topology::SlotOf(entry));
                // Ends past the mesh all share index count, the extra slot zeroed below. No sweep
                // writes it, so such an end adds nothing to a product.
                m_other[at] = std::min(other, count);
                const std::int32_t spring =
                    t.springAt[static_cast<std::size_t>(step::Topology::SlotOf(entry))];
                m_entryOf[static_cast<std::size_t>(spring)]
                         [step::Topology::IsSecondEnd(entry) ? 1 : 0] =
                             static_cast<std::int32_t>(at);
                ++at;
            }
            if (group == &lower) {
                m_lowerEnd[un] = static_cast<std::int32_t>(at);
            } else if (group == &upper) {
                m_upperEnd[un] = static_cast<std::int32_t>(at);
            }
        }
    }
    const auto size = static_cast<std::size_t>(count) + 1;
    for (auto* v : {&m_x, &m_rHat, &m_p, &m_t, &m_u, &m_s, &m_at, &m_r}) {
        v->assign(size, sweep::Lanes{});
    }
    m_moves.assign(static_cast<std::size_t>(count), 0);
    m_d.assign(static_cast<std::size_t>(count), sweep::NodeBlock{});
    m_dInv.assign(static_cast<std::size_t>(count), sweep::NodeBlock{});
}

double SweepSolver::Assemble(const step::StepArrays& a, const StepRequest& r, std::int32_t first,
                             std::int32_t end) {
    const auto& t = *a.topology;
    const double h = r.timeIncrement;
    const double drag = r.drag;
    double bb = 0.0;
    for (std::int32_t n = first; n < end; ++n) {
        const auto un = static_cast<std::size_t>(n);
        // Zero is the solve's starting dv, which makes the first residual equal b. It also serves
        // the nodes skipped below: the sweeps pass over them and their velocity gains 0 at the
        // end.
        m_x[un] = m_rHat[un] = m_p[un] = m_r[un] = sweep::Lanes{};
        m_moves[un] = 0;
        m_d[un] = m_dInv[un] = sweep::NodeBlock{};
        if (HoldFixed(a, n)) {
            continue;
        }
        const Vec3 f = NodeForce(a, n, r);
        RecordForce(a, n, f);
        if (!Moves(a, n)) {
            continue;
        }
        D3 b{f.x, f.y, f.z};
        const double self = static_cast<double>(a.mass[n]) + h * drag;
        double diagonal[6] = {self, 0.0, self, 0.0, 0.0, self};
        const auto entriesEnd = static_cast<std::size_t>(t.entryStart[un + 1]);
        for (auto i = static_cast<std::size_t>(t.entryStart[un]); i < entriesEnd; ++i) {
            const float* block = m_block[i].f;
            for (std::size_t c = 0; c < 6; ++c) {
                diagonal[c] += block[c];
            }
            const std::array<float, 3>& kv = m_kv[i];
            for (std::size_t c = 0; c < 3; ++c) {
                b[c] -= h * kv[c];
            }
        }
        // b is h (f - h K v), built in two steps: with h = 0.1, f = 5 and K v = 20 it goes from 5
        // to 3, then to 0.3.
        for (double& c : b) {
            c *= h;
        }
        if (!Invert(diagonal, m_dInv[un].m)) {
            // A sum of squares cannot be negative, so -1 is free to signal failure. The rest of
            // the range stays unassembled and must not be swept.
            return -1.0;
        }
        m_moves[un] = 1;
        m_d[un].m = sweep::Columns::Of(diagonal);
        m_r[un] = sweep::Lanes{{b[0], b[1], b[2]}};
        bb += Dot(b, b);
    }
    return bb;
}

// Four springs at a time in SSE lanes (float): their ends' differences
// transposed to one vector per component, SpringJacobian's law, and back.
void SweepSolver::SpringBlocksOf(const step::StepArrays& a, float h, std::int32_t first,
                                 std::int32_t end) {
    const auto& springs = a.topology->springs;
    const std::int32_t count = a.topology->nodeCount;
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 hh = _mm_set1_ps(h * h);
    const __m128 hv = _mm_set1_ps(h);
    const auto still = [&](std::int32_t node) { return node >= count || a.fixed[node]; };
    for (std::int32_t i = first; i < end; i += 4) {
        // The last group may be short: for springs [0, 10) the third has two lanes. The others are
        // padded with zeros, behave like springs whose ends meet, and are not written back.
        const std::int32_t lanes = std::min(4, end - i);
        __m128 d[4];
        __m128 w1[4]; // v1 - v2 with a still second end's velocity 0
        __m128 w2[4]; // v2 - v1 likewise
        alignas(16) float restLength[4] = {};
        alignas(16) float constant[4] = {};
        alignas(16) float damping[4] = {};
        for (int l = 0; l < 4; ++l) {
            if (l >= lanes) {
                d[l] = w1[l] = w2[l] = zero;
                continue;
            }
            const auto at = static_cast<std::size_t>(i) + static_cast<std::size_t>(l);
            const step::PassSpring& spring = springs[at];
            const NodeMotion& m1 = a.MotionAt(spring.first);
            const NodeMotion& m2 = a.MotionAt(spring.second);
            const __m128 v1 = still(spring.FirstEnd()) ? zero : _mm_load_ps(m1.velocity);
            const __m128 v2 = still(spring.SecondEnd()) ? zero : _mm_load_ps(m2.velocity);
            // _mm_load_ps reads four floats from a 16-byte aligned address, so position and
            // velocity must each provide that. The fourth float lands in row 3 after the transpose
            // and is not used.
            d[l] = _mm_sub_ps(_mm_load_ps(m1.position), _mm_load_ps(m2.position));
            w1[l] = _mm_sub_ps(_mm_load_ps(m1.velocity), v2);
            w2[l] = _mm_sub_ps(_mm_load_ps(m2.velocity), v1);
            const SpringParameters& p = a.ParametersAt(spring.record);
            restLength[l] = p.restLength;
            constant[l] = p.springConstant;
            damping[l] = p.damping;
        }
        _MM_TRANSPOSE4_PS(d[0], d[1], d[2], d[3]);
        _MM_TRANSPOSE4_PS(w1[0], w1[1], w1[2], w1[3]);
        _MM_TRANSPOSE4_PS(w2[0], w2[1], w2[2], w2[3]);
        const __m128 squared = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(d[0], d[0]), _mm_mul_ps(d[1], d[1])), _mm_mul_ps(d[2], d[2]));
        const __m128 length = _mm_sqrt_ps(squared);
        // A spring whose ends meet exerts no force and contributes nothing.
        const __m128 apart = _mm_cmpgt_ps(length, zero);
        // At length 0 the division gives infinity. The mask makes it 0, so the direction u is 0
        // too, where 0 times infinity would be NaN.
        const __m128 inverse = _mm_and_ps(apart, _mm_div_ps(one, length));
        const __m128 u[3] = {_mm_mul_ps(d[0], inverse), _mm_mul_ps(d[1], inverse),
                             _mm_mul_ps(d[2], inverse)};
        const __m128 k = _mm_load_ps(constant);
        // With rest length 1 and length 2, stretch is 0.5 and k splits evenly into along and
        // across. At length 0.5 it is -1 and is cut to 0: a compressed spring keeps k along its
        // direction and gets no negative stiffness across it.
        const __m128 stretch = _mm_sub_ps(one, _mm_mul_ps(_mm_load_ps(restLength), inverse));
        // _mm_max_ps returns its second operand when either is NaN, so zero must stay second.
        const __m128 geometric = _mm_and_ps(apart, _mm_max_ps(stretch, zero)); // NaN: 0
        const __m128 along = _mm_mul_ps(k, _mm_sub_ps(one, geometric));
        const __m128 across = _mm_mul_ps(k, geometric);
        // xx, xy, yy, xz, yz, zz
        const __m128 stiffness[6] = {_mm_add_ps(_mm_mul_ps(_mm_mul_ps(along, u[0]), u[0]), across),
                                     _mm_mul_ps(_mm_mul_ps(along, u[0]), u[1]),
                                     _mm_add_ps(_mm_mul_ps(_mm_mul_ps(along, u[1]), u[1]), across),
                                     _mm_mul_ps(_mm_mul_ps(along, u[0]), u[2]),
                                     _mm_mul_ps(_mm_mul_ps(along, u[1]), u[2]),
                                     _mm_add_ps(_mm_mul_ps(_mm_mul_ps(along, u[2]), u[2]), across)};
        const __m128 c = _mm_mul_ps(hv, _mm_load_ps(damping));
        // Rows 0 to 5 are the block's elements, 6 to 8 are K w1 and 9 to 11 are K w2; the second
        // index is the lane.
        alignas(16) float out[12][4];
        for (int e = 0; e < 6; ++e) {
            _mm_store_ps(out[e], _mm_mul_ps(hh, stiffness[e]));
        }
        _mm_store_ps(out[0],
                     _mm_add_ps(_mm_load_ps(out[0]), _mm_mul_ps(c, _mm_mul_ps(u[0], u[0]))));
        _mm_store_ps(out[2],
                     _mm_add_ps(_mm_load_ps(out[2]), _mm_mul_ps(c, _mm_mul_ps(u[1], u[1]))));
        _mm_store_ps(out[5],
                     _mm_add_ps(_mm_load_ps(out[5]), _mm_mul_ps(c, _mm_mul_ps(u[2], u[2]))));
        // K w for each end.
        const auto times = [&](const __m128* v, int row) {
            constexpr int kRow[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
            return _mm_add_ps(_mm_add_ps(_mm_mul_ps(stiffness[kRow[row][0]], v[0]),
                                         _mm_mul_ps(stiffness[kRow[row][1]], v[1])),
                              _mm_mul_ps(stiffness[kRow[row][2]], v[2]));
        };
        for (int row = 0; row < 3; ++row) {
            _mm_store_ps(out[6 + row], times(w1, row));
            _mm_store_ps(out[9 + row], times(w2, row));
        }
        for (int l = 0; l < lanes; ++l) {
            const auto& entries =
                m_entryOf[static_cast<std::size_t>(i) + static_cast<std::size_t>(l)];
            for (std::size_t side = 0; side < 2; ++side) {
                if (entries[side] < 0) {
                    continue;
                }
                const auto at = static_cast<std::size_t>(entries[side]);
                for (std::size_t e = 0; e < 6; ++e) {
                    m_block[at].f[e] = out[e][l];
                }
                for (std::size_t e = 0; e < 3; ++e) {
                    m_kv[at][e] = out[6 + 3 * side + e][l];
                }
            }
        }
    }
}

bool SweepSolver::Step(step::ThreadPool& pool, const step::StepArrays& a, const StepRequest& r,
                       double tolerance, int maxIterations, StepReport& report) {
    const auto& t = *a.topology;
    // An id of 0 does not count as a match, so such a topology is regrouped at every step.
    if (t.id == 0 || t.id != m_topology || t.nodeCount != m_count) {
        Regroup(t);
    }
    m_blocks.Prepare(t.nodeCount, pool, kSweepNodes);
    // One slot per block, rounded up: 10000 nodes take 3, and the block starting at node 8192
    // writes slot 2. Blocks share no slot, and an empty mesh still has one.
    m_sums.assign(
        static_cast<std::size_t>(std::max(1, (t.nodeCount + kSweepNodes - 1) / kSweepNodes)),
        sweep::Sums{});
    EvaluateAllSprings(m_blocks, a);
    const float h = r.timeIncrement;
    m_blocks.ForRuns(
        static_cast<std::int32_t>(t.springs.size()),
        [&](std::int32_t first, std::int32_t end) { SpringBlocksOf(a, h, first, end); });
    const sweep::Kernels& kernels = sweep::ActiveKernels();
    // These are raw pointers into the member vectors, so none of them may be resized until the
    // solve is over.
    const sweep::SweepArrays arrays{
        m_block.data(),    m_other.data(), m_start.data(), m_lowerEnd.data(),
        m_upperEnd.data(), m_moves.data(), m_d.data(),     m_dInv.data(),
        m_x.data(),        m_rHat.data(),  m_p.data(),     m_t.data(),
        m_u.data(),        m_s.data(),     m_at.data(),    m_r.data()};
    std::atomic<bool> indefinite{false};
    const auto [bb, rz0] = m_blocks.Sum2([&](std::int32_t first, std::int32_t end) {
        const double sum = Assemble(a, r, first, end);
        if (sum < 0.0) {
            indefinite = true;
            return std::pair{0.0, 0.0};
        }
        // The start sweep can follow at once, because its products run over lower entries only,
        // and those stay inside the block just assembled.
        return std::pair{sum, kernels.start(arrays, first, end)};
    });
    if (indefinite) {
        return false;
    }
    report = StepReport{};
    double rz = rz0;
    double rr = bb;
    // Comparing squares saves a root in each test. When b is 0 the target is 0 too, and the loop
    // ends before its first sweep.
    const double target = tolerance * tolerance * bb;
    // An iteration's step along its direction is added in the next backward
    // sweep (pending), and its r^.z and r.r follow from sums of the forward
    // sweep; the solve ends on those exactly summed.
    double pending = 0.0;
    double beta = 0.0;
    bool firstDirection = true;
    for (;;) {
        // The comparison is negated so that a NaN also counts as a reason to stop.
        if (!(rr > target) || report.iterations >= maxIterations) {
            if (pending == 0.0) {
                break;
            }
            // While a step is pending, rr is only a prediction. This pass adds the step to dv and
            // the residuals and sums them afresh; the test then runs again, and sweeping resumes
            // if rr is still above the target and iterations remain.
            const auto [rzExact, rrExact] =
                m_blocks.Sum2([&](std::int32_t first, std::int32_t end) {
                    return kernels.advance(arrays, first, end, pending);
                });
            pending = 0.0;
            beta = rzExact / rz;
            rz = rzExact;
            rr = rrExact;
            continue;
        }
        // Each node applies the pending step before forming its new direction. The two passes
        // cannot be merged: the forward sweep reads t of nodes in other blocks, which must all be
        // finished.
        m_blocks.ForEach([&](std::int32_t first, std::int32_t end) {
            kernels.backward(arrays, first, end, pending, beta, firstDirection);
        });
        firstDirection = false;
        pending = 0.0;
        m_blocks.ForEach([&](std::int32_t first, std::int32_t end) {
            m_sums[static_cast<std::size_t>(first / kSweepNodes)] =
                kernels.forward(arrays, first, end);
        });
        sweep::Sums sums{};
        for (const sweep::Sums& part : m_sums) {
            for (std::size_t k = 0; k < sums.size(); ++k) {
                sums[k] += part[k];
            }
        }
        const double pq = sums[0];
        if (!(pq > 0.0)) {
            break; // not positive definite along p, or NaN
        }
        const double alpha = rz / pq;
        const double rzNext = (rz - 2.0 * alpha * sums[1]) + alpha * alpha * sums[2];
        // This expands |r - alpha A t|^2: with rr = 4, alpha = 0.5, r.At = 3 and At.At = 2 it
        // gives 4 - 3 + 0.5 = 1.5. The line above does the same for r^, weighted by D.
        rr = (rr - 2.0 * alpha * sums[3]) + alpha * alpha * sums[4];
        ++report.iterations;
        pending = alpha;
        beta = rzNext / rz;
        rz = rzNext;
    }
    report.residual = bb > 0.0 ? std::sqrt(rr / bb) : 0.0;
    report.converged = !(rr > target);

    // v' = v + dv, x' = x + h v'; a node that cannot accelerate keeps its
    // velocity and moves with it.
    const float hf = r.timeIncrement;
    m_blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            if (step::Held(a.fixed[n])) {
                continue;
            }
            NodeMotion& m = a.motion[n];
            const double* dv = m_x[static_cast<std::size_t>(n)].v;
            for (std::size_t c = 0; c < 3; ++c) {
                // Both ways out of the loop leave pending at 0, so dv is complete here. The sum is
                // formed in double and rounded to float once, and the position uses the rounded
                // velocity.
                m.velocity[c] = static_cast<float>(m.velocity[c] + dv[c]);
                m.position[c] += m.velocity[c] * hf;
            }
        }
    });
    return true;
}

} // namespace integrate
