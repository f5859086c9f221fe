// The pacing decision as plain computation: how long the worker waits after
// a pass, for each speed, when on time, early, behind and after a stall.
#include "session/worker/Pacer.h"

#include "session/worker/PropagationSpeed.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = CPacer::Clock;

const Clock::time_point t0 = Clock::time_point{} + 1000s;

// Waits within a microsecond count as equal (the due time is computed in double).
constexpr double kWaitToleranceUs = 1.0;

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void ExpectWait(Clock::duration actual, Clock::duration expected) {
    EXPECT_NEAR(Microseconds(actual), Microseconds(expected), kWaitToleranceUs);
}

struct PassCase {
    const char* name;
    double factor;
    double increment;           // simulated s of the pass
    Clock::duration sinceStart; // wall time from the start to the end of the pass
    Clock::duration wait;
};

TEST(Pacer, WaitAfterTheFirstPass) {
    const PassCase cases[] = {
        {"real time, at once", 1.0, 0.1, 0ms, 100ms},
        {"real time, partly elapsed", 1.0, 0.1, 40ms, 60ms},
        {"real time, just due", 1.0, 0.1, 100ms, 0ms},
        {"real time, late", 1.0, 0.1, 180ms, 0ms},
        {"quarter speed", 0.25, 0.1, 0ms, 400ms},
        {"four times", 4.0, 0.1, 0ms, 25ms},
        {"sixteen times", 16.0, 0.1, 0ms, 6250us},
        {"small increment", 1.0, 0.05, 10ms, 40ms},
        {"zero increment never waits", 1.0, 0.0, 0ms, 0ms},
        {"unpaced never waits", 0.0, 0.1, 0ms, 0ms},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPacer pacer;
        pacer.Restart(c.factor, t0);
        ExpectWait(pacer.AfterPass(c.increment, t0 + c.sinceStart), c.wait);
    }
}

TEST(Pacer, SimulatedTimeAccumulatesOverPasses) {
    CPacer pacer;
    pacer.Restart(1.0, t0);
    // Three passes that take no wall time: each waits for its own 0.1 s more.
    ExpectWait(pacer.AfterPass(0.1, t0), 100ms);
    ExpectWait(pacer.AfterPass(0.1, t0), 200ms);
    ExpectWait(pacer.AfterPass(0.1, t0), 300ms);
    // The wait left shrinks as wall time passes.
    ExpectWait(pacer.WaitAt(t0 + 250ms), 50ms);
    ExpectWait(pacer.WaitAt(t0 + 400ms), 0ms);
}

TEST(Pacer, AStallIsNotFollowedByABurst) {
    CPacer pacer;
    pacer.Restart(1.0, t0);
    const Clock::time_point late = t0 + 2s; // the first pass took 2 s
    // At most kMaxLag (0.25 s) of backlog is made up back to back, then
    // the passes are paced again.
    std::vector<Clock::duration> waits;
    waits.reserve(4);
    for (int pass = 0; pass < 4; ++pass) {
        waits.push_back(pacer.AfterPass(0.1, late));
    }
    ExpectWait(waits[0], 0ms);
    ExpectWait(waits[1], 0ms);
    ExpectWait(waits[2], 0ms);
    ExpectWait(waits[3], 50ms);
}

TEST(Pacer, RestartBeginsANewInterval) {
    CPacer pacer;
    pacer.Restart(0.25, t0);
    ExpectWait(pacer.AfterPass(0.1, t0), 400ms);
    pacer.Restart(16.0, t0 + 10ms); // a faster choice counts from its own start
    ExpectWait(pacer.AfterPass(0.1, t0 + 10ms), 6250us);
    pacer.Restart(0.0, t0);
    EXPECT_FALSE(pacer.IsPaced());
    ExpectWait(pacer.AfterPass(0.1, t0), 0ms);
}

TEST(PropagationSpeed, FactorsOfTheChoice) {
    EXPECT_EQ(SpeedFactor(PropagationSpeed::Quarter), 0.25);
    EXPECT_EQ(SpeedFactor(PropagationSpeed::RealTime), 1.0);
    EXPECT_EQ(SpeedFactor(PropagationSpeed::Four), 4.0);
    EXPECT_EQ(SpeedFactor(PropagationSpeed::Sixteen), 16.0);
    EXPECT_EQ(SpeedFactor(PropagationSpeed::Maximum), 0.0);
    EXPECT_EQ(kDefaultSpeed, PropagationSpeed::RealTime);
}

} // namespace
