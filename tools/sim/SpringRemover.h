#pragma once

#include "Options.h"
#include "StateWriter.h"

#include <cstdint>
#include <iosfwd>

class CMesh;

// Applies a run's --cut planes and its tear strain (given, or from a loaded
// state; infinity: none) to the mesh between steps and counts what they removed.
class CSpringRemover {
public:
    CSpringRemover(const SimOptions& options, float tearStrain);

    // Whether the run asked for cuts or tearing at all.
    bool Active() const { return m_active; }
    // Before the first step (step 0): the cuts scheduled for it.
    void BeforeFirstStep(CMesh& mesh);
    // At the end of step `step`: tearing first, as part of the step, then the
    // cuts scheduled after it in command-line order.
    void AfterStep(CMesh& mesh, std::int64_t step);
    // The same after a session's pass, which has done the tearing itself and
    // removed `torn` springs.
    void AfterPass(CMesh& mesh, std::int64_t step, std::int64_t torn);
    const SpringRemovals& Removals() const { return m_removals; }
    // "gelvora-sim: springs removed: N by cuts, M by tearing".
    void WriteSummary(std::ostream& err) const;

private:
    void ApplyCuts(CMesh& mesh, std::int64_t step);

    const SimOptions& m_options;
    float m_tearStrain;
    bool m_active;
    SpringRemovals m_removals;
};
