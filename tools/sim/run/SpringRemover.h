#pragma once

#include "tools/sim/options/Options.h"
#include "tools/sim/writers/StateWriter.h"

#include <cstdint>
#include <iosfwd>

class CSession;

// Applies a run's --cut planes and its tear strain (given, or from a loaded
// state; infinity: none) to the mesh between steps and counts what they removed.
class CSpringRemover {
public:
    CSpringRemover(const SimOptions& options, float tearStrain);

    // Whether the run asked for cuts or tearing at all.
    bool Active() const { return m_active; }
    // Before the first step (step 0): the cuts scheduled for it, as commands of the session.
    void BeforeFirstStep(CSession& session);
    // After the pass of step `step`, which has done the tearing itself and
    // removed `torn` springs: the cuts scheduled after it in command-line
    // order, as commands of the session (which cut a compared copy too).
    void AfterPass(CSession& session, std::int64_t step, std::int64_t torn);
    const SpringRemovals& Removals() const { return m_removals; }
    // "gelvora-sim: springs removed: N by cuts, M by tearing".
    void WriteSummary(std::ostream& err) const;

private:
    void ApplyCuts(CSession& session, std::int64_t step);

    const SimOptions& m_options;
    bool m_active;
    SpringRemovals m_removals;
};
