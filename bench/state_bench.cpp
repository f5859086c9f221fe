// State files of a 32^3 lattice with diagonal springs, stepped a few times so
// that every value has all its digits: time to save (text and write) and to
// load (read, parse and build), and the file's size.
#include "meshfile/state/StateFile.h"
#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// Times writing and reading one state file of a lattice that is built and stepped once per
// process. Both benchmarks share this fixture and its file, and each reports the size only after
// its loop, when the file exists. The process id in the name keeps concurrent runs from
// overwriting each other's file, and the destructor removes it.
struct StateFixture {
    std::unique_ptr<CMesh> mesh;
    StateSettings settings;
    std::string file;

    StateFixture() {
        settings.parameters.sizeX = settings.parameters.sizeY = settings.parameters.sizeZ = 32;
        // Has to be set before the loop below dereferences it.
        settings.floorHeight = -2.0f;
        mesh = NewLatticeFrom(settings.parameters);
        mesh->Nodes()[0].m_externalForce.Set(0.0f, -0.5f, 0.1f);
        for (int step = 0; step < 3; ++step) {
            mesh->StepWithFloor(settings.parameters.timeIncrement, settings.parameters.minNodeForce,
                                *settings.floorHeight);
            // The settings' time is advanced by hand, so after the loop it stands three increments
            // further on.
            settings.time += settings.parameters.timeIncrement;
        }
        file = (std::filesystem::temp_directory_path() /
                ("gelvora-state-bench-" + std::to_string(::getpid()) + ".vtu"))
                   .string();
    }
    ~StateFixture() { std::remove(file.c_str()); }
};

StateFixture& Fixture() {
    // Built on first use, so neither benchmark's loop times it if it is fetched beforehand, and
    // destroyed at normal exit.
    static StateFixture fixture;
    return fixture;
}

void ReportSize(benchmark::State& state, const StateFixture& f) {
    const double bytes = double(std::filesystem::file_size(f.file));
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["nodes"] = f.mesh->m_nodeCount;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void BM_SaveState32(benchmark::State& state) {
    StateFixture& f = Fixture();
    for (auto _ : state) {
        const std::string error = WriteStateFile(f.file, *f.mesh, f.settings);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            // Returning also skips ReportSize, whose file_size call throws if there is no file.
            return;
        }
    }
    ReportSize(state, f);
}

void BM_LoadState32(benchmark::State& state) {
    StateFixture& f = Fixture();
    // Written before the timed loop, so loading also works when the save benchmark is filtered
    // out.
    if (const std::string error = WriteStateFile(f.file, *f.mesh, f.settings); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        LoadedState loaded = ReadStateFile(f.file);
        if (!loaded.mesh) {
            state.SkipWithError(loaded.error.c_str());
            return;
        }
        // The loaded state is destroyed at the end of each pass, so releasing the mesh counts
        // towards the time.
        benchmark::DoNotOptimize(loaded.mesh.get());
    }
    ReportSize(state, f);
}

} // namespace

BENCHMARK(BM_SaveState32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadState32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
