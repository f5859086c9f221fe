#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

// One point of the energy plot: the sums of network/Energy.h at a simulated
// time. Model units; total = kinetic + spring.
struct EnergySample {
    double time = 0.0; // simulated seconds
    double kinetic = 0.0;
    double spring = 0.0;
    double total = 0.0;

    bool IsFinite() const;
};

// The energy curve of the last kSpan simulated seconds, handed from the
// worker to the window thread.
//
// Threads: Append may come from the worker (one call per pass, under the
// mesh lock) or from the window thread while no worker runs; Copy and Reset
// come from the window thread. One small mutex guards everything and no call
// waits for anything else while holding it, so the worker never waits longer
// than one Copy of at most kMaxSamples + 2 samples.
//
// Thinning: a pass can be far shorter than the plot can show, so kept samples
// lie at least kSpacing apart; NeedsSample tells the worker whether a pass
// would add a point at all, so that it computes the sums only then (with the
// default increment of 0.1 s, after every pass). A non-finite sample is always
// kept and ends the curve: later samples are ignored until Reset.
class CEnergyHistory {
public:
    static constexpr double kSpan = 60.0; // simulated seconds shown
    static constexpr int kMaxSamples = 1200;
    static constexpr double kSpacing = kSpan / kMaxSamples; // simulated seconds

    // False when a finite sample at `time` would be thinned out.
    bool NeedsSample(double time) const;
    void Append(const EnergySample& sample);
    // Forgets every sample (a new mesh); the next Append starts a new curve.
    void Reset();
    // When anything changed since `revision`: copies the kept samples, oldest
    // first, updates `revision` and returns true.
    bool CopyIfChanged(std::uint64_t& revision, std::vector<EnergySample>& out) const;

    // The curve as it is, and the curve put back to it (a world taken back
    // to an earlier state): the samples it holds and whether it had ended.
    struct Kept {
        std::deque<EnergySample> samples;
        bool ended = false;
    };
    Kept Keep() const;
    void Restore(Kept kept);

private:
    mutable std::mutex m_mutex;
    std::deque<EnergySample> m_samples;
    std::uint64_t m_revision = 0; // counts changes; 0 only before the first one
    bool m_ended = false;         // a non-finite sample was kept
};
