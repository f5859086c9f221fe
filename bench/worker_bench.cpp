// The session's propagation worker at each speed, with a stand-in window
// thread that answers every frame the worker asks for by taking a picture
// (the node positions) under the mesh lock: passes per second at Maximal on
// the default 4x4x4 lattice and on a 32x32x32 lattice, simulated seconds per
// wall second in every speed mode, and the frames taken per second.
// `gelvora --propagate SPEED --quit-after SECONDS` measures the same in the
// window itself.
#include "network/LatticeFromParameters.h"
#include "session/Session.h"
#include "session/commands/EditParameters.h"
#include "session/worker/PropagationControl.h"
#include "session/worker/PropagationSpeed.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Wall time one measurement lets the worker run.
constexpr std::chrono::milliseconds kRun{3000};

// The window thread's part: a posted repaint wakes it; it takes the picture.
class CStandInWindow {
public:
    void Post() {
        {
            const std::lock_guard lock(m_mutex);
            m_posted = true;
        }
        m_wake.notify_one();
    }

    // Serves posted repaints until `end`; returns the frames taken.
    long Serve(CSession& session, CRepaintHandshake& handshake,
               std::chrono::steady_clock::time_point end) {
        long frames = 0;
        std::vector<float> picture;
        while (std::chrono::steady_clock::now() < end) {
            {
                std::unique_lock lock(m_mutex);
                if (!m_wake.wait_until(lock, end, [&] { return m_posted; })) {
                    break;
                }
                m_posted = false;
            }
            {
                const std::lock_guard lock(session.MeshMutex());
                const CMesh& mesh = *session.Mesh();
                picture.clear();
                for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
                    const CVector& p = mesh.Nodes()[n].m_position;
                    picture.insert(picture.end(), {p[0], p[1], p[2]});
                }
                session.Dirty() = false;
            }
            handshake.AnswerPosted();
            const auto drawn = std::chrono::steady_clock::now();
            handshake.FrameDrawn(drawn, drawn);
            ++frames;
        }
        handshake.AnswerPosted();
        return frames;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_posted = false;
};

void RunWorker(benchmark::State& state, int size, PropagationSpeed speed) {
    CSession session;
    session.SetEnergyWanted(false); // the window computes the sums only for its panel
    EditParameters(session, [&](SimulationParameters& p) { p.sizeX = p.sizeY = p.sizeZ = size; });
    session.Submit(command::ReplaceBody{command::LatticeBody{session.CurrentParameters()}});
    std::atomic<long> passes{0};
    CStandInWindow window;
    CPropagationControl::Hooks hooks;
    hooks.pass = [&]() -> CPropagationControl::PassResult {
        const CSession::PassResult pass = session.RunPass();
        ++passes;
        return {pass.timeIncrement, pass.stable};
    };
    hooks.postRepaint = [&] { window.Post(); };
    CPropagationControl worker(hooks);
    worker.SetSpeed(SpeedFactor(speed));

    long total = 0;
    double seconds = 0.0;
    double simulated = 0.0;
    long frames = 0;
    for (auto _ : state) {
        passes = 0;
        const float timeBefore = session.SimulationTime();
        const auto start = std::chrono::steady_clock::now();
        worker.StartPropagation();
        frames += window.Serve(session, worker.Handshake(), start + kRun);
        worker.StopWorker();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        total += passes;
        seconds += elapsed;
        simulated += double(session.SimulationTime() - timeBefore);
    }
    state.counters["steps_per_s"] = double(total) / seconds;
    state.counters["sim_s_per_wall_s"] = simulated / seconds;
    state.counters["frames_per_s"] = double(frames) / seconds;
    state.counters["nodes"] = double(session.Mesh()->m_nodeCount);
}

struct Scene {
    const char* name;
    int size;
    PropagationSpeed speed;
};

const bool kRegistered = [] {
    const Scene scenes[] = {
        {"Worker/Lattice4/Maximal", 4, PropagationSpeed::Maximum},
        {"Worker/Lattice32/Maximal", 32, PropagationSpeed::Maximum},
        {"Worker/Lattice32/Echtzeit", 32, PropagationSpeed::RealTime},
        {"Worker/Lattice4/Quarter", 4, PropagationSpeed::Quarter},
        {"Worker/Lattice4/Echtzeit", 4, PropagationSpeed::RealTime},
        {"Worker/Lattice4/Four", 4, PropagationSpeed::Four},
        {"Worker/Lattice4/Sixteen", 4, PropagationSpeed::Sixteen},
    };
    for (const Scene& scene : scenes) {
        benchmark::RegisterBenchmark(scene.name, RunWorker, scene.size, scene.speed)
            ->UseManualTime()
            ->Iterations(2)
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
