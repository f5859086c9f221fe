// The worker's life cycle without a window: one worker at most, passes that
// never overlap, a stop that never waits for an unserved repaint, and a
// thread that cannot be created.
#include "session/worker/PropagationControl.h"

#include <atomic>
#include <chrono>
#include <functional>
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
// once (a free window thread that draws no frame, or one that draws each
// frame at once) or only when the test serves them.
class FakePropagation {
public:
    enum class Repaints { Immediate, Draws, Manual };

    explicit FakePropagation(Repaints repaints = Repaints::Immediate)
        : m_repaints(repaints), m_control(Hooks()) {}

    std::atomic<int> passes{0};
    std::atomic<int> launches{0};
    std::atomic<int> inPass{0};
    std::atomic<int> mostInPass{0};
    std::atomic<bool> failLaunch{false};
    std::chrono::microseconds passDuration{0};
    double increment = 0.1; // simulated seconds per pass
    int unstableAtPass = 0; // > 0: that pass reports an unstable mesh
    std::atomic<int> unstableReports{0};
    std::atomic<int> repaints{0};

    CPropagationControl* operator->() { return &m_control; }
    CPropagationControl& Control() { return m_control; }

    // Serves the pending repaint without drawing a frame; false when none is pending.
    bool ServeOneRepaint() {
        {
            std::lock_guard lock(m_mutex);
            if (m_pending == 0) {
                return false;
            }
            --m_pending;
        }
        m_control.Handshake().AnswerPosted();
        return true;
    }

    std::size_t PendingRepaints() {
        std::lock_guard lock(m_mutex);
        return m_pending;
    }

private:
    CPropagationControl::Hooks Hooks() {
        CPropagationControl::Hooks hooks;
        hooks.pass = [this] { return Pass(); };
        hooks.onUnstable = [this] { ++unstableReports; };
        hooks.postRepaint = [this] {
            ++repaints;
            if (m_repaints == Repaints::Immediate) {
                m_control.Handshake().AnswerPosted();
                return;
            }
            if (m_repaints == Repaints::Draws) {
                const auto taken = CRepaintHandshake::Clock::now();
                m_control.Handshake().PictureTaken();
                m_control.Handshake().FrameDrawn(taken, CRepaintHandshake::Clock::now());
                return;
            }
            std::lock_guard lock(m_mutex);
            ++m_pending;
        };
        hooks.launch = [this](std::function<void()> body) {
            if (failLaunch) {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            ++launches;
            return std::thread(std::move(body));
        };
        return hooks;
    }

    CPropagationControl::PassResult Pass() {
        const int now = ++inPass;
        int most = mostInPass.load();
        while (now > most && !mostInPass.compare_exchange_weak(most, now)) {
        }
        if (passDuration.count() > 0) {
            std::this_thread::sleep_for(passDuration);
        }
        --inPass;
        const int done = ++passes;
        return {increment, done != unstableAtPass};
    }

    Repaints m_repaints;
    std::mutex m_mutex;
    std::size_t m_pending = 0;
    CPropagationControl m_control; // last: its destructor joins the worker first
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
    EXPECT_EQ(control->StartPropagation(), CPropagationControl::StartResult::Started);
    EXPECT_EQ(control->StartPropagation(), CPropagationControl::StartResult::AlreadyRunning);
    EXPECT_EQ(control.launches, 1);
    EXPECT_TRUE(control->IsRunning());
    EXPECT_TRUE(control->HasWorker());
    ASSERT_TRUE(WaitUntil([&] { return control.passes > 0; }));

    control->StopWorker();
    EXPECT_FALSE(control->IsRunning());
    EXPECT_FALSE(control->HasWorker());
}

TEST(PropagationControl, StopThenStartNeverOverlapsTwoWorkers) {
    FakePropagation control;
    control.passDuration = 200us;
    for (int round = 0; round < 200; ++round) {
        const int before = control.passes;
        ASSERT_EQ(control->StartPropagation(), CPropagationControl::StartResult::Started);
        ASSERT_TRUE(WaitUntil([&] { return control.passes > before; }));
        control->StopPropagation(); // does not wait: the next start must
    }
    control->StopWorker();
    EXPECT_EQ(control.launches, 200);
    EXPECT_EQ(control.mostInPass, 1);
}

// Until a frame is drawn every frame is due: each pass waits for its answer.
TEST(PropagationControl, EachPassWaitsForItsRepaintWhileAFrameIsDue) {
    FakePropagation control(FakePropagation::Repaints::Manual);
    control->StartPropagation();
    for (int served = 0; served < 5; ++served) {
        ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() == 1; }));
        // The worker is blocked in its wait: exactly one pass per served repaint.
        EXPECT_EQ(control.passes, served + 1);
        EXPECT_EQ(control.PendingRepaints(), 1u);
        control.ServeOneRepaint();
    }
    control->StopWorker();
    EXPECT_LE(control.passes, 6);
}

// Once a frame is drawn, the passes until the next frame is due run without
// asking the window for anything; then one pass waits again.
TEST(PropagationControl, PassesBetweenFramesDoNotWaitForTheWindow) {
    FakePropagation control(FakePropagation::Repaints::Manual);
    control->StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() == 1; }));
    const auto now = CRepaintHandshake::Clock::now();
    control->Handshake().FrameDrawn(now, now);
    control.ServeOneRepaint(); // the frame took its picture
    // About 0.1 s of passes without an answer, then the next frame is asked for.
    ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() == 1; }));
    EXPECT_GT(control.passes, 2);
    EXPECT_EQ(control.repaints, 2);
    const int waiting = control.passes;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(control.passes, waiting); // held until the window answers
    control.ServeOneRepaint();
    control->StopWorker();
}

// Between the picture and the end of its rendering no frame is due, however
// long the rendering takes: the worker runs on instead of asking again.
TEST(PropagationControl, NoFrameIsDueWhileOneRenders) {
    CRepaintHandshake handshake;
    const auto start = CRepaintHandshake::Clock::now();
    EXPECT_TRUE(handshake.FrameDue(start));
    handshake.PictureTaken();
    EXPECT_FALSE(handshake.FrameDue(start + 10s));
    handshake.FrameDrawn(start, start + 10s);
    EXPECT_FALSE(handshake.FrameDue(start + 10s));
    EXPECT_TRUE(handshake.FrameDue(start + 10s + CRepaintHandshake::kFrameInterval / 2));
}

// A frame not yet due when a pass ends is asked for when it falls due before
// the next pass starts: the mesh shows this pass until then.
TEST(PropagationControl, AFrameDueBeforeTheNextPassIsAskedForNow) {
    CRepaintHandshake handshake;
    const auto start = CRepaintHandshake::Clock::now();
    handshake.PictureTaken();
    handshake.FrameDrawn(start, start + 5ms);
    const auto passEnd = start + 100ms; // a pass paced a frame interval later
    EXPECT_FALSE(handshake.FrameDue(passEnd));
    EXPECT_FALSE(handshake.FrameDueBeforeNextPass(passEnd, 0ms)); // back to back: not yet
    EXPECT_TRUE(handshake.FrameDueBeforeNextPass(passEnd, 99ms));
    EXPECT_FALSE(handshake.FrameDueBeforeNextPass(start + 20ms, 80ms));
}

TEST(PropagationControl, StopWorkerDoesNotWaitForAnUnservedRepaint) {
    FakePropagation control(FakePropagation::Repaints::Manual);
    control->StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() == 1; }));

    // The "window thread" never serves the repaint; the stop must still end the worker.
    const auto start = std::chrono::steady_clock::now();
    control->StopWorker();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience);
    EXPECT_FALSE(control->HasWorker());
    EXPECT_EQ(control.passes, 1);
    // The late repaint is harmless once it is served.
    EXPECT_TRUE(control.ServeOneRepaint());
}

TEST(PropagationControl, StopAloneLetsThePassFinishAndTheWorkerEnd) {
    FakePropagation control(FakePropagation::Repaints::Manual);
    control->StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() == 1; }));
    control->StopPropagation();
    EXPECT_FALSE(control->IsRunning());
    // A start after the stop joins the old worker first and continues.
    EXPECT_EQ(control->StartPropagation(), CPropagationControl::StartResult::Started);
    EXPECT_EQ(control.launches, 2);
    ASSERT_TRUE(WaitUntil([&] { return control.PendingRepaints() >= 1; }));
    control->StopWorker();
    EXPECT_EQ(control.mostInPass, 1);
}

TEST(PropagationControl, StopWhenIdleDoesNothing) {
    FakePropagation control;
    control->StopPropagation();
    control->StopWorker();
    EXPECT_FALSE(control->IsRunning());
    EXPECT_FALSE(control->HasWorker());
    EXPECT_EQ(control.passes, 0);
}

TEST(PropagationControl, ThreadThatCannotBeCreatedLeavesTheControlIdle) {
    FakePropagation control;
    control.failLaunch = true;
    EXPECT_EQ(control->StartPropagation(), CPropagationControl::StartResult::ThreadFailed);
    EXPECT_FALSE(control->IsRunning());
    EXPECT_FALSE(control->HasWorker());

    control.failLaunch = false;
    EXPECT_EQ(control->StartPropagation(), CPropagationControl::StartResult::Started);
    EXPECT_TRUE(WaitUntil([&] { return control.passes > 0; }));
    control->StopWorker();
}

} // namespace

namespace {

// A clock that moves only when the test moves it, and counts its readings.
struct FakeClock {
    std::atomic<std::int64_t> nowNs{1'000'000'000'000};
    std::atomic<int> readings{0};

    CPropagationControl::ClockFunction Function() {
        return [this] {
            ++readings;
            return CPropagationControl::Clock::time_point{std::chrono::nanoseconds(nowNs.load())};
        };
    }
    void Advance(std::chrono::nanoseconds step) { nowNs += step.count(); }
};

TEST(PropagationPacing, StopDuringAPacingWaitEndsTheWorkerAtOnce) {
    FakeClock clock;
    FakePropagation control;
    control->SetClock(clock.Function());
    control->SetSpeed(0.25);
    control.increment = 10.0; // each pass is due 40 s after the previous one
    control->StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.repaints == 1; }));
    std::this_thread::sleep_for(20ms); // well inside the 40 s wait

    const auto start = std::chrono::steady_clock::now();
    control->StopWorker();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(control.passes, 1);
    EXPECT_FALSE(control->HasWorker());
}

TEST(PropagationPacing, PassesWaitForTheirSimulatedTimeToBeDue) {
    FakeClock clock;
    FakePropagation control;
    control->SetClock(clock.Function());
    control->SetSpeed(1.0);
    control.increment = 0.1;
    control->StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.passes == 1; }));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(control.passes, 1); // the clock has not moved: pass 2 is not due

    // At 0.35 s the passes due at 0.1, 0.2 and 0.3 s run, and no more.
    clock.Advance(350ms);
    ASSERT_TRUE(WaitUntil([&] { return control.passes == 4; }));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(control.passes, 4);
    control->StopWorker();
}

TEST(PropagationPacing, ASpeedChangeWakesAWaitingWorker) {
    FakeClock clock;
    FakePropagation control;
    control->SetClock(clock.Function());
    control->SetSpeed(0.25);
    control.increment = 10.0;
    control->StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.passes == 1; }));
    control->SetSpeed(0.0); // Maximal: back to back from now on
    EXPECT_TRUE(WaitUntil([&] { return control.passes >= 20; }));
    control->StopWorker();
}

TEST(PropagationPacing, MaximalNeverReadsTheClock) {
    FakeClock clock;
    FakePropagation control;
    control->SetClock(clock.Function());
    control->SetSpeed(0.0);
    control->StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.passes >= 50; }));
    control->StopWorker();
    EXPECT_EQ(clock.readings, 0);
    EXPECT_EQ(control.repaints, control.passes); // one repaint per pass, as unpaced
}

// Passes paced a frame interval apart (0.1 s of simulated time at real time)
// are each drawn when drawing is quick, not every other one.
TEST(PropagationPacing, PassesPacedAFrameIntervalApartAreEachDrawn) {
    FakePropagation control(FakePropagation::Repaints::Draws);
    control->SetSpeed(1.0);
    control.increment = 0.1;
    control->StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return control.passes >= 6; }));
    control->StopWorker();
    EXPECT_GE(control.repaints, control.passes - 1);
}

TEST(PropagationInstability, AnUnstablePassEndsTheWorkerWithoutARepaint) {
    FakePropagation control;
    control.unstableAtPass = 3;
    control->StartPropagation();
    ASSERT_TRUE(WaitUntil([&] { return !control->IsRunning(); }));
    control->StopWorker();
    EXPECT_EQ(control.passes, 3);
    EXPECT_EQ(control.repaints, 2); // the unstable pass asks for no picture
    EXPECT_EQ(control.unstableReports, 1);
}

} // namespace
