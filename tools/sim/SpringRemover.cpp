/*
 * Carries out the cuts scheduled for a step and totals the springs lost to cuts and to tearing. A
 * bare mesh and a session are wrapped into the same kind of function, so ApplyCuts serves both.
 * Tearing is only counted here, from the number the caller passes.
 */
#include "SpringRemover.h"

#include "network/Mesh.h"
#include "network/cut/Cut.h"
#include "session/Session.h"

#include <cmath>
#include <ostream>

// The options are held by reference and must outlive this object. An infinite strain, with no cuts
// and no strain given, leaves it inactive.
CSpringRemover::CSpringRemover(const SimOptions& options, float tearStrain)
    : m_options(options),
      m_active(!options.cuts.empty() || options.tearStrainGiven || std::isfinite(tearStrain)) {}

CSpringRemover::CutFunction CSpringRemover::OnMesh(CMesh& mesh) {
    return [&mesh](const CutPlane& plane) { return CutByPlane(mesh, plane); };
}

CSpringRemover::CutFunction CSpringRemover::OnSession(CSession& session) {
    return [&session](const CutPlane& plane) {
        const command::CutPlaneThrough cut{
            std::array<double, 3>{plane.point[0], plane.point[1], plane.point[2]},
            std::array<double, 3>{plane.normal[0], plane.normal[1], plane.normal[2]}};
        return session.Submit(cut).removed;
    };
}

void CSpringRemover::BeforeFirstStep(CMesh& mesh) {
    ApplyCuts(OnMesh(mesh), 0);
}

void CSpringRemover::BeforeFirstStep(CSession& session) {
    ApplyCuts(OnSession(session), 0);
}

void CSpringRemover::AfterPass(CMesh& mesh, std::int64_t step, std::int64_t torn) {
    m_removals.byTearing += torn;
    ApplyCuts(OnMesh(mesh), step);
}

void CSpringRemover::AfterPass(CSession& session, std::int64_t step, std::int64_t torn) {
    m_removals.byTearing += torn;
    ApplyCuts(OnSession(session), step);
}

void CSpringRemover::ApplyCuts(const CutFunction& cut, std::int64_t step) {
    for (const ScheduledCut& scheduled : m_options.cuts) {
        // Cuts due at the same step run in list order, each on what the former left.
        if (scheduled.afterStep == step) {
            m_removals.byCuts += cut(scheduled.plane);
        }
    }
}

void CSpringRemover::WriteSummary(std::ostream& err) const {
    err << "gelvora-sim: springs removed: " << m_removals.byCuts << " by cuts, "
        << m_removals.byTearing << " by tearing\n";
}
