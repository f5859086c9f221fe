/*
 * Runs one step of a body by preparing the blocks, gathering the step's loads and handing both to
 * the given solve function, whose report it returns.
 */
#include "BodyIntegrator.h"

#include "NodeForces.h"
#include "network/fem/ElasticElements.h"

namespace integrate {

StepReport BodyIntegrator::Step(MeshStorage& storage, const step::Topology& topology,
                                step::ThreadPool& pool, const StepRequest& request, Solve solve,
                                fem::ElasticElements* elastic) {
    m_blocks.Prepare(topology.nodeCount, pool);
    step::StepArrays arrays(storage, topology);
    if (request.floorHeight) {
        const float floor = *request.floorHeight;
        m_blocks.ForEach(
            [&](std::int32_t first, std::int32_t end) { ClampToFloor(arrays, first, end, floor); });
    }
    // Set for the length of the solve, which reads it through Elastic(), and cleared afterwards.
    m_elastic = elastic;
    if (elastic) {
        elastic->ComputeForces(pool, storage.motion.get(), storage.mass.get());
        const auto count = static_cast<std::size_t>(topology.nodeCount);
        // The elastic forces are added to a copy, so the stored external forces do not grow from
        // step to step.
        m_loads.assign(storage.externalForce.get(), storage.externalForce.get() + count);
        fem::AddElasticForces(*elastic, m_loads.data(), topology.nodeCount);
        arrays.load = m_loads.data();
    }
    const StepReport report = solve(*this, m_blocks, arrays, request);
    m_elastic = nullptr;
    return report;
}

} // namespace integrate
