// Time per step of elastic bodies against the spring step, in one run:
//  - Springs/32: the default 32^3 spring lattice, the explicit step (up to
//    four passes of the spring law);
//  - Lattice/32/<integrator>: the 32^3 lattice of the elastic material
//    (148,955 tetrahedra);
//  - Import/<integrator>: about 100,000 tetrahedra read through the import's
//    body builder (a 27^3-cell block of five tetrahedra per cell);
// each at 1 and 8 threads. The explicit and symplectic steps take half their
// stable increment, the implicit and projective ones 0.01 s; "iterations"
// counts the implicit step's conjugate-gradient iterations per step, the
// projective step's local/global rounds.
#include "meshfile/import/BodyBuilder.h"
#include "network/LatticeFromParameters.h"
#include "network/fem/LatticeTetrahedra.h"
#include "network/integrate/StabilityEstimate.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr Integrator kIntegrators[] = {Integrator::Explicit, Integrator::Symplectic,
                                       Integrator::Implicit, Integrator::Projective};

std::unique_ptr<CMesh> ElasticLattice(int n) {
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = n;
    p.material = fem::MaterialKind::Elastic;
    return NewLatticeFrom(p);
}

std::unique_ptr<CMesh> ElasticImport() {
    constexpr int kCells = 27;
    VolumeMesh volume;
    for (int k = 0; k <= kCells; ++k) {
        for (int j = 0; j <= kCells; ++j) {
            for (int i = 0; i <= kCells; ++i) {
                volume.points.push_back({i * 0.1, j * 0.1, k * 0.1});
            }
        }
    }
    for (const fem::Tetrahedron& t :
         fem::LatticeTetrahedra(kCells + 1, kCells + 1, kCells + 1, fem::CellSplit::Five)) {
        volume.tetrahedra.push_back(t);
    }
    ImportSettings settings;
    settings.keepUnits = true;
    ImportedBody body = BuildVolumeBody(volume, settings);
    body.mesh->MakeElastic(body.cells, fem::Material{}, 0, body.mesh->m_nodeCount);
    return std::move(body.mesh);
}

void Measure(benchmark::State& state, CMesh& mesh, Integrator integrator, float increment) {
    mesh.SetStepThreads(static_cast<int>(state.range(0)));
    // A pull on one corner and gravity: every step deforms the body.
    mesh.Nodes()[0].m_externalForce.Set(200.0f, 500.0f, -100.0f);
    StepRequest request;
    request.integrator = integrator;
    request.gravity = 9.81f;
    request.timeIncrement = increment;
    mesh.Advance(request); // tables, pools and scratch
    double iterations = 0.0;
    for (auto _ : state) {
        iterations += mesh.Advance(request).iterations;
    }
    state.counters["iterations"] =
        benchmark::Counter(iterations, benchmark::Counter::kAvgIterations);
    state.counters["nodes"] = mesh.m_nodeCount;
}

float IncrementFor(const CMesh& mesh, Integrator integrator) {
    if (integrator == Integrator::Implicit || integrator == Integrator::Projective) {
        return 0.01f;
    }
    return static_cast<float>(0.5 * EstimateStability(mesh, integrator, 0.0f).stableIncrement);
}

void Springs(benchmark::State& state) {
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = 32;
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(p);
    Measure(state, *mesh, Integrator::Explicit, p.timeIncrement);
}

void Lattice(benchmark::State& state, Integrator integrator) {
    std::unique_ptr<CMesh> mesh = ElasticLattice(32);
    Measure(state, *mesh, integrator, IncrementFor(*mesh, integrator));
}

void Import(benchmark::State& state, Integrator integrator) {
    std::unique_ptr<CMesh> mesh = ElasticImport();
    Measure(state, *mesh, integrator, IncrementFor(*mesh, integrator));
}

void Register() {
    benchmark::RegisterBenchmark("Springs/32", Springs)
        ->Arg(1)
        ->Arg(8)
        ->Unit(benchmark::kMillisecond);
    for (const Integrator integrator : kIntegrators) {
        const std::string name(IntegratorName(integrator));
        benchmark::RegisterBenchmark(("Lattice/32/" + name).c_str(), Lattice, integrator)
            ->Arg(1)
            ->Arg(8)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Import/" + name).c_str(), Import, integrator)
            ->Arg(1)
            ->Arg(8)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
