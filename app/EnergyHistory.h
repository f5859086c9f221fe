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
// lie at least kSpan / kMaxSamples apart; the newest sample takes the place
// of the last kept one until that one lies so far past the one before it, so
// the curve always ends at the newest state. A non-finite sample is kept and ends the
// curve: later samples are ignored until Reset.
class CEnergyHistory {
public:
    static constexpr double kSpan = 60.0; // simulated seconds shown
    static constexpr int kMaxSamples = 1200;

    void Append(const EnergySample& sample);
    // Forgets every sample (a new mesh); the next Append starts a new curve.
    void Reset();
    // When anything changed since `revision`: copies the kept samples, oldest
    // first, updates `revision` and returns true.
    bool CopyIfChanged(std::uint64_t& revision, std::vector<EnergySample>& out) const;

private:
    mutable std::mutex m_mutex;
    std::deque<EnergySample> m_samples;
    std::uint64_t m_revision = 0; // counts changes; 0 only before the first one
    bool m_ended = false;         // a non-finite sample was kept
};
