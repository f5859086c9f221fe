// The worker's life cycle without a window: one worker at most, passes that
// never overlap, a stop that never waits for an unserved repaint, and a
// thread that cannot be created.
#include "app/PropagationControl.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough that a correct worker always gets there, short enough that a
// hang fails the test instead of the whole run.
constexpr auto kPatience = 10s;

// A control whose pass only counts, and whose repaints are served either at
// once (a free window thread) or only when the test serves them.
class FakePropagation : public CPropagationControl {
public:
    enum class Repaints { Immediate, Manual };

    explicit FakePropagation(Repaints repaints = Repaints::Immediate) : m_repaints(repaints) {}
    ~FakePropagation() override { StopWorker(); }

    std::atomic<int> passes{0};
    std::atomic<int> launches{0};
    std::atomic<int> inPass{0};
    std::atomic<int> mostInPass{0};
    std::atomic<bool> failLaunch{false};
    std::chrono::microseconds passDuration{0};

    // Serves the oldest pending repaint; false when none is pending.
    bool ServeOneRepaint() {
        std::uint64_t ticket = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty()) {
                return false;
            }
            ticket = m_pending.front();
            m_pending.pop_front();
        }
        RepaintHandled(ticket);
        return true;
    }

    std::size_t PendingRepaints() {
        std::lock_guard lock(m_mutex);
        return m_pending.size();
    }

protected:
    void PropagationPass() override {
        const int now = ++inPass;
        int most = mostInPass.load();
        while (now > most && !mostInPass.compare_exchange_weak(most, now)) {
        }
        if (passDuration.count() > 0) {
            std::this_thread::sleep_for(passDuration);
        }
        --inPass;
        ++passes;
    }

    void PostRepaint(std::uint64_t ticket) override {
        if (m_repaints == Repaints::Immediate) {
            RepaintHandled(ticket);
            return;
        }
        std::lock_guard lock(m_mutex);
        m_pending.push_back(ticket);
    }

    std::thread LaunchWorker() override {
        if (failLaunch) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        ++launches;
        return CPropagationControl::LaunchWorker();
    }

private:
    Repaints m_repaints;
    std::mutex m_mutex;
    std::deque<std::uint64_t> m_pending;
};

// Polls until `predicate` holds; false after kPatience.
template <class Predicate> bool WaitUntil(Predicate predicate) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(100us);
    }
    return true;
}

TEST(PropagationControl, SecondStartWhileRunningDoesNothing) {
    FakePropagation control;
    EXPECT_EQ(control.StartPropagation(), CPropagationControl::StartResult::Started);
    EXPECT_EQ(control.StartPropagation(), CPropagationControl::StartResult::AlreadyRunning);
    EXPECT_EQ(control.launches, 1);
    EXPECT_TRUE(control.IsRunning());
    EXPECT_TRUE(control.HasWorker());
    ASSERT_TRUE(WaitUntil([&] { return control.passes > 0; }));

    control.StopWorker();
    EXPECT_FALSE(control.IsRunning());
    EXPECT_FALSE(control.HasWorker());
}

TEST(PropagationControl, StopThenStartNeverOverlapsTwoWorkers) {
    FakePropagation control;
    control.passDuration = 200us;
    for (int round = 0; round < 200; ++round) {
        const int before = control.passes;
        ASSERT_EQ(control.StartPropagation(), CPropagationControl::StartResult::Started);
        ASSERT_TRUE(WaitUntil([&] { return control.passes > before; }));
        control.StopPropagation(); // does not wait: the next start must
    }
    control.StopWorker();
    EXPECT_EQ(control.launches, 200);
    EXPECT_EQ(control.mostInPass, 1);
}

TEST(PropagationControl, EachPassWaitsForItsRepaint) {
    FakePropagation control(FakePropagation::Repaints::Manual);
    control.StartPropagation();
    for (int served = 0; served < 5; ++served) {
        ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() == 1; }));
        // The worker is blocked in its wait: exactly one pass per served repaint.
        EXPECT_EQ(control.passes, served + 1);
        EXPECT_EQ(control.PendingRepaints(), 1u);
        control.ServeOneRepaint();
    }
    control.StopWorker();
    EXPECT_LE(control.passes, 6);
}

TEST(PropagationControl, StopWorkerDoesNotWaitForAnUnservedRepaint) {
    FakePropagation control(FakePropagation::Repaints::Manual);
    control.StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() == 1; }));

    // The "window thread" never serves the repaint; the stop must still end the worker.
    const auto start = std::chrono::steady_clock::now();
    control.StopWorker();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience);
    EXPECT_FALSE(control.HasWorker());
    EXPECT_EQ(control.passes, 1);
    // The late repaint is harmless once it is served.
    EXPECT_TRUE(control.ServeOneRepaint());
}

TEST(PropagationControl, StopAloneLetsThePassFinishAndTheWorkerEnd) {
    FakePropagation control(FakePropagation::Repaints::Manual);
    control.StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() == 1; }));
    control.StopPropagation();
    EXPECT_FALSE(control.IsRunning());
    // A start after the stop joins the old worker first and continues.
    EXPECT_EQ(control.StartPropagation(), CPropagationControl::StartResult::Started);
    EXPECT_EQ(control.launches, 2);
    ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() >= 1; }));
    control.StopWorker();
    EXPECT_EQ(control.mostInPass, 1);
}

TEST(PropagationControl, StopWhenIdleDoesNothing) {
    FakePropagation control;
    control.StopPropagation();
    control.StopWorker();
    EXPECT_FALSE(control.IsRunning());
    EXPECT_FALSE(control.HasWorker());
    EXPECT_EQ(control.passes, 0);
}

TEST(PropagationControl, ThreadThatCannotBeCreatedLeavesTheControlIdle) {
    FakePropagation control;
    control.failLaunch = true;
    EXPECT_EQ(control.StartPropagation(), CPropagationControl::StartResult::ThreadFailed);
    EXPECT_FALSE(control.IsRunning());
    EXPECT_FALSE(control.HasWorker());

    control.failLaunch = false;
    EXPECT_EQ(control.StartPropagation(), CPropagationControl::StartResult::Started);
    EXPECT_TRUE(WaitUntil([&] { return control.passes > 0; }));
    control.StopWorker();
}

} // namespace
