#include "session/worker/Pacer.h"

void CPacer::Restart(double factor, Clock::time_point now) {
    m_factor = factor > 0.0 ? factor : 0.0;
    m_origin = now;
    m_simulated = 0.0;
}

CPacer::Clock::time_point CPacer::Due() const {
    const std::chrono::duration<double> wall(m_simulated / m_factor);
    return m_origin + std::chrono::duration_cast<Clock::duration>(wall);
}

CPacer::Clock::duration CPacer::AfterPass(double increment, Clock::time_point now) {
    if (!IsPaced()) {
        return Clock::duration::zero();
    }
    m_simulated += increment;
    const Clock::time_point due = Due();
    if (now - due > kMaxLag) {
        // Behind by more than the backlog allows: forget the excess, so a
        // slow stretch is not followed by a burst.
        m_origin += (now - due) - kMaxLag;
    }
    return WaitAt(now);
}

CPacer::Clock::duration CPacer::WaitAt(Clock::time_point now) const {
    if (!IsPaced()) {
        return Clock::duration::zero();
    }
    const Clock::duration wait = Due() - now;
    return wait > Clock::duration::zero() ? wait : Clock::duration::zero();
}
