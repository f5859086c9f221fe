#pragma once

#include "Blocks.h"
#include "Implicit.h"
#include "Projective.h"
#include "StepRequest.h"
#include "network/step/Kernels.h"

#include <vector>

class MeshStorage;
namespace fem {
class ElasticElements;
}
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
    using Solve = StepReport (*)(BodyIntegrator& state, Blocks& blocks,
                                 const step::StepArrays& arrays, const StepRequest& request);
    // One step: the floor's contact first, then the elastic elements' forces
    // (when there are any) into the loads, then `solve` (the integrator's
    // loads, springs and update) on the pool's threads.
    StepReport Step(MeshStorage& storage, const step::Topology& topology, step::ThreadPool& pool,
                    const StepRequest& request, Solve solve,
                    fem::ElasticElements* elastic = nullptr);
    // The elements of the step under way; null: none.
    fem::ElasticElements* Elastic() const { return m_elastic; }
    ImplicitSolver& Implicit() { return m_implicit; }
    ProjectiveSolver& Projective() { return m_projective; }
    const ProjectiveSolver& Projective() const { return m_projective; }

private:
    Blocks m_blocks;
    ImplicitSolver m_implicit;
    ProjectiveSolver m_projective;
    fem::ElasticElements* m_elastic = nullptr;
    std::vector<Float4> m_loads; // external and elastic forces of the step
};

} // namespace integrate
