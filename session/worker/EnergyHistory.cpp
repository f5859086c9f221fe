/*
 * Holds a thinned, sliding window of energy samples behind one mutex. Append, Reset and Restore
 * raise m_revision when they change the curve, and CopyIfChanged copies only if the caller's
 * number differs. After a non-finite sample m_ended makes Append return early.
 */
#include "session/worker/EnergyHistory.h"

#include <cmath>
#include <utility>

bool EnergySample::IsFinite() const {
    return std::isfinite(time) && std::isfinite(kinetic) && std::isfinite(spring) &&
           std::isfinite(total);
}

bool CEnergyHistory::NeedsSample(double time) const {
    const std::lock_guard lock(m_mutex);
    // Written as a negated comparison so that a NaN time answers true and its sample can end the
    // curve.
    return !m_ended && (m_samples.empty() || !(time - m_samples.back().time < kSpacing));
}

void CEnergyHistory::Append(const EnergySample& sample) {
    const std::lock_guard lock(m_mutex);
    if (m_ended) {
        return;
    }
    if (!m_samples.empty() && sample.time < m_samples.back().time) {
        m_samples.clear(); // time ran backwards: a new run without a Reset
    }
    if (!m_samples.empty() && sample.IsFinite() && sample.time - m_samples.back().time < kSpacing) {
        return; // thinned out
    }
    m_samples.push_back(sample);
    m_ended = !sample.IsFinite();
    // A sample at 75 s drops those before 15 s. The loop stops at the latest at the sample just
    // added, so the deque never runs empty.
    while (m_samples.front().time < sample.time - kSpan) {
        m_samples.pop_front();
    }
    ++m_revision;
}

void CEnergyHistory::Reset() {
    const std::lock_guard lock(m_mutex);
    m_samples.clear();
    m_ended = false;
    ++m_revision;
}

bool CEnergyHistory::CopyIfChanged(std::uint64_t& revision, std::vector<EnergySample>& out) const {
    const std::lock_guard lock(m_mutex);
    if (revision == m_revision) {
        return false;
    }
    out.assign(m_samples.begin(), m_samples.end());
    revision = m_revision;
    return true;
}

CEnergyHistory::Kept CEnergyHistory::Keep() const {
    const std::lock_guard lock(m_mutex);
    return Kept{m_samples, m_ended};
}

void CEnergyHistory::Restore(Kept kept) {
    const std::lock_guard lock(m_mutex);
    m_samples = std::move(kept.samples);
    m_ended = kept.ended;
    ++m_revision;
}
