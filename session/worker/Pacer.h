#pragma once

#include <chrono>

// Keeps simulated time from running ahead of wall time: after every pass the
// worker asks how long to wait so that the simulated seconds since the start
// stay at most `factor` times the wall seconds since the start.
//
// Plain computation on the times it is given; the worker supplies a clock.
// A pacer that has fallen behind (passes slower than the factor allows)
// does not sprint to catch up: it keeps at most kMaxLag of backlog.
class CPacer {
public:
    using Clock = std::chrono::steady_clock;

    // Longest backlog kept when the passes are slower than the factor allows.
    static constexpr std::chrono::milliseconds kMaxLag{250};

    // Starts a new pacing interval at `now`. factor: simulated seconds per
    // wall second; 0 or less means unpaced (never wait).
    void Restart(double factor, Clock::time_point now);

    // A pass advanced simulated time by `increment` seconds; returns how long
    // to wait from `now` before the next pass (zero when due or behind).
    Clock::duration AfterPass(double increment, Clock::time_point now);

    // The wait still left at `now` (for a worker woken early).
    Clock::duration WaitAt(Clock::time_point now) const;

    bool IsPaced() const { return m_factor > 0.0; }

private:
    // Wall time at which the simulated time reached so far is due.
    Clock::time_point Due() const;

    double m_factor = 0.0;
    Clock::time_point m_origin{};
    double m_simulated = 0.0; // simulated seconds since m_origin
};
