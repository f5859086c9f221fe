/*
 * Throttles a step counter that rewrites its own line, measuring from the object's construction.
 */
#include "tools/sim/run/Progress.h"

#include <ostream>

namespace {
constexpr auto kQuietPeriod = std::chrono::seconds(2);
constexpr auto kRefreshPeriod = std::chrono::milliseconds(250);
} // namespace

CProgress::CProgress(std::ostream& err, bool enabled, std::int64_t totalSteps)
    : m_err(err), m_enabled(enabled), m_total(totalSteps), m_start(Clock::now()) {}

void CProgress::Update(std::int64_t step) {
    if (!m_enabled) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // m_shown guards m_lastShown, which is unset before the first line. Updates at 1.9, 2.0, 2.1
    // and 2.25 s print at 2.0 and 2.25.
    if (now - m_start < kQuietPeriod || (m_shown && now - m_lastShown < kRefreshPeriod)) {
        return;
    }
    m_err << "\rstep " << step << '/' << m_total << std::flush;
    m_lastShown = now;
    m_shownStep = step;
    m_shown = true;
}

void CProgress::Finish(std::int64_t lastStep) {
    if (m_shown) {
        // The refresh limit may have skipped the last step.
        if (lastStep != m_shownStep) {
            m_err << "\rstep " << lastStep << '/' << m_total;
        }
        m_err << '\n' << std::flush;
        m_shown = false;
    }
}
