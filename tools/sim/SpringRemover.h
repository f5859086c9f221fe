#pragma once

#include "Options.h"
#include "StateWriter.h"

#include <cstdint>
#include <functional>
#include <iosfwd>

class CMesh;
class CSession;
struct CutPlane;

// Applies a run's --cut planes and its tear strain (given, or from a loaded
// state; infinity: none) to the mesh between steps and counts what they removed.
class CSpringRemover {
public:
    CSpringRemover(const SimOptions& options, float tearStrain);

    // Whether the run asked for cuts or tearing at all.
    bool Active() const { return m_active; }
    // Before the first step (step 0): the cuts scheduled for it, on a bare
    // mesh or as commands of a session.
    void BeforeFirstStep(CMesh& mesh);
    void BeforeFirstStep(CSession& session);
    // After the pass of step `step`, which has done the tearing itself and
    // removed `torn` springs: the cuts scheduled after it in command-line
    // order, on a bare mesh (a comparison's body) or as commands of a session.
    void AfterPass(CMesh& mesh, std::int64_t step, std::int64_t torn);
    void AfterPass(CSession& session, std::int64_t step, std::int64_t torn);
    const SpringRemovals& Removals() const { return m_removals; }
    // "gelvora-sim: springs removed: N by cuts, M by tearing".
    void WriteSummary(std::ostream& err) const;

private:
    // cut(plane) removes what the plane separates and says how many springs went.
    using CutFunction = std::function<std::int64_t(const CutPlane& plane)>;
    void ApplyCuts(const CutFunction& cut, std::int64_t step);
    static CutFunction OnMesh(CMesh& mesh);
    static CutFunction OnSession(CSession& session);

    const SimOptions& m_options;
    bool m_active;
    SpringRemovals m_removals;
};
