#include "BodyIntegrator.h"

#include "NodeForces.h"
#include "Symplectic.h"

namespace integrate {

StepReport BodyIntegrator::Step(MeshStorage& storage, const step::Topology& topology,
                                step::ThreadPool& pool, const StepRequest& request) {
    m_blocks.Prepare(topology.nodeCount, pool);
    const step::StepArrays arrays(storage, topology);
    if (request.floorHeight) {
        const float floor = *request.floorHeight;
        m_blocks.ForEach(
            [&](std::int32_t first, std::int32_t end) { ClampToFloor(arrays, first, end, floor); });
    }
    switch (request.integrator) {
    case Integrator::Symplectic:
        SymplecticStep(m_blocks, arrays, request);
        return {};
    case Integrator::Implicit:
        return m_implicit.Step(m_blocks, arrays, request);
    case Integrator::Projective:
        return m_projective.Step(m_blocks, arrays, request);
    case Integrator::Explicit:
        break;
    }
    return {};
}

} // namespace integrate
