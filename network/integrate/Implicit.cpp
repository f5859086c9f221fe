/*
 * Solves one linearised backward Euler step for the change of velocity and writes the new
 * velocities and positions. Step first offers a body without elastic elements to the sweep solver;
 * otherwise it maps spring ends to list entries, stores each spring's block at both ends, builds
 * the right-hand side and the diagonal, and runs preconditioned conjugate gradients. Multiply
 * forms the springs' and masses' part of each product and AddElastic adds the elements' part on
 * top. HoldOnFloor comes after the update and leaves flags that the next step reads, so the solver
 * object carries state between steps.
 */
#include "Implicit.h"

#include "NodeForces.h"
#include "network/fem/ElasticElements.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace integrate {

namespace {
double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
} // namespace

// out = A p on nodes [first, end): A = M + h drag I + sum over springs of
// (h D + h^2 K) (p_n - p_other), with the spring blocks as stored (float). Rows and columns of
// nodes that do not move are zero, which is what the filter asks. Rows x and
// y are formed side by side in SSE2 lanes, with the operations in the order
// of a row written out, (j_x d_x + j_y d_y) + j_z d_z.
void ImplicitSolver::Multiply(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                              const std::vector<D3>& p, std::vector<D3>& out) const {
    // Works from the node's own entry list and writes only out[n], so blocks can run on several
    // threads without sharing a row. Each spring adds its block times (p_n - p_other), which needs
    // no assembled matrix.
    const auto& t = *a.topology;
    const auto pair = [](const float* f) { // two floats as two doubles
        // Reads exactly the 8 bytes of two floats, so pair(j + 3) stays within the six floats of a
        // block, where a full 16-byte load would run past its end.
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(f))));
    };
    for (std::int32_t n = first; n < end; ++n) {
        D3& y = out[static_cast<std::size_t>(n)];
        if (!Moves(a, n)) {
            y = {0.0, 0.0, 0.0};
            continue;
        }
        const D3& pn = p[static_cast<std::size_t>(n)];
        const double self = static_cast<double>(a.mass[n]) + m_h * m_drag;
        const __m128d pn01 = _mm_loadu_pd(pn.data());
        __m128d y01 = _mm_mul_pd(_mm_set1_pd(self), pn01);
        double y2 = self * pn[2];
        for (std::int32_t i = t.entryStart[static_cast<std::size_t>(n)];
             i < t.entryStart[static_cast<std::size_t>(n) + 1]; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            const D3& po = p[static_cast<std::size_t>(m_entryOther[ui])];
            const float* j = m_entryBlock[ui].j;
            const __m128d d01 = _mm_sub_pd(pn01, _mm_loadu_pd(po.data()));
            const double d2 = pn[2] - po[2];
            // With xx = 2, xy = 1, yy = 3 and d = (1, 2, 0), byX is (2, 1) and byY is (2, 6), so
            // the x and y rows gain 4 and 7.
            const __m128d byX = _mm_mul_pd(pair(j), _mm_unpacklo_pd(d01, d01));     // xx, xy
            const __m128d byY = _mm_mul_pd(pair(j + 1), _mm_unpackhi_pd(d01, d01)); // xy, yy
            const __m128d zRow = pair(j + 3);                                       // xz, yz
            y01 = _mm_add_pd(y01,
                             _mm_add_pd(_mm_add_pd(byX, byY), _mm_mul_pd(zRow, _mm_set1_pd(d2))));
            const __m128d zTimesD = _mm_mul_pd(zRow, d01);
            const double z = _mm_cvtsd_f64(_mm_add_sd(zTimesD, _mm_unpackhi_pd(zTimesD, zTimesD)));
            y2 += z + static_cast<double>(j[5]) * d2;
        }
        y = {_mm_cvtsd_f64(y01), _mm_cvtsd_f64(_mm_unpackhi_pd(y01, y01)), y2};
    }
}

// Adds to what Multiply left in `out`, so it has to run after it, and ElementProducts must already
// have been called for the same p. Nodes that do not move are skipped and keep the zero row
// Multiply gave them.
void ImplicitSolver::AddElastic(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                                const std::vector<D3>& p, std::vector<D3>& out) const {
    for (std::int32_t n = first; n < end; ++n) {
        if (!Moves(a, n) || !m_elastic->HasNode(n)) {
            continue;
        }
        const auto un = static_cast<std::size_t>(n);
        const double damping = m_h * m_elastic->MassDamping(n) * static_cast<double>(a.mass[n]);
        D3& y = out[un];
        for (std::size_t c = 0; c < 3; ++c) {
            y[c] += damping * p[un][c];
        }
        m_elastic->AddProduct(n, y);
    }
}

// After the solve: a held node still moving down (it lay on the floor) stays
// on it, and the floor's reactions decide which nodes the next step frees.
void ImplicitSolver::HoldOnFloor(Blocks& blocks, const step::StepArrays& a, const StepRequest& r,
                                 double pending) {
    const std::int32_t count = a.topology->nodeCount;
    // Cleared before the early return, so a release lasts for one step only: a node freed in this
    // step was not held, and can be caught again in the next.
    std::fill(m_release.begin(), m_release.end(), 0);
    if (!r.floorHeight ||
        std::none_of(m_onFloor.begin(), m_onFloor.end(), [](char held) { return held != 0; })) {
        return;
    }
    const float floor = *r.floorHeight;
    for (std::int32_t n = 0; n < count; ++n) {
        const auto un = static_cast<std::size_t>(n);
        for (std::size_t c = 0; c < 3; ++c) {
            // m_z is free once the iteration has ended and is reused for the whole dv, including
            // the last step along p that m_x has not received yet.
            m_z[un][c] = m_x[un][c] + pending * m_p[un][c];
        }
        NodeMotion& m = a.motion[n];
        if (m_onFloor[un] != 0 && m.velocity[1] < 0.0f) {
            m.velocity[1] = 0.0f;
            m.position[1] = floor;
        }
    }
    // dv_y is 0 at a held node: its row of A dv is the elements' coupling alone.
    m_elastic->ElementProducts(blocks.Pool(), m_z.data(), m_h * m_h, m_h);
    for (std::int32_t n = 0; n < count; ++n) {
        const auto un = static_cast<std::size_t>(n);
        if (m_onFloor[un] != 0) {
            D3 row{0.0, 0.0, 0.0};
            m_elastic->AddProduct(n, row);
            // The sign tells whether the floor pushed or pulled. With a row of 2 and b_y = -5 the
            // reaction is 7, a push, and the node stays eligible for holding; with b_y = 3 it is
            // -1, a pull, and the node is released.
            m_release[un] = row[1] - m_floorB[un] < 0.0 ? 1 : 0;
        }
    }
}

StepReport ImplicitSolver::Step(Blocks& blocks, const step::StepArrays& a, const StepRequest& r,
                                fem::ElasticElements* elastic) {
    if (!elastic) {
        StepReport report;
        if (m_sweeps.Step(blocks.Pool(), a, r, kTolerance, kMaxIterations, report)) {
            return report;
        }
    }
    // Also reached without elements when the sweep solver returns false. The pointer is then null,
    // which turns off every element and floor branch below and selects the lower iteration cap.
    m_elastic = elastic;
    const auto& t = *a.topology;
    const std::int32_t count = t.nodeCount;
    const auto size = static_cast<std::size_t>(count) + 1;
    m_h = r.timeIncrement;
    m_drag = r.drag;
    const double h = m_h;
    // The zeros matter beyond the start x = 0: nodes skipped while b is built keep zero in b, the
    // inverse diagonal, r, z and p, so their dv stays 0. The extra last element is never written
    // again and serves as a motionless end.
    for (auto* v : {&m_b, &m_x, &m_r, &m_z, &m_p, &m_q, &m_inverseDiagonal}) {
        v->assign(size, D3{0.0, 0.0, 0.0});
    }
    // An end past the mesh's nodes has no entry list, so its side keeps -1 and is passed over when
    // the blocks are stored.
    m_slotEntries.assign(static_cast<std::size_t>(t.slotLimit), {-1, -1});
    m_entryOther.resize(t.entries.size());
    m_entryBlock.resize(t.entries.size());
    m_entryStiffness.resize(t.entries.size());
    // Each entry and each end of a spring has one writer.
    blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            const auto un = static_cast<std::size_t>(n);
            for (std::int32_t i = t.entryStart[un]; i < t.entryStart[un + 1]; ++i) {
                const std::uint32_t entry = t.entries[static_cast<std::size_t>(i)];
                const std::int32_t slot = step::Topology::SlotOf(entry);
                const std::int32_t other = t.OtherEnd(n, slot);
                // Every end past the nodes is folded onto the one extra element: with 100 nodes,
                // an other end of 130 becomes 100, where p is always 0.
                m_entryOther[static_cast<std::size_t>(i)] = std::min(other, count);
                const int side = step::Topology::IsSecondEnd(entry) ? 1 : 0;
                m_slotEntries[static_cast<std::size_t>(slot)][side] = i;
            }
        }
    });

    EvaluateAllSprings(blocks, a);
    const auto& springs = t.springs;
    blocks.ForRuns(
        static_cast<std::int32_t>(springs.size()), [&](std::int32_t first, std::int32_t end) {
            for (std::int32_t i = first; i < end; ++i) {
                const std::int32_t slot = springs[static_cast<std::size_t>(i)].Slot();
                const auto ends = springs[static_cast<std::size_t>(i)].Ends();
                const SpringJacobian j =
                    SpringJacobian::Of(a.motion[ends[0]], a.motion[ends[1]], a.Parameters(slot));
                Block block;
                Block stiffness;
                for (int c = 0; c < 6; ++c) {
                    stiffness.j[c] = static_cast<float>(j.k[c]);
                    // Damping enters the three diagonal terms only. For c = 1 (yy) the value h^2 k
                    // + h d goes to j[2]; for c = 3 (xy) just h^2 k goes to j[1].
                    block.j[kBlockOrder[c]] =
                        static_cast<float>(h * h * j.k[c] + (c < 3 ? h * j.d[c] : 0.0));
                }
                // The block is symmetric and is multiplied by the difference seen from each end,
                // so both entries can hold the same copy without a change of sign.
                for (const std::int32_t e : m_slotEntries[static_cast<std::size_t>(slot)]) {
                    if (e >= 0) {
                        m_entryBlock[static_cast<std::size_t>(e)] = block;
                        m_entryStiffness[static_cast<std::size_t>(e)] = stiffness;
                    }
                }
            }
        });

    // The elements' h K v, for b, with m_q holding v (0 at fixed nodes).
    if (m_elastic) {
        for (std::int32_t n = 0; n < count; ++n) {
            const float* v = a.motion[n].velocity;
            m_q[static_cast<std::size_t>(n)] =
                a.fixed[n] ? D3{0.0, 0.0, 0.0} : D3{v[0], v[1], v[2]};
        }
        // The zero factor leaves out the stiffness damping, so the products are h K v alone. m_q
        // is only borrowed here: Multiply overwrites its node rows before the solve reads them.
        m_elastic->ElementProducts(blocks.Pool(), m_q.data(), h, 0.0);
        m_onFloor.assign(static_cast<std::size_t>(count), 0);
        m_floorB.assign(static_cast<std::size_t>(count), 0.0);
        // Carries the last step's verdicts into the floor test below, so it is reset only when the
        // node count has changed and the flags no longer fit the nodes.
        if (m_release.size() != static_cast<std::size_t>(count)) {
            m_release.assign(static_cast<std::size_t>(count), 0);
        }
    }
    // b = h (f - h K v), with the velocity of a fixed node taken as 0 (it
    // does not move); the diagonal of A for the preconditioner.
    const double bb = blocks.Sum([&](std::int32_t first, std::int32_t end) {
        double sum = 0.0;
        for (std::int32_t n = first; n < end; ++n) {
            const auto un = static_cast<std::size_t>(n);
            if (HoldFixed(a, n)) {
                continue;
            }
            const Vec3 f = NodeForce(a, n, r);
            // Comes before the Moves test, so a node that is not held fixed but cannot accelerate
            // still has its force recorded.
            RecordForce(a, n, f);
            if (!Moves(a, n)) {
                continue;
            }
            const float* vn = a.motion[n].velocity;
            D3 b{f.x, f.y, f.z};
            const double self = static_cast<double>(a.mass[n]) + h * m_drag;
            D3 diagonal{self, self, self};
            for (std::int32_t i = t.entryStart[un]; i < t.entryStart[un + 1]; ++i) {
                const auto ui = static_cast<std::size_t>(i);
                const std::int32_t o = m_entryOther[ui];
                // The index is compared with count first, so neither the fixed flag nor the
                // velocity is read for an end past the nodes.
                const bool still = o == count || a.fixed[o];
                const float* vo = a.motion[o].velocity;
                const double d0 = vn[0] - (still ? 0.0 : vo[0]);
                const double d1 = vn[1] - (still ? 0.0 : vo[1]);
                const double d2 = vn[2] - (still ? 0.0 : vo[2]);
                const float* k = m_entryStiffness[ui].j;
                // m_entryStiffness keeps the order xx, yy, zz, xy, xz, yz, so the x row is k[0],
                // k[3], k[4]; the indices differ from those used on m_entryBlock in Multiply.
                b[0] -= h * (k[0] * d0 + k[3] * d1 + k[4] * d2);
                b[1] -= h * (k[3] * d0 + k[1] * d1 + k[5] * d2);
                b[2] -= h * (k[4] * d0 + k[5] * d1 + k[2] * d2);
                const float* block = m_entryBlock[ui].j;
                for (int c = 0; c < 3; ++c) {
                    diagonal[c] += block[kBlockOrder[c]];
                }
            }
            if (m_elastic && m_elastic->HasNode(n)) {
                D3 hkv{0.0, 0.0, 0.0};
                // Picks up the h K v products formed before this loop; the next ElementProducts
                // call, inside the iteration, is for p instead.
                m_elastic->AddProduct(n, hkv);
                const fem::Vector3 k = m_elastic->Diagonal(n, h * h, h);
                const double damping =
                    h * m_elastic->MassDamping(n) * static_cast<double>(a.mass[n]);
                for (std::size_t c = 0; c < 3; ++c) {
                    b[c] -= hkv[c];
                    diagonal[c] += k[c] + damping;
                }
                if (r.floorHeight && a.motion[n].position[1] <= *r.floorHeight &&
                    a.motion[n].velocity[1] <= 0.0f && m_release[un] == 0) {
                    m_onFloor[un] = 1;
                    // b is scaled by h only further down, so the factor is applied here to keep
                    // the value comparable with the row of A dv in HoldOnFloor. It has to be saved
                    // before b_y is cleared.
                    m_floorB[un] = b[1] * h;
                    b[1] = 0.0;
                    diagonal[1] = 0.0; // r_y and q_y stay 0, and so does dv_y
                }
            }
            for (int c = 0; c < 3; ++c) {
                b[c] *= h;
                // A diagonal that is zero or negative, such as the y term of a held node, falls
                // back to 1, which avoids a division by zero and keeps the preconditioner
                // positive.
                m_inverseDiagonal[un][c] = diagonal[c] > 0.0 ? 1.0 / diagonal[c] : 1.0;
            }
            m_b[un] = b;
            sum += Dot(b, b);
        }
        return sum;
    });

    StepReport report;
    // r = b - A 0 = b; z = P^-1 r; p = z.
    const double rz0 = blocks.Sum([&](std::int32_t first, std::int32_t end) {
        double sum = 0.0;
        for (std::int32_t n = first; n < end; ++n) {
            const auto un = static_cast<std::size_t>(n);
            m_r[un] = m_b[un];
            for (int c = 0; c < 3; ++c) {
                m_z[un][c] = m_inverseDiagonal[un][c] * m_r[un][c];
            }
            m_p[un] = m_z[un];
            sum += Dot(m_r[un], m_z[un]);
        }
        return sum;
    });
    double rz = rz0;
    // Squared norms are compared to spare a root per iteration, hence the squared tolerance. With
    // b = 0 both sides are 0, the loop is not entered and dv stays 0.
    const double target = kTolerance * kTolerance * bb;
    double rr = bb;
    // The step along p that the next pass over p adds to x (the two share
    // their pass over memory), or the last one, added with the result.
    double pending = 0.0;
    const int cap = m_elastic ? kMaxElasticIterations : kMaxIterations;
    while (rr > target && report.iterations < cap) {
        if (m_elastic) {
            // Runs on the pool by itself and has to finish before the sum below, whose blocks read
            // the element products node by node.
            m_elastic->ElementProducts(blocks.Pool(), m_p.data(), h * h, h);
        }
        const double pq = blocks.Sum([&](std::int32_t first, std::int32_t end) {
            Multiply(a, first, end, m_p, m_q);
            if (m_elastic) {
                AddElastic(a, first, end, m_p, m_q);
                for (std::int32_t n = first; n < end; ++n) {
                    if (m_onFloor[static_cast<std::size_t>(n)] != 0) {
                        // Springs and elements both couple into this row, so it is cleared after
                        // both have been added. Then r_y, z_y and p_y of a held node stay 0
                        // through every iteration.
                        m_q[static_cast<std::size_t>(n)][1] = 0.0;
                    }
                }
            }
            double sum = 0.0;
            for (std::int32_t n = first; n < end; ++n) {
                sum += Dot(m_p[static_cast<std::size_t>(n)], m_q[static_cast<std::size_t>(n)]);
            }
            return sum;
        });
        // Leaving here loses nothing: pending is 0, so m_x already holds every completed step, and
        // this direction is not counted as an iteration.
        if (!(pq > 0.0)) {
            break; // not positive definite along p (a negative constant or mass), or NaN
        }
        const double alpha = rz / pq;
        const auto [rrNext, rzNext] = blocks.Sum2([&](std::int32_t first, std::int32_t end) {
            double sumRr = 0.0;
            double sumRz = 0.0;
            for (std::int32_t n = first; n < end; ++n) {
                const auto un = static_cast<std::size_t>(n);
                for (int c = 0; c < 3; ++c) {
                    m_r[un][c] -= alpha * m_q[un][c];
                    m_z[un][c] = m_inverseDiagonal[un][c] * m_r[un][c];
                }
                sumRr += Dot(m_r[un], m_r[un]);
                sumRz += Dot(m_r[un], m_z[un]);
            }
            return std::pair{sumRr, sumRz};
        });
        ++report.iterations;
        // If the solve converges now, the loop ends before m_x gets this step and m_p still holds
        // its direction. Converging in the third iteration, for example, leaves two steps in m_x
        // and the third as pending * m_p.
        pending = alpha;
        rr = rrNext;
        // Needs the old rz, so it is formed before rz is replaced.
        const double beta = rzNext / rz;
        rz = rzNext;
        if (!(rr > target)) {
            break;
        }
        blocks.ForEach([&](std::int32_t first, std::int32_t end) {
            for (std::int32_t n = first; n < end; ++n) {
                const auto un = static_cast<std::size_t>(n);
                for (int c = 0; c < 3; ++c) {
                    // x must take its step before the next line overwrites the direction p it
                    // moves along.
                    m_x[un][c] += alpha * m_p[un][c];
                    m_p[un][c] = m_z[un][c] + beta * m_p[un][c];
                }
            }
        });
        pending = 0.0;
    }
    report.residual = bb > 0.0 ? std::sqrt(rr / bb) : 0.0;
    report.converged = !(rr > target);

    // v' = v + dv, x' = x + h v'; a node that cannot accelerate keeps its
    // velocity and moves with it.
    const float hf = r.timeIncrement;
    blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            if (step::Held(a.fixed[n])) {
                continue;
            }
            NodeMotion& m = a.motion[n];
            const auto un = static_cast<std::size_t>(n);
            for (int c = 0; c < 3; ++c) {
                const double dv = m_x[un][c] + pending * m_p[un][c];
                // The velocity is updated first because the position moves with the new one: v =
                // 1, dv = -0.5 and h = 0.1 give v' = 0.5 and a move of 0.05.
                m.velocity[c] = static_cast<float>(m.velocity[c] + dv);
                m.position[c] += m.velocity[c] * hf;
            }
        }
    });
    if (m_elastic) {
        // Runs after the update because it tests and corrects the new velocities, and needs m_x,
        // m_p and pending as the solve left them.
        HoldOnFloor(blocks, a, r, pending);
    }
    return report;
}

} // namespace integrate
