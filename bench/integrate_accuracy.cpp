// Accuracy and stability of each integrator on one body:
//  - the largest increment that does not blow up within 400 steps (bisection
//    to 1 %, up to 10 s);
//  - the first increment of a ladder at which the positions after 10 s differ
//    from a run of h = 1e-3 by more than 1 % of the body's size.
// The body: an n^3 lattice (default constants), node 0 fixed, the far corner
// pulled, every node set moving a little.
// Usage: gelvora_integrate_accuracy [n] [threads]
#include "IntegrateBodies.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::unique_ptr<CMesh> Pulled(int n) {
    auto mesh = bodies::Lattice(n, 0.2f, 1.5f);
    bodies::Kick(*mesh);
    mesh->m_nodes[0].m_fixed = true;
    mesh->m_nodes[mesh->m_nodeCount - 1].m_externalForce.Set(0.5f, 0.3f, 0.0f);
    return mesh;
}

std::unique_ptr<CMesh> RunFor(int n, int threads, const StepRequest& request, double seconds) {
    auto mesh = Pulled(n);
    mesh->SetStepThreads(threads);
    const int steps = static_cast<int>(std::lround(seconds / request.timeIncrement));
    for (int s = 0; s < steps; ++s) {
        mesh->Advance(request);
    }
    return mesh;
}

double Difference(const CMesh& a, const CMesh& b) {
    double largest = 0.0;
    for (std::int32_t n = 0; n < a.m_nodeCount; ++n) {
        for (int c = 0; c < 3; ++c) {
            const double d = std::abs(static_cast<double>(a.Nodes()[n].m_position[c]) -
                                      b.Nodes()[n].m_position[c]);
            if (!(d <= largest)) {
                largest = d; // NaN counts as the largest
            }
        }
    }
    return largest;
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 16;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 0;
    const double size = bodies::Extent(*Pulled(n));
    StepRequest reference;
    reference.timeIncrement = 1e-3f;
    const auto exact = RunFor(n, threads, reference, 10.0);
    std::printf("| integrator | blow-up s (%d^3) | first visible error s |\n", n);
    std::printf("|---|---|---|\n");
    for (const Integrator integrator : {Integrator::Explicit, Integrator::Symplectic,
                                        Integrator::Implicit, Integrator::Projective}) {
        StepRequest request;
        request.integrator = integrator;
        const bodies::Body body{"lattice", [n] { return bodies::Lattice(n, 0.2f, 1.5f); }};
        const double blowUp = bodies::BlowUpIncrement(body, request, 400, threads, 0.01, 10.0);
        double visible = 0.0;
        for (const double h : {0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0}) {
            request.timeIncrement = static_cast<float>(h);
            // A blown-up run (NaN) is an error too.
            if (!(Difference(*RunFor(n, threads, request, 10.0), *exact) <= 0.01 * size)) {
                visible = h;
                break;
            }
        }
        std::printf("| %s | %s%.4g | %s%.4g |\n", std::string(IntegratorName(integrator)).c_str(),
                    blowUp >= 10.0 ? ">= " : "", blowUp, visible > 0.0 ? "" : "> ",
                    visible > 0.0 ? visible : 2.0);
        std::fflush(stdout);
    }
    return 0;
}
