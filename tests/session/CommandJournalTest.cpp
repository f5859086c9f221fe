// The world's commands: applied at pass boundaries in the order they were
// submitted, from any thread, recorded in the journal with their pass; a
// journal replayed onto a fresh world reproduces its state bit for bit, at
// any thread count.
#include "session/Session.h"
#include "session/commands/Replay.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <span>
#include <thread>
#include <vector>

namespace {

// Positions, velocities, forces and flags of every node, and the time: what must replay.
std::vector<std::uint32_t> WorldBits(const CSession& world) {
    std::vector<std::uint32_t> bits{std::bit_cast<std::uint32_t>(world.SimulationTime())};
    const CMesh& mesh = *world.Mesh();
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.Nodes()[n];
        for (int axis = 0; axis < 3; ++axis) {
            bits.push_back(std::bit_cast<std::uint32_t>(node.m_position[axis]));
            bits.push_back(std::bit_cast<std::uint32_t>(node.m_velocity[axis]));
            bits.push_back(std::bit_cast<std::uint32_t>(node.m_externalForce[axis]));
        }
        bits.push_back(node.m_fixed ? 1u : 0u);
        bits.push_back(node.m_visited ? 1u : 0u);
        bits.push_back(static_cast<std::uint32_t>(node.m_springs.size())); // cuts and tears
    }
    return bits;
}

// Replays `journal` onto a fresh world stepped with `threads` threads, to `passes` passes.
std::vector<std::uint32_t> Replayed(std::span<const JournalEntry> journal, std::int64_t passes,
                                    int threads) {
    CSession world;
    ReplayJournal(world, journal.first(1), 0); // the body
    world.Mesh()->SetStepThreads(threads);
    ReplayJournal(world, journal.subspan(1), passes);
    return WorldBits(world);
}

command::LatticeBody Lattice(int size) {
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = size;
    return command::LatticeBody{p};
}

// Two threads push and pin nodes of a lattice while a worker runs its passes.
TEST(CommandJournal, TwoThreadsCommandsTakeEffectAtPassBoundariesInTheJournalsOrder) {
    constexpr int kSize = 12; // large enough for the step to use its threads
    constexpr int kCommandsPerThread = 60;
    constexpr std::int64_t kPasses = 150;
    CSession world;
    world.SetEnergyWanted(false);
    ASSERT_TRUE(world.Submit(command::ReplaceBody{Lattice(kSize)}).done);
    world.Mesh()->SetStepThreads(4);

    std::atomic<bool> go{false};
    std::thread worker([&] {
        go.store(true);
        while (world.PassCount() < kPasses) {
            world.RunPass();
        }
    });
    const auto submitter = [&](std::int32_t firstNode) {
        while (!go.load()) {
            std::this_thread::yield();
        }
        for (int k = 0; k < kCommandsPerThread; ++k) {
            const std::int32_t node = firstNode + 2 * (k % 40);
            const float f = 0.01f * static_cast<float>(k % 7) - 0.03f;
            EXPECT_TRUE(world.Submit(command::SetNodeForce{node, {f, -f, 0.5f * f}}).done);
            if (k % 9 == 0) {
                EXPECT_TRUE(world.Submit(command::TogglePin{node + 100}).done);
            }
        }
    };
    std::thread even(submitter, 0);
    std::thread odd(submitter, 1);
    even.join();
    odd.join();
    worker.join();

    const std::vector<JournalEntry> journal = world.Journal();
    ASSERT_EQ(journal.size(), 1u + 2u * (kCommandsPerThread + 7u));
    // In the journal's order the passes never go back, and each thread's
    // commands keep the order it gave them.
    std::map<int, std::vector<float>> forcesBy;
    for (std::size_t i = 1; i < journal.size(); ++i) {
        EXPECT_LE(journal[i - 1].pass, journal[i].pass);
        if (const auto* set = std::get_if<command::SetNodeForce>(&journal[i].command)) {
            forcesBy[set->node % 2].push_back(set->force[0]);
        }
    }
    for (int thread = 0; thread < 2; ++thread) {
        ASSERT_EQ(forcesBy[thread].size(), static_cast<std::size_t>(kCommandsPerThread));
        for (int k = 0; k < kCommandsPerThread; ++k) {
            EXPECT_EQ(forcesBy[thread][k], 0.01f * static_cast<float>(k % 7) - 0.03f);
        }
    }
    // The same commands at the same passes give the same state at any thread count.
    const std::vector<std::uint32_t> recorded = WorldBits(world);
    for (const int threads : {1, 2, 4}) {
        EXPECT_EQ(Replayed(journal, kPasses, threads), recorded) << threads << " threads";
    }
}

// Every kind of change a single thread makes between passes, replayed.
TEST(CommandJournal, AReplayedJournalReproducesTheWorldBitForBit) {
    CSession world;
    const auto passes = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world.RunPass();
        }
    };
    SimulationParameters p = world.CurrentParameters();
    p.timeIncrement = 0.05f;
    p.gravity = 0.5f;
    world.Submit(command::SetParameters{p});
    world.Submit(command::ReplaceBody{Lattice(5)});
    world.Submit(command::RotateBody{10.0f, 20.0f, 0.0f});
    world.Submit(command::SetNodeForce{124, {0.2f, 0.1f, 0.0f}});
    world.Submit(command::SetNodeFixed{0, true});
    passes(7);
    ASSERT_TRUE(world.StartPull(62));
    world.AimPull([](const CSession::Point3& at) {
        return CSession::Point3{at[0] + 0.4, at[1] + 0.2, at[2]};
    });
    passes(5);
    world.Submit(command::AimPull{}); // from where the node is now
    world.Submit(command::ClearVisitedFlags{});
    passes(4);
    for (int i = 0; i < 12; ++i) {
        world.RunPass(CSession::PassFloor::None); // the Rotation demonstration's plain step
    }
    EXPECT_TRUE(world.EndPull());
    EXPECT_GT(world.Submit(command::CutPlaneThrough{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}}).removed, 0);
    world.Submit(command::SetIntegrator{Integrator::Implicit});
    world.Submit(command::SetBodyConstants{0.3f, 2.0f, 0.3f, 0.0f});
    world.KeepStart();
    passes(6);
    EXPECT_TRUE(world.TogglePin(0));
    world.ClearForces();
    world.Submit(command::SetTearStrain{0.2f});
    passes(3);
    EXPECT_TRUE(world.ResetToStart());
    passes(5);
    const std::int64_t total = world.PassCount();

    CSession replayed;
    ReplayJournal(replayed, world.Journal(), total);
    EXPECT_EQ(replayed.PassCount(), total);
    EXPECT_EQ(WorldBits(replayed), WorldBits(world));
    EXPECT_EQ(replayed.Journal().size(), world.Journal().size());
}

// A command submitted while no pass runs is applied before Submit returns,
// with the answer its type gives.
TEST(CommandJournal, AnswersComeBackWithTheAppliedCommand) {
    CSession world;
    EXPECT_FALSE(world.Submit(command::SetNodeForce{0, {1.0f, 0.0f, 0.0f}}).done); // no body
    world.Submit(command::ReplaceBody{Lattice(2)});
    EXPECT_TRUE(world.Submit(command::SetNodeForce{7, {1.0f, 0.0f, 0.0f}}).done);
    EXPECT_FALSE(world.Submit(command::SetNodeForce{8, {1.0f, 0.0f, 0.0f}}).done);
    EXPECT_FALSE(world.Submit(command::EndPull{}).done); // nothing held
    EXPECT_FALSE(world.Submit(command::AimPull{}).done);
    world.Submit(command::SetTime{2.5f});
    EXPECT_EQ(world.Time(), 2.5f);
    const std::vector<JournalEntry> journal = world.Journal();
    ASSERT_EQ(journal.size(), 7u); // refused commands are recorded too: a replay refuses them alike
    EXPECT_TRUE(std::holds_alternative<command::SetTime>(journal.back().command));
    EXPECT_EQ(journal.back().pass, 0);
}

} // namespace
