/*
 * Runs the scheduled cuts at their steps and keeps two running counts of removed springs. Each
 * matching cut is submitted to the session as a command whose result says how many springs it
 * took. Tearing is not done here: only its count arrives, through AfterPass.
 */
#include "tools/sim/run/SpringRemover.h"

#include "session/Session.h"

#include <cmath>
#include <ostream>

// Holds a reference to the options, so they must outlive this object.
CSpringRemover::CSpringRemover(const SimOptions& options, float tearStrain)
    : m_options(options),
      m_active(!options.cuts.empty() || options.tearStrainGiven || std::isfinite(tearStrain)) {}

void CSpringRemover::BeforeFirstStep(CSession& session) {
    ApplyCuts(session, 0);
}

void CSpringRemover::AfterPass(CSession& session, std::int64_t step, std::int64_t torn) {
    m_removals.byTearing += torn;
    ApplyCuts(session, step);
}

void CSpringRemover::ApplyCuts(CSession& session, std::int64_t step) {
    for (const ScheduledCut& scheduled : m_options.cuts) {
        // The whole list is scanned at each step, so cuts sharing an afterStep run in list order.
        if (scheduled.afterStep == step) {
            const CutPlane& plane = scheduled.plane;
            const command::CutPlaneThrough cut{{plane.point[0], plane.point[1], plane.point[2]},
                                               {plane.normal[0], plane.normal[1], plane.normal[2]}};
            m_removals.byCuts += session.Submit(cut).removed;
        }
    }
}

void CSpringRemover::WriteSummary(std::ostream& err) const {
    err << "gelvora-sim: springs removed: " << m_removals.byCuts << " by cuts, "
        << m_removals.byTearing << " by tearing\n";
}
