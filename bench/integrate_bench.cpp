// The integrators' steps on the 32^3 lattice (default constants, every node
// set moving again before each step, untimed): time per step and, for the
// implicit step, conjugate-gradient iterations per step; for the projective
// step its rounds and the conjugate-gradient iterations of all its rounds
// (cg_per_step). "explicit/four-pass" is the retrying step with all three
// retries forced (a negative threshold), the yardstick of the others.
#include "IntegrateBodies.h"

#include <benchmark/benchmark.h>
#include <chrono>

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

// The implicit step against the four-pass step, one of each in turn on two
// copies of the body, so that a loaded machine slows both alike (each starts
// with the other's data in the caches): the time is the implicit step's,
// "over_four_pass" the ratio of the two sums.
void ImplicitOverFourPass(benchmark::State& state) {
    auto implicit = bodies::Lattice(32, 0.2f, 1.5f);
    auto explicitBody = bodies::Lattice(32, 0.2f, 1.5f);
    StepRequest request;
    request.integrator = Integrator::Implicit;
    request.timeIncrement = static_cast<float>(state.range(1)) / 100.0f;
    StepRequest fourPass;
    fourPass.minNodeForce = -1.0f;
    for (CMesh* mesh : {implicit.get(), explicitBody.get()}) {
        bodies::Kick(*mesh);
        mesh->SetStepThreads(static_cast<int>(state.range(0)));
    }
    implicit->Advance(request);
    explicitBody->Advance(fourPass);
    using Clock = std::chrono::steady_clock;
    double implicitSeconds = 0.0;
    double fourPassSeconds = 0.0;
    for (auto _ : state) {
        bodies::Kick(*implicit);
        bodies::Kick(*explicitBody);
        const auto start = Clock::now();
        implicit->Advance(request);
        const auto middle = Clock::now();
        explicitBody->Advance(fourPass);
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        implicitSeconds += seconds;
        fourPassSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    state.counters["over_four_pass"] = implicitSeconds / fourPassSeconds;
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
BENCHMARK(ImplicitOverFourPass)
    ->ArgsProduct({{1, 8}, {10, 100}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
