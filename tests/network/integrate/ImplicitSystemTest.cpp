// The implicit step's velocity change solves its linearised system to the
// solver's tolerance: the residual b - A dv is formed here from the springs'
// Jacobians at the step's start, independently of the solver's sweeps, on a
// lattice of two sweep blocks with a fixed node and one that cannot accelerate.
#include "Bodies.h"
#include "network/Spring.h"
#include "network/integrate/Implicit.h"
#include "network/integrate/SpringJacobian.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {
using D3 = std::array<double, 3>;

D3 Of(const CVectorView& v) {
    return {v[0], v[1], v[2]};
}

NodeMotion StartOf(const CNode& node) {
    NodeMotion m{};
    for (int c = 0; c < 3; ++c) {
        m.position[c] = node.m_savedPosition[c];
    }
    return m;
}

bool Moves(const CNode& node) {
    return !node.m_fixed && node.m_mass != 0.0f;
}

// |b - A dv| / |b| over the nodes that move, for the last step of increment h
// and drag coefficient `drag`.
double RelativeResidual(const CMesh& mesh, double h, double drag) {
    const CNode* nodes = mesh.Nodes();
    double rr = 0.0;
    double bb = 0.0;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = nodes[n];
        if (!Moves(node)) {
            continue;
        }
        const D3 v = Of(node.m_savedVelocity);
        const D3 f = Of(node.m_totalForce);
        D3 dv;
        for (std::size_t c = 0; c < 3; ++c) {
            dv[c] = double{node.m_velocity[static_cast<int>(c)]} - v[c];
        }
        D3 b = f;
        D3 row;
        for (std::size_t c = 0; c < 3; ++c) {
            row[c] = (node.m_mass + h * drag) * dv[c];
        }
        for (const CSpring* spring : node.m_springs) {
            const CNode& other = *spring->OtherEnd(&node);
            const SpringParameters parameters{spring->m_restLength, spring->m_damping,
                                              spring->m_springConstant, 0.0f};
            const integrate::SpringJacobian j =
                integrate::SpringJacobian::Of(StartOf(node), StartOf(other), parameters);
            D3 otherDv{0.0, 0.0, 0.0};
            if (Moves(other)) {
                for (std::size_t c = 0; c < 3; ++c) {
                    otherDv[c] = double{other.m_velocity[static_cast<int>(c)]} -
                                 other.m_savedVelocity[static_cast<int>(c)];
                }
            }
            const D3 otherV = other.m_fixed ? D3{0.0, 0.0, 0.0} : Of(other.m_savedVelocity);
            D3 relativeV;
            D3 relativeDv;
            for (std::size_t c = 0; c < 3; ++c) {
                relativeV[c] = v[c] - otherV[c];
                relativeDv[c] = dv[c] - otherDv[c];
            }
            D3 kv;
            D3 kdv;
            j.ApplyK(relativeV.data(), kv.data());
            j.ApplyK(relativeDv.data(), kdv.data());
            for (std::size_t c = 0; c < 3; ++c) {
                b[c] -= h * kv[c];
                row[c] += h * h * kdv[c] + h * j.d[c] * relativeDv[c];
            }
        }
        for (std::size_t c = 0; c < 3; ++c) {
            b[c] *= h;
            const double r = b[c] - row[c];
            rr += r * r;
            bb += b[c] * b[c];
        }
    }
    return std::sqrt(rr / bb);
}
} // namespace

TEST(ImplicitSystem, TheVelocityChangeSolvesTheLinearisedSystem) {
    for (const float h : {0.1f, 1.0f}) {
        // 16 x 16 x 17 nodes: two sweep blocks, the second one partial.
        auto mesh = testbodies::Lattice(16, 16, 17);
        std::uint32_t state = 7u;
        for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
            float force[3];
            for (float& c : force) {
                state = state * 1664525u + 1013904223u;
                c = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
            }
            mesh->m_nodes[n].m_externalForce.Set(force[0], force[1], force[2]);
        }
        mesh->m_nodes[5].m_fixed = true;
        mesh->m_nodes[4100].m_fixed = true;
        mesh->m_nodes[3000].m_mass = 0.0f;
        StepRequest request = testbodies::Request(Integrator::Implicit, h);
        request.drag = 0.05f;
        mesh->Advance(request); // sets the body moving: b then holds h K v as well
        const StepReport report = mesh->Advance(request);
        ASSERT_TRUE(report.converged) << h;
        EXPECT_GT(report.iterations, 1) << h;
        EXPECT_LE(RelativeResidual(*mesh, h, request.drag),
                  2.0 * integrate::ImplicitSolver::kTolerance)
            << h;
    }
}
