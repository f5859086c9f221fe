#pragma once

#include "Blocks.h"
#include "Implicit.h"
#include "Projective.h"
#include "StepRequest.h"

class MeshStorage;
namespace step {
struct Topology;
}

namespace integrate {

// What a body keeps between steps of the symplectic, implicit and projective
// integrators: their threads, the solvers' scratch and the projective factor.
// Same results for any thread count: every sum runs over fixed blocks.
class BodyIntegrator {
public:
    void SetThreads(int threads) { m_threads = threads; }
    // One step of `request.integrator` (not the explicit one), floor first.
    StepReport Step(MeshStorage& storage, const step::Topology& topology,
                    const StepRequest& request);
    const ProjectiveSolver& Projective() const { return m_projective; }

private:
    int m_threads = 0;
    Blocks m_blocks;
    ImplicitSolver m_implicit;
    ProjectiveSolver m_projective;
};

} // namespace integrate
