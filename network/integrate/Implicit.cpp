#include "Implicit.h"

#include "NodeForces.h"

#include <algorithm>
#include <cmath>

namespace integrate {

namespace {
using D3 = std::array<double, 3>;
using Symmetric3 = std::array<double, 6>;

double Dot(const D3& a, const D3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

D3 Apply(const Symmetric3& m, const D3& v) {
    return {m[0] * v[0] + m[3] * v[1] + m[4] * v[2], m[3] * v[0] + m[1] * v[1] + m[5] * v[2],
            m[4] * v[0] + m[5] * v[1] + m[2] * v[2]};
}

// The inverse of a node's block when it is positive definite (its leading
// minors positive); otherwise the inverse of its diagonal, where positive, so
// that the preconditioner stays symmetric positive definite.
Symmetric3 InverseOf(const Symmetric3& m) {
    const double c0 = m[1] * m[2] - m[5] * m[5];
    const double c1 = m[0] * m[2] - m[4] * m[4];
    const double c2 = m[0] * m[1] - m[3] * m[3];
    const double c3 = m[4] * m[5] - m[3] * m[2];
    const double c4 = m[3] * m[5] - m[4] * m[1];
    const double c5 = m[3] * m[4] - m[0] * m[5];
    const double determinant = m[0] * c0 + m[3] * c3 + m[4] * c4;
    if (m[0] > 0.0 && c2 > 0.0 && determinant > 0.0 && std::isfinite(determinant)) {
        return {c0 / determinant, c1 / determinant, c2 / determinant,
                c3 / determinant, c4 / determinant, c5 / determinant};
    }
    Symmetric3 diagonal{};
    for (int c = 0; c < 3; ++c) {
        diagonal[static_cast<std::size_t>(c)] =
            m[static_cast<std::size_t>(c)] > 0.0 ? 1.0 / m[static_cast<std::size_t>(c)] : 1.0;
    }
    return diagonal;
}
} // namespace

// out = A p on nodes [first, end): A = M + h drag I + sum over springs of
// (h D + h^2 K) (p_n - p_other), with the spring blocks as stored (float). Rows and columns of
// nodes that do not move are zero, which is what the filter asks.
void ImplicitSolver::Multiply(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                              const std::vector<D3>& p, std::vector<D3>& out) const {
    const auto& t = *a.topology;
    for (std::int32_t n = first; n < end; ++n) {
        D3& y = out[static_cast<std::size_t>(n)];
        if (!Moves(a, n)) {
            y = {0.0, 0.0, 0.0};
            continue;
        }
        const D3& pn = p[static_cast<std::size_t>(n)];
        const double self = static_cast<double>(a.mass[n]) + m_h * m_drag;
        double y0 = self * pn[0];
        double y1 = self * pn[1];
        double y2 = self * pn[2];
        for (std::int32_t i = t.entryStart[static_cast<std::size_t>(n)];
             i < t.entryStart[static_cast<std::size_t>(n) + 1]; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            const D3& po = p[static_cast<std::size_t>(m_entryOther[ui])];
            const float* j = m_entryBlock[ui].j;
            const double d0 = pn[0] - po[0];
            const double d1 = pn[1] - po[1];
            const double d2 = pn[2] - po[2];
            y0 += j[0] * d0 + j[3] * d1 + j[4] * d2;
            y1 += j[3] * d0 + j[1] * d1 + j[5] * d2;
            y2 += j[4] * d0 + j[5] * d1 + j[2] * d2;
        }
        y = {y0, y1, y2};
    }
}

// In one pass over the nodes and their entries in list order: each entry's
// other end and block h D + h^2 K (each spring's Jacobian is formed at both of
// its ends, which give the same bits, so that every write streams), the right
// side r = b = h (f - h K v) with the velocity of a fixed node taken as 0 (it
// does not move), and the inverse of each node's own block. Every node's
// vectors start at 0. Returns |b|^2.
double ImplicitSolver::Prepare(Blocks& blocks, const step::StepArrays& a, const StepRequest& r) {
    const auto& t = *a.topology;
    const std::int32_t count = t.nodeCount;
    const double h = m_h;
    m_entryOther.resize(t.entry.size());
    m_entryBlock.resize(t.entry.size());
    return blocks.Sum([&](std::int32_t first, std::int32_t end) {
        double sum = 0.0;
        for (std::int32_t n = first; n < end; ++n) {
            const auto un = static_cast<std::size_t>(n);
            for (auto* v : {&m_x, &m_r, &m_u, &m_w, &m_p, &m_s}) {
                (*v)[un] = D3{0.0, 0.0, 0.0};
            }
            m_inverseBlock[un] = Symmetric3{};
            if (a.fixed[n]) {
                a.saved[n] = a.motion[n];
                continue;
            }
            const Vec3 f = NodeForce(a, n, r);
            RecordForce(a, n, f);
            if (!Moves(a, n)) {
                continue; // its row is not used
            }
            const float* vn = a.motion[n].velocity;
            D3 b{f.x, f.y, f.z};
            const double self = static_cast<double>(a.mass[n]) + h * m_drag;
            Symmetric3 own{self, self, self, 0.0, 0.0, 0.0};
            for (std::int32_t i = t.entryStart[un]; i < t.entryStart[un + 1]; ++i) {
                const auto ui = static_cast<std::size_t>(i);
                const std::int32_t slot = step::Topology::SlotOf(t.entry[ui]);
                const std::int32_t other = t.OtherEnd(n, slot);
                const std::int32_t o = std::min(other, count);
                m_entryOther[ui] = o;
                const SpringJacobian j =
                    SpringJacobian::Of(a.motion[n], a.motion[other], a.Spring(slot));
                Block& block = m_entryBlock[ui];
                for (std::size_t c = 0; c < 6; ++c) {
                    block.j[c] = static_cast<float>(h * h * j.k[c] + (c < 3 ? h * j.d[c] : 0.0));
                }
                const bool still = o == count || a.fixed[o];
                const float* vo = a.motion[o].velocity;
                const double d0 = vn[0] - (still ? 0.0 : vo[0]);
                const double d1 = vn[1] - (still ? 0.0 : vo[1]);
                const double d2 = vn[2] - (still ? 0.0 : vo[2]);
                const double* k = j.k;
                b[0] -= h * (k[0] * d0 + k[3] * d1 + k[4] * d2);
                b[1] -= h * (k[3] * d0 + k[1] * d1 + k[5] * d2);
                b[2] -= h * (k[4] * d0 + k[5] * d1 + k[2] * d2);
                for (std::size_t c = 0; c < 6; ++c) {
                    own[c] += block.j[c];
                }
            }
            for (double& c : b) {
                c *= h;
            }
            m_inverseBlock[un] = InverseOf(own);
            m_r[un] = b;
            m_u[un] = Apply(m_inverseBlock[un], b);
            sum += Dot(b, b);
        }
        return sum;
    });
}

StepReport ImplicitSolver::Step(Blocks& blocks, const step::StepArrays& a, const StepRequest& r) {
    const auto& t = *a.topology;
    const std::int32_t count = t.nodeCount;
    const auto size = static_cast<std::size_t>(count) + 1;
    m_h = r.timeIncrement;
    m_drag = r.drag;
    for (auto* v : {&m_x, &m_r, &m_u, &m_w, &m_p, &m_s}) {
        v->resize(size);
        v->back() = D3{0.0, 0.0, 0.0}; // the end past the nodes
    }
    m_inverseBlock.resize(size);
    EvaluateAllSprings(blocks, a);
    const double bb = Prepare(blocks, a, r);

    // Conjugate gradients with the direction's product by recurrence:
    //   p = u + beta p, s = w + beta s, x += alpha p, r -= alpha s, u = P r,
    //   w = A u, gamma = (r, u), delta = (w, u),
    //   beta = gamma / gamma_old, alpha = gamma / (delta - beta gamma / alpha_old),
    // where delta - beta gamma / alpha_old is (p, A p).
    const auto product = [&] {
        return blocks.Sum([&](std::int32_t first, std::int32_t end) {
            Multiply(a, first, end, m_u, m_w);
            double sum = 0.0;
            for (std::int32_t n = first; n < end; ++n) {
                sum += Dot(m_w[static_cast<std::size_t>(n)], m_u[static_cast<std::size_t>(n)]);
            }
            return sum;
        });
    };
    const double gamma0 = blocks.Sum([&](std::int32_t first, std::int32_t end) {
        double sum = 0.0;
        for (std::int32_t n = first; n < end; ++n) {
            sum += Dot(m_r[static_cast<std::size_t>(n)], m_u[static_cast<std::size_t>(n)]);
        }
        return sum;
    });
    StepReport report;
    const double target = kTolerance * kTolerance * bb;
    double rr = bb;
    double gamma = gamma0;
    double gammaOld = 0.0;
    double alphaOld = 0.0;
    double delta = rr > target ? product() : 0.0;
    while (rr > target && report.iterations < kMaxIterations) {
        const double beta = report.iterations == 0 ? 0.0 : gamma / gammaOld;
        const double pAp = report.iterations == 0 ? delta : delta - beta * gamma / alphaOld;
        if (!(pAp > 0.0)) {
            break; // not positive definite along p (a negative constant or mass), or NaN
        }
        const double alpha = gamma / pAp;
        const auto [rrNext, gammaNext] = blocks.Sum2([&](std::int32_t first, std::int32_t end) {
            double sumRr = 0.0;
            double sumRu = 0.0;
            for (std::int32_t n = first; n < end; ++n) {
                const auto un = static_cast<std::size_t>(n);
                D3& p = m_p[un];
                D3& s = m_s[un];
                D3& x = m_x[un];
                D3& res = m_r[un];
                for (std::size_t c = 0; c < 3; ++c) {
                    p[c] = m_u[un][c] + beta * p[c];
                    s[c] = m_w[un][c] + beta * s[c];
                    x[c] += alpha * p[c];
                    res[c] -= alpha * s[c];
                }
                m_u[un] = Apply(m_inverseBlock[un], res);
                sumRr += Dot(res, res);
                sumRu += Dot(res, m_u[un]);
            }
            return std::pair{sumRr, sumRu};
        });
        ++report.iterations;
        rr = rrNext;
        if (!(rr > target)) {
            break;
        }
        gammaOld = gamma;
        gamma = gammaNext;
        alphaOld = alpha;
        delta = product();
    }
    report.residual = bb > 0.0 ? std::sqrt(rr / bb) : 0.0;
    report.converged = !(rr > target);

    // v' = v + dv, x' = x + h v'; a node that cannot accelerate keeps its
    // velocity and moves with it.
    const float hf = r.timeIncrement;
    blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            if (a.fixed[n]) {
                continue;
            }
            NodeMotion& m = a.motion[n];
            const D3& dv = m_x[static_cast<std::size_t>(n)];
            for (std::size_t c = 0; c < 3; ++c) {
                m.velocity[c] = static_cast<float>(m.velocity[c] + dv[c]);
                m.position[c] += m.velocity[c] * hf;
            }
        }
    });
    return report;
}

} // namespace integrate
