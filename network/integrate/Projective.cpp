#include "Projective.h"

#include "NodeForces.h"

#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>
#include <array>
#include <bit>
#include <cmath>

namespace integrate {

struct ProjectiveSolver::Factor {
    Eigen::SimplicialLLT<Eigen::SparseMatrix<double>> llt;
    Eigen::MatrixXd rhs;      // rows x 3
    Eigen::MatrixXd solution; // rows x 3
    std::vector<std::array<double, 3>> start, iterate, base;
    std::vector<std::array<double, 6>> spring; // by record: k d + f_damp on the first end
};

ProjectiveSolver::ProjectiveSolver() : m_factor(std::make_unique<Factor>()) {}
ProjectiveSolver::~ProjectiveSolver() = default;

namespace {
// The values the factor depends on, as bits: h, drag, every node's mass and
// whether it moves, and every spring's record, ends and constants.
std::vector<float> KeyOf(const step::StepArrays& a, const StepRequest& r) {
    const auto& t = *a.topology;
    std::vector<float> key;
    key.reserve(3 + 2 * static_cast<std::size_t>(t.nodeCount) + 5 * t.springs.size());
    key.push_back(r.timeIncrement);
    key.push_back(r.drag);
    key.push_back(std::bit_cast<float>(t.nodeCount));
    for (std::int32_t n = 0; n < t.nodeCount; ++n) {
        key.push_back(a.mass[n]);
        key.push_back(Moves(a, n) ? 1.0f : 0.0f);
    }
    for (const step::PassSpring& spring : t.springs) {
        const std::int32_t slot = spring.Slot();
        const auto ends = spring.Ends();
        const SpringParameters& s = a.Parameters(slot);
        key.push_back(std::bit_cast<float>(slot));
        key.push_back(std::bit_cast<float>(ends[0]));
        key.push_back(std::bit_cast<float>(ends[1]));
        key.push_back(s.springConstant);
        key.push_back(s.damping);
    }
    return key;
}

bool SameBits(const std::vector<float>& x, const std::vector<float>& y) {
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::bit_cast<std::uint32_t>(x[i]) != std::bit_cast<std::uint32_t>(y[i])) {
            return false;
        }
    }
    return true;
}
} // namespace

bool ProjectiveSolver::Refactor(const step::StepArrays& a, const StepRequest& r) {
    const auto& t = *a.topology;
    const double h = r.timeIncrement;
    m_unknown.assign(static_cast<std::size_t>(t.nodeCount), -1);
    m_rows = 0;
    for (std::int32_t n = 0; n < t.nodeCount; ++n) {
        if (Moves(a, n)) {
            m_unknown[static_cast<std::size_t>(n)] = m_rows++;
        }
    }
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(static_cast<std::size_t>(m_rows) + 4 * t.springs.size());
    for (std::int32_t n = 0; n < t.nodeCount; ++n) {
        const std::int32_t row = m_unknown[static_cast<std::size_t>(n)];
        if (row >= 0) {
            entries.emplace_back(row, row, static_cast<double>(a.mass[n]) + h * r.drag);
        }
    }
    for (const step::PassSpring& spring : t.springs) {
        const auto ends = spring.Ends();
        const SpringParameters& s = a.Parameters(spring.Slot());
        const double w = h * h * s.springConstant + h * s.damping;
        const std::int32_t i = m_unknown[static_cast<std::size_t>(ends[0])];
        const std::int32_t j = m_unknown[static_cast<std::size_t>(ends[1])];
        if (i >= 0) {
            entries.emplace_back(i, i, w);
        }
        if (j >= 0) {
            entries.emplace_back(j, j, w);
        }
        if (i >= 0 && j >= 0 && i != j) {
            entries.emplace_back(i, j, -w);
            entries.emplace_back(j, i, -w);
        }
    }
    Eigen::SparseMatrix<double> matrix(m_rows, m_rows);
    matrix.setFromTriplets(entries.begin(), entries.end());
    ++m_factorisations;
    if (m_rows > 0) {
        m_factor->llt.compute(matrix);
        return m_factor->llt.info() == Eigen::Success;
    }
    return true;
}

StepReport ProjectiveSolver::Step(Blocks& blocks, const step::StepArrays& a, const StepRequest& r) {
    const auto& t = *a.topology;
    const auto size = static_cast<std::size_t>(t.nodeCount);
    std::vector<float> key = KeyOf(a, r);
    if (!SameBits(key, m_key)) {
        m_factorised = Refactor(a, r);
        m_key = std::move(key);
    }
    StepReport report;
    report.factorised = m_factorised;
    if (!m_factorised) {
        return report; // the body stays as it is
    }
    Factor& f = *m_factor;
    const double h = r.timeIncrement;
    f.start.resize(size);
    f.iterate.resize(size);
    f.base.resize(size);
    f.spring.resize(static_cast<std::size_t>(t.slotLimit));
    f.rhs.resize(m_rows, 3);

    // The force at the start (what the step leaves in the nodes), the start
    // and the inertial prediction y = x_n + h v_n, the first iterate; the
    // fixed parts of the right side: M y + h^2 f_ext + h drag x_n.
    EvaluateAllSprings(blocks, a);
    blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            const auto un = static_cast<std::size_t>(n);
            const NodeMotion& m = a.motion[n];
            for (int c = 0; c < 3; ++c) {
                f.start[un][c] = m.position[c];
            }
            if (a.fixed[n]) {
                a.saved[n] = m;
                f.iterate[un] = f.start[un];
                continue;
            }
            RecordForce(a, n, NodeForce(a, n, r));
            const double mass = a.mass[n];
            const float* e = a.externalForce[n].v;
            const double external[3] = {e[0], e[1] - mass * r.gravity, e[2]};
            for (int c = 0; c < 3; ++c) {
                const double y = f.start[un][c] + h * m.velocity[c];
                f.iterate[un][c] = y;
                f.base[un][c] = mass * y + h * h * external[c] + h * r.drag * f.start[un][c];
            }
        }
    });

    const auto& springs = t.springs;
    for (int round = 0; round < r.projectiveIterations; ++round) {
        // Local: every spring's ideal difference and its damping at the iterate.
        blocks.ForRuns(
            static_cast<std::int32_t>(springs.size()), [&](std::int32_t first, std::int32_t end) {
                for (std::int32_t i = first; i < end; ++i) {
                    const std::int32_t slot = springs[static_cast<std::size_t>(i)].Slot();
                    const auto ends = springs[static_cast<std::size_t>(i)].Ends();
                    const SpringParameters& s = a.Parameters(slot);
                    const auto velocity = [&](std::int32_t n, int c) {
                        const auto un = static_cast<std::size_t>(n);
                        return m_unknown[un] >= 0 ? (f.iterate[un][c] - f.start[un][c]) / h
                                                  : static_cast<double>(a.motion[n].velocity[c]);
                    };
                    const auto& x1 = f.iterate[static_cast<std::size_t>(ends[0])];
                    const auto& x2 = f.iterate[static_cast<std::size_t>(ends[1])];
                    const double d[3] = {x1[0] - x2[0], x1[1] - x2[1], x1[2] - x2[2]};
                    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                    auto& out = f.spring[static_cast<std::size_t>(slot)];
                    for (int c = 0; c < 3; ++c) {
                        const double u = length > 0.0 ? d[c] / length : 0.0;
                        const double w = velocity(ends[0], c) - velocity(ends[1], c);
                        out[static_cast<std::size_t>(c)] = s.springConstant * s.restLength * u;
                        out[static_cast<std::size_t>(c) + 3] = -s.damping * w * u * u;
                    }
                }
            });
        // Global: the right side per unknown, gathered over its springs.
        blocks.ForEach([&](std::int32_t first, std::int32_t end) {
            for (std::int32_t n = first; n < end; ++n) {
                const auto un = static_cast<std::size_t>(n);
                const std::int32_t row = m_unknown[un];
                if (row < 0) {
                    continue;
                }
                std::array<double, 3> sum = f.base[un];
                for (std::int32_t i = t.entryStart[un]; i < t.entryStart[un + 1]; ++i) {
                    const std::uint32_t entry = t.entries[static_cast<std::size_t>(i)];
                    const std::int32_t slot = step::Topology::SlotOf(entry);
                    const double sign = step::Topology::SignOf(entry);
                    const SpringParameters& s = a.Parameters(slot);
                    const auto& ps = f.spring[static_cast<std::size_t>(slot)];
                    const std::int32_t o = t.OtherEnd(n, slot);
                    const auto uo = static_cast<std::size_t>(o);
                    const bool known = m_unknown[uo] < 0;
                    for (int c = 0; c < 3; ++c) {
                        const auto uc = static_cast<std::size_t>(c);
                        double v = h * h * sign * (ps[uc] + ps[uc + 3]) +
                                   h * s.damping * (f.iterate[un][uc] - f.iterate[uo][uc]);
                        if (known) {
                            v += (h * h * s.springConstant + h * s.damping) * f.iterate[uo][uc];
                        }
                        sum[uc] += v;
                    }
                }
                for (int c = 0; c < 3; ++c) {
                    f.rhs(row, c) = sum[static_cast<std::size_t>(c)];
                }
            }
        });
        f.solution = f.llt.solve(f.rhs);
        blocks.ForEach([&](std::int32_t first, std::int32_t end) {
            for (std::int32_t n = first; n < end; ++n) {
                const std::int32_t row = m_unknown[static_cast<std::size_t>(n)];
                if (row >= 0) {
                    for (int c = 0; c < 3; ++c) {
                        f.iterate[static_cast<std::size_t>(n)][c] = f.solution(row, c);
                    }
                }
            }
        });
        ++report.iterations;
    }

    // v = (x - x_n) / h; a node that cannot accelerate moves with its velocity.
    const float hf = r.timeIncrement;
    blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            const auto un = static_cast<std::size_t>(n);
            if (a.fixed[n]) {
                continue;
            }
            NodeMotion& m = a.motion[n];
            for (int c = 0; c < 3; ++c) {
                if (m_unknown[un] >= 0) {
                    m.velocity[c] = static_cast<float>((f.iterate[un][c] - f.start[un][c]) / h);
                    m.position[c] = static_cast<float>(f.iterate[un][c]);
                } else {
                    m.position[c] += m.velocity[c] * hf;
                }
            }
        }
    });
    return report;
}

} // namespace integrate
