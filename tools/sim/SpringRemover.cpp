/*
 * Removes springs between steps and keeps two running totals, one for cuts and one for tearing;
 * every entry point ends in the same scan of the scheduled cuts.
 */
#include "SpringRemover.h"

#include "network/Mesh.h"
#include "network/cut/Cut.h"
#include "network/cut/Tear.h"

#include <cmath>
#include <ostream>

// An explicitly given tear strain makes the remover active even when it is infinite. The options
// are held by reference and must outlive this object.
CSpringRemover::CSpringRemover(const SimOptions& options, float tearStrain)
    : m_options(options), m_tearStrain(tearStrain),
      m_active(!options.cuts.empty() || options.tearStrainGiven || std::isfinite(tearStrain)) {}

void CSpringRemover::BeforeFirstStep(CMesh& mesh) {
    ApplyCuts(mesh, 0);
}

void CSpringRemover::AfterStep(CMesh& mesh, std::int64_t step) {
    m_removals.byTearing += TearOverstretchedSprings(mesh, m_tearStrain);
    ApplyCuts(mesh, step);
}

void CSpringRemover::AfterPass(CMesh& mesh, std::int64_t step, std::int64_t torn) {
    m_removals.byTearing += torn;
    ApplyCuts(mesh, step);
}

void CSpringRemover::ApplyCuts(CMesh& mesh, std::int64_t step) {
    for (const ScheduledCut& cut : m_options.cuts) {
        // The match is exact and leaves no mark, so passing step 5 twice would run its cuts twice.
        if (cut.afterStep == step) {
            m_removals.byCuts += CutByPlane(mesh, cut.plane);
        }
    }
}

void CSpringRemover::WriteSummary(std::ostream& err) const {
    err << "gelvora-sim: springs removed: " << m_removals.byCuts << " by cuts, "
        << m_removals.byTearing << " by tearing\n";
}
