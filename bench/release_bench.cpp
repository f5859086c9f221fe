// Reading and releasing meshes with many springs: 240,000 springs between the
// same two nodes, and a body of revolution of 1000 segments whose 5000
// profile springs repeat in every segment (5,002,000 springs). Both must read
// and release in time linear in their springs.
#include "meshfile/MeshError.h"
#include "meshfile/MeshReader.h"
#include "network/Mesh.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
std::string WriteFile(const std::string& name, const std::string& header, const char* spring,
                      int springs) {
    // The process id keeps two runs at the same time from overwriting each other's file.
    std::string path = "/tmp/gelvora_release_bench_" + std::to_string(::getpid()) + name;
    std::ofstream out(path);
    out << header;
    for (int s = 0; s < springs; ++s) {
        out << spring;
    }
    // The stream goes out of scope here, which flushes and closes it, so the file is complete
    // before the caller reads it.
    return path;
}

// Times reading plus release as the iteration time and sums the release separately. The file is
// read afresh in each iteration and deleted at the end, so a path serves one call.
void ReadAndRelease(benchmark::State& state, const std::string& path) {
    double releaseSeconds = 0.0;
    for (auto _ : state) {
        auto mesh = ReadMeshFile(path, 1.5f, 0.4f, 0.0f);
        // Leaving by break rather than return still reaches the removal of the file below.
        if (mesh->m_error != Ok) {
            state.SkipWithError("the mesh file was not read");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        // Released explicitly so that the destruction falls between the two clock readings, not at
        // the end of the scope.
        mesh.reset();
        releaseSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["release_s"] =
        benchmark::Counter(releaseSeconds, benchmark::Counter::kAvgIterations);
    std::remove(path.c_str());
}

void BM_ParallelSprings(benchmark::State& state) {
    ReadAndRelease(state, WriteFile("parallel.dat",
                                    "MESH_DEFINITION\nNODES 2\n1:(0,0,0) 1\n2:(1,0,0) 1\nSPRINGS\n",
                                    "(1,2)\n", 240000));
}
BENCHMARK(BM_ParallelSprings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargeRevolution(benchmark::State& state) {
    // Only 5000 spring lines are written; 1000 segments turn them into 5,000,000 springs on
    // reading.
    ReadAndRelease(state,
                   WriteFile("rotate.dat",
                             "MESH_DEFINITION\nNODES 2\nROTATE 1000 X\n1:(0,1,0) 1\n2:(1,2,0) "
                             "1\nSPRINGS\n",
                             "(1,2)\n", 5000));
}
BENCHMARK(BM_LargeRevolution)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
