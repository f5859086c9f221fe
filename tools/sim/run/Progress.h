#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>

// "step i/N" on one carriage-return line of a terminal, shown only once a run
// has taken more than two seconds and then refreshed a few times a second.
class CProgress {
public:
    CProgress(std::ostream& err, bool enabled, std::int64_t totalSteps);
    void Update(std::int64_t step);
    // Shows the last step and ends the line, if a line was shown, so later
    // messages start afresh.
    void Finish(std::int64_t lastStep);

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& m_err;
    bool m_enabled;
    std::int64_t m_total;
    Clock::time_point m_start;
    Clock::time_point m_lastShown;
    bool m_shown = false;
    std::int64_t m_shownStep = -1;
};
