#pragma once

#include "Blocks.h"
#include "Implicit.h"
#include "Projective.h"
#include "StepRequest.h"

class MeshStorage;
namespace step {
class ThreadPool;
struct Topology;
} // namespace step

namespace integrate {

// What a body keeps between steps of the symplectic, implicit and projective
// integrators: the solvers' scratch and the projective factor. They run on
// the mesh's pool. Same results for any thread count: every sum runs over
// fixed blocks.
class BodyIntegrator {
public:
    // One step of `request.integrator` (not the explicit one), floor first.
    StepReport Step(MeshStorage& storage, const step::Topology& topology, step::ThreadPool& pool,
                    const StepRequest& request);
    const ProjectiveSolver& Projective() const { return m_projective; }

private:
    Blocks m_blocks;
    ImplicitSolver m_implicit;
    ProjectiveSolver m_projective;
};

} // namespace integrate
