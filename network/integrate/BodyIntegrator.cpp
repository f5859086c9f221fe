#include "BodyIntegrator.h"

#include "NodeForces.h"

namespace integrate {

StepReport BodyIntegrator::Step(MeshStorage& storage, const step::Topology& topology,
                                step::ThreadPool& pool, const StepRequest& request, Solve solve) {
    m_blocks.Prepare(topology.nodeCount, pool);
    const step::StepArrays arrays(storage, topology);
    if (request.floorHeight) {
        const float floor = *request.floorHeight;
        m_blocks.ForEach(
            [&](std::int32_t first, std::int32_t end) { ClampToFloor(arrays, first, end, floor); });
    }
    return solve(*this, m_blocks, arrays, request);
}

} // namespace integrate
