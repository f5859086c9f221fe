// The stability estimate against measured blow-ups: for each body and
// integrator, the estimated largest stable increment, the smallest increment
// that blows up within 400 steps (bisection to 1 %), and their ratio.
// Usage: gelvora_integrate_stability [threads]
#include "IntegrateBodies.h"
#include "network/integrate/StabilityEstimate.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

// Prints one Markdown table row per pairing of integrator and body, with the explicit rows first.
// The estimate comes from a freshly built mesh and has to precede the blow-up search, which takes
// an eighth of it as an argument. That search is handed the body's entry from the list, not the
// mesh built here.
int main(int argc, char** argv) {
    // Without an argument, or with text that is no number, this is 0.
    const int threads = argc > 1 ? std::atoi(argv[1]) : 0;
    const std::vector<bodies::Body> list = {
        {"default lattice 4^3", [] { return bodies::Lattice(4, 0.2f, 1.5f); }},
        {"lattice 32^3, k 10", [] { return bodies::Lattice(32, 0.2f, 10.0f); }},
        {"full gall bladder", [] { return bodies::File("gall bladder (full).dat"); }},
        {"empty gall bladder", [] { return bodies::File("gall bladder (empty).dat"); }},
        {"lattice 4^3, mass 0.05", [] { return bodies::Lattice(4, 0.05f, 1.5f); }},
    };
    std::printf("| body | integrator | estimate s | blow-up s | estimate / blow-up |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Integrator integrator : {Integrator::Explicit, Integrator::Symplectic}) {
        for (const bodies::Body& body : list) {
            const auto mesh = body.build();
            const StabilityEstimate e = EstimateStability(*mesh, integrator, 0.0f);
            StepRequest request;
            request.integrator = integrator;
            const double blowUp = bodies::BlowUpIncrement(body, request, 400, threads,
                                                          e.stableIncrement / 8.0, 100.0);
            // A ratio above 1 means the estimate lies beyond the measured blow-up: 0.30 against
            // 0.25 prints 1.20.
            std::printf("| %s | %s | %.4f | %.4f | %.2f |\n", body.name.c_str(),
                        std::string(IntegratorName(integrator)).c_str(), e.stableIncrement, blowUp,
                        e.stableIncrement / blowUp);
            // Redirected output is block-buffered, so without the flush finished rows would stay
            // unseen during a long run.
            std::fflush(stdout);
        }
    }
    return 0;
}
