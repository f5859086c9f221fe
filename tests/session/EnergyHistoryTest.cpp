// The energy curve handed from the worker to the window: thinning, the 60 s
// window, the end at a non-finite value, and a concurrent producer.
#include "session/worker/EnergyHistory.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace {

EnergySample At(double time, double kinetic = 1.0, double spring = 2.0) {
    return {time, kinetic, spring, kinetic + spring};
}

std::vector<EnergySample> Copy(const CEnergyHistory& history) {
    std::uint64_t revision = 0;
    std::vector<EnergySample> samples;
    history.CopyIfChanged(revision, samples);
    return samples;
}

TEST(EnergyHistory, KeepsEveryPassThatThePlotCanShow) {
    CEnergyHistory history;
    std::uint64_t revision = 0;
    std::vector<EnergySample> samples;
    EXPECT_FALSE(history.CopyIfChanged(revision, samples)); // nothing yet
    for (int pass = 0; pass <= 10; ++pass) {
        history.Append(At(0.1 * pass, pass));
    }
    ASSERT_TRUE(history.CopyIfChanged(revision, samples));
    ASSERT_EQ(samples.size(), 11u);
    EXPECT_EQ(samples[4].kinetic, 4.0);
    EXPECT_FALSE(history.CopyIfChanged(revision, samples)); // unchanged since
}

// A worker that appends only what NeedsSample asks for, with passes far
// shorter than the plot's spacing.
TEST(EnergyHistory, ThinsShortPassesAtTheSource) {
    CEnergyHistory history;
    constexpr double kStep = 1e-4;  // 500 passes per plotted point
    constexpr int kPasses = 200000; // 20 s
    int computed = 0;
    for (int pass = 0; pass <= kPasses; ++pass) {
        if (history.NeedsSample(kStep * pass)) {
            ++computed;
            history.Append(At(kStep * pass, pass));
        }
    }
    const std::vector<EnergySample> samples = Copy(history);
    EXPECT_EQ(static_cast<std::size_t>(computed), samples.size());
    EXPECT_NEAR(static_cast<double>(computed), 20.0 / CEnergyHistory::kSpacing, 2.0);
    EXPECT_EQ(samples.front().time, 0.0);
    for (std::size_t at = 1; at < samples.size(); ++at) {
        EXPECT_GE(samples[at].time - samples[at - 1].time, CEnergyHistory::kSpacing) << at;
        EXPECT_LT(samples[at].time - samples[at - 1].time, CEnergyHistory::kSpacing + 1.5 * kStep)
            << at;
    }
    // An unasked finite sample inside the spacing is dropped; a non-finite one is kept.
    history.Append(At(samples.back().time + kStep));
    EXPECT_EQ(Copy(history).size(), samples.size());
    history.Append(At(samples.back().time + kStep, std::nan("")));
    EXPECT_EQ(Copy(history).size(), samples.size() + 1);
    EXPECT_FALSE(history.NeedsSample(100.0)); // the curve has ended
}

TEST(EnergyHistory, KeepsOnlyTheLastSpan) {
    CEnergyHistory history;
    for (int pass = 0; pass <= 1000; ++pass) {
        history.Append(At(0.1 * pass)); // 100 s
    }
    const std::vector<EnergySample> samples = Copy(history);
    EXPECT_NEAR(samples.front().time, 100.0 - CEnergyHistory::kSpan, 1e-9);
    EXPECT_NEAR(samples.back().time, 100.0, 1e-9);
}

TEST(EnergyHistory, NonFiniteValueEndsTheCurveUntilReset) {
    CEnergyHistory history;
    history.Append(At(0.1));
    history.Append(At(0.2, std::numeric_limits<double>::infinity()));
    history.Append(At(0.3)); // the worker has stopped; nothing comes after the end
    std::vector<EnergySample> samples = Copy(history);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_TRUE(samples[0].IsFinite());
    EXPECT_FALSE(samples[1].IsFinite());

    history.Reset();
    EXPECT_TRUE(Copy(history).empty());
    history.Append(At(0.0));
    EXPECT_EQ(Copy(history).size(), 1u);
}

TEST(EnergyHistory, ResetIsSeenAsAChange) {
    CEnergyHistory history;
    std::uint64_t revision = 0;
    std::vector<EnergySample> samples;
    history.Append(At(1.0));
    ASSERT_TRUE(history.CopyIfChanged(revision, samples));
    history.Reset();
    ASSERT_TRUE(history.CopyIfChanged(revision, samples));
    EXPECT_TRUE(samples.empty());
}

// A worker appends while the window copies; every copy is a consistent,
// time-ordered curve (run under TSan).
TEST(EnergyHistory, WorkerAppendsWhileTheWindowCopies) {
    CEnergyHistory history;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int pass = 0; pass < 100000; ++pass) {
            if (history.NeedsSample(0.001 * pass)) {
                history.Append(At(0.001 * pass, pass));
            }
        }
        done = true;
    });
    std::uint64_t revision = 0;
    std::vector<EnergySample> samples;
    do {
        if (history.CopyIfChanged(revision, samples)) {
            for (std::size_t at = 1; at < samples.size(); ++at) {
                ASSERT_LT(samples[at - 1].time, samples[at].time);
            }
        }
    } while (!done);
    worker.join();
    EXPECT_GT(Copy(history).back().time, 99.999 - CEnergyHistory::kSpacing);
}

} // namespace
