// Import time and peak memory: a Gmsh volume mesh of about 100,000
// tetrahedra, and a closed surface of about 20,000 triangles filled with
// tetrahedra by Gmsh. The files are generated once per run in the temporary
// folder. peak_rss_MiB is the process's peak resident memory after the
// benchmark, child_peak_rss_MiB that of the largest child (the STL is read by
// Assimp and filled by Gmsh in child processes): run one benchmark per
// process (--benchmark_filter) to read them for that import alone.
#include "CubeMeshes.h"
#include "meshfile/import/Import.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::string WriteTemporary(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("gelvora-bench-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Peak resident memory of this process, or of the largest child it waited
// for (Assimp and Gmsh run in child processes).
double PeakResidentMiB(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

void Report(benchmark::State& state, const ImportedBody& body) {
    if (!body.mesh) {
        state.SkipWithError(body.error.c_str());
        return;
    }
    state.counters["nodes"] = double(body.mesh->m_nodeCount);
    state.counters["springs"] = double(body.springs);
    state.counters["tetrahedra"] = double(body.tetrahedra);
    state.counters["peak_rss_MiB"] = PeakResidentMiB(RUSAGE_SELF);
    state.counters["child_peak_rss_MiB"] = PeakResidentMiB(RUSAGE_CHILDREN);
}

// 26^3 cells of six tetrahedra: 105,456 tetrahedra, 19,683 nodes.
void BM_ImportGmshVolume(benchmark::State& state) {
    const std::string file =
        WriteTemporary("cube.msh", importtest::MshText(importtest::SubdividedCube(26)));
    ImportedBody body;
    for (auto _ : state) {
        body = ImportBody(file, {});
        benchmark::DoNotOptimize(body.mesh.get());
    }
    Report(state, body);
    std::filesystem::remove(file);
}
BENCHMARK(BM_ImportGmshVolume)->Unit(benchmark::kMillisecond);

// A cube's surface of 41 x 41 squares per face: 20,172 triangles.
void BM_ImportClosedStl(benchmark::State& state) {
    const std::string file = WriteTemporary("cube.stl", importtest::CubeStl(41));
    ImportedBody body;
    for (auto _ : state) {
        body = ImportBody(file, {});
        benchmark::DoNotOptimize(body.mesh.get());
    }
    Report(state, body);
    std::filesystem::remove(file);
}
// Wall time: the work happens in child processes.
BENCHMARK(BM_ImportClosedStl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
