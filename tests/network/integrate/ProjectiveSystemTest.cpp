// The projective step's global system: its matrix-free solve against a dense
// solve of the same matrix, and its test of positive definiteness.
#include "network/integrate/ProjectiveSystem.h"

#include <Eigen/Dense>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {
using integrate::ProjectiveBody;
using integrate::ProjectiveSystem;
using D3 = ProjectiveSystem::D3;

// An n^3 lattice with axis springs and one space diagonal per cell, plus one
// spring from the last node to a node past the mesh's nodes. `single`, where
// not 0, is the weight of the spring from node n^2 + n + 1 along x: a
// negative one makes the system not diagonally dominant.
ProjectiveBody LatticeBody(int n, double inertia, double weight, double single = 0.0) {
    const int count = n * n * n;
    const auto index = [n](int i, int j, int k) { return i + n * (j + n * k); };
    std::vector<std::vector<std::int32_t>> lists(static_cast<std::size_t>(count) + 1);
    const auto join = [&](int a, int b) {
        lists[static_cast<std::size_t>(a)].push_back(b);
        lists[static_cast<std::size_t>(b)].push_back(a);
    };
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const int a = index(i, j, k);
                if (i + 1 < n) {
                    join(a, index(i + 1, j, k));
                }
                if (j + 1 < n) {
                    join(a, index(i, j + 1, k));
                }
                if (k + 1 < n) {
                    join(a, index(i, j, k + 1));
                }
                if (i + 1 < n && j + 1 < n && k + 1 < n) {
                    join(a, index(i + 1, j + 1, k + 1));
                }
            }
        }
    }
    lists[static_cast<std::size_t>(count) - 1].push_back(count);
    ProjectiveBody body;
    body.moves.assign(static_cast<std::size_t>(count) + 1, 1);
    body.moves.back() = 0;
    body.inertia.assign(static_cast<std::size_t>(count) + 1, inertia);
    const int chosen = n * n + n + 1;
    for (int a = 0; a < count; ++a) {
        body.entryStart.push_back(static_cast<std::int32_t>(body.other.size()));
        for (const std::int32_t b : lists[static_cast<std::size_t>(a)]) {
            const bool isChosen = std::min(a, b) == chosen && std::max(a, b) == chosen + 1;
            body.other.push_back(b);
            body.weight.push_back(isChosen && single != 0.0 ? single
                                                            : weight * (1.0 + 0.1 * ((a + b) % 3)));
            body.dampingWeight.push_back(0.0);
        }
    }
    body.entryStart.push_back(static_cast<std::int32_t>(body.other.size()));
    return body;
}

// A over the moving nodes, assembled densely from the body.
Eigen::MatrixXd DenseMatrix(const ProjectiveBody& body, const std::vector<int>& row) {
    const int rows = *std::max_element(row.begin(), row.end()) + 1;
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(rows, rows);
    for (std::size_t n = 0; n + 1 < body.entryStart.size(); ++n) {
        if (row[n] < 0) {
            continue;
        }
        a(row[n], row[n]) += body.inertia[n];
        for (auto i = static_cast<std::size_t>(body.entryStart[n]);
             i < static_cast<std::size_t>(body.entryStart[n + 1]); ++i) {
            a(row[n], row[n]) += body.weight[i];
            const int o = row[static_cast<std::size_t>(body.other[i])];
            if (o >= 0) {
                a(row[n], o) -= body.weight[i];
            }
        }
    }
    return a;
}

struct SolveCase {
    const char* name;
    double inertia;
    double weight;
    double single; // LatticeBody's
    int threads;
};

class ProjectiveSolve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(ProjectiveSolve, AgreesWithADenseSolveAndLeavesTheKnownNodes) {
    const SolveCase& c = GetParam();
    ProjectiveBody body = LatticeBody(7, c.inertia, c.weight, c.single);
    body.moves[0] = 0;  // fixed
    body.moves[40] = 0; // a mass that cannot accelerate
    const auto size = body.moves.size();
    std::vector<int> row(size, -1);
    int rows = 0;
    for (std::size_t n = 0; n < size; ++n) {
        if (body.moves[n] != 0) {
            row[n] = rows++;
        }
    }
    const Eigen::MatrixXd a = DenseMatrix(body, row);

    ProjectiveSystem system;
    ASSERT_TRUE(system.Prepare(body));
    step::ThreadPool pool(c.threads);
    integrate::Blocks blocks;
    blocks.Prepare(static_cast<std::int32_t>(size) - 1, pool);
    std::vector<D3> b(size), x(size);
    Eigen::MatrixXd dense(rows, 3);
    for (std::size_t n = 0; n < size; ++n) {
        for (int k = 0; k < 3; ++k) {
            b[n][static_cast<std::size_t>(k)] = std::sin(0.7 * static_cast<double>(n) + k);
            x[n][static_cast<std::size_t>(k)] = 0.5 * k - 0.01 * static_cast<double>(n);
            if (row[n] >= 0) {
                dense(row[n], k) = b[n][static_cast<std::size_t>(k)];
            }
        }
    }
    const std::vector<D3> start = x;
    const Eigen::MatrixXd exact = a.llt().solve(dense);
    // Each solve reduces the residual it starts with ten-thousandfold: three
    // in a row, as rounds from a kept iterate, reach the roundoff floor.
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(system.Solve(blocks, b, x).converged);
    }
    double error = 0.0;
    for (std::size_t n = 0; n < size; ++n) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (row[n] >= 0) {
                error = std::max(error, std::abs(x[n][k] - exact(row[n], static_cast<int>(k))));
            } else {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(x[n][k]),
                          std::bit_cast<std::uint64_t>(start[n][k]))
                    << "node " << n;
            }
        }
    }
    EXPECT_LT(error, 1e-8 * exact.cwiseAbs().maxCoeff());
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectiveSolve,
                         ::testing::Values(SolveCase{"Soft", 0.2, 0.055, 0.0, 1},
                                           SolveCase{"Stiff", 0.2, 1.9, 0.0, 3},
                                           SolveCase{"NotDiagonallyDominant", 0.1, 1.0, -0.3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A system that is not positive definite is refused, whether the diagonal
// shows it or only a factor does; one that is, though not diagonally
// dominant, is taken.
TEST(ProjectiveSystemTest, PrepareTakesExactlyThePositiveDefiniteSystems) {
    struct Case {
        double inertia;
        double weight;
        double single;
        bool positive;
    };
    for (const Case c :
         {Case{0.2, 0.1, 0.0, true}, Case{0.1, 1.0, -0.3, true}, Case{0.1, 1.0, -5.0, false},
          Case{-0.2, 0.1, 0.0, false}, Case{0.2, 0.1, std::nan(""), false}}) {
        ProjectiveSystem system;
        EXPECT_EQ(system.Prepare(LatticeBody(4, c.inertia, c.weight, c.single)), c.positive)
            << c.inertia << " " << c.weight << " " << c.single;
    }
}

} // namespace
