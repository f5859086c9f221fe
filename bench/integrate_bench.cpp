// The integrators' steps on the 32^3 lattice (default constants, every node
// set moving again before each step, untimed): time per step and, for the
// implicit step, conjugate-gradient iterations per step; for the projective
// step its rounds and the conjugate-gradient iterations of all its rounds
// (cg_per_step). "explicit/four-pass" is the retrying step with all three
// retries forced (a negative threshold), the yardstick of the others.
#include "IntegrateBodies.h"

#include <benchmark/benchmark.h>

namespace {

void StepBody(benchmark::State& state, Integrator integrator, float minNodeForce) {
    auto mesh = bodies::Lattice(32, 0.2f, 1.5f);
    bodies::Kick(*mesh);
    mesh->SetStepThreads(static_cast<int>(state.range(0)));
    StepRequest request;
    request.integrator = integrator;
    request.timeIncrement = static_cast<float>(state.range(1)) / 100.0f;
    request.minNodeForce = minNodeForce;
    mesh->Advance(request); // tables, threads and the projective factor
    double iterations = 0.0;
    double solverIterations = 0.0;
    for (auto _ : state) {
        // Every step from moving nodes: a body at rest would need no solve.
        state.PauseTiming();
        bodies::Kick(*mesh);
        state.ResumeTiming();
        const StepReport report = mesh->Advance(request);
        iterations += report.iterations;
        solverIterations += report.solverIterations;
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["iterations_per_step"] = iterations / steps;
    if (integrator == Integrator::Projective) {
        state.counters["cg_per_step"] = solverIterations / steps;
    }
}

// Args: threads, time increment in hundredths of a second.
void Arguments(benchmark::internal::Benchmark* b) {
    for (const int threads : {1, 8}) {
        b->Args({threads, 10});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
void ArgumentsLarge(benchmark::internal::Benchmark* b) {
    for (const int threads : {1, 8}) {
        for (const int h : {10, 100}) {
            b->Args({threads, h});
        }
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(StepBody, explicit / four - pass, Integrator::Explicit, -1.0f)->Apply(Arguments);
BENCHMARK_CAPTURE(StepBody, explicit, Integrator::Explicit, 0.05f)->Apply(Arguments);
BENCHMARK_CAPTURE(StepBody, symplectic, Integrator::Symplectic, 0.05f)->Apply(Arguments);
BENCHMARK_CAPTURE(StepBody, implicit, Integrator::Implicit, 0.05f)->Apply(ArgumentsLarge);
BENCHMARK_CAPTURE(StepBody, projective, Integrator::Projective, 0.05f)->Apply(ArgumentsLarge);

} // namespace

BENCHMARK_MAIN();
