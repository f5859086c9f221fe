#pragma once

#include "Topology.h"
#include "network/storage/MeshStorage.h"

#include <cstdint>

// The sweep's two loops over a mesh's flat storage: evaluating a run of
// springs (by record) and updating a run of nodes. Both apply the rules of
// SpringRule.h and NodeRule.h, the same that CSpring::ComputeForce and
// CNode::Propagate apply.
namespace step {

struct StepArrays {
    NodeMotion* motion;
    NodeMotion* saved;
    Float4* externalForce;
    Float4* totalForce;
    Float4* acceleration;
    float* mass;
    float* lastForceMagnitude;
    bool* fixed;
    SpringSlot* const* chunks;
    const Topology* topology;

    explicit StepArrays(MeshStorage& storage, const Topology& t)
        : motion(storage.motion.get()), saved(storage.saved.get()),
          externalForce(storage.externalForce.get()), totalForce(storage.totalForce.get()),
          acceleration(storage.acceleration.get()), mass(storage.mass.get()),
          lastForceMagnitude(storage.lastForceMagnitude.get()), fixed(storage.fixed.get()),
          chunks(storage.Chunks()), topology(&t) {}

    SpringSlot& Spring(std::int32_t slot) const {
        return chunks[static_cast<std::size_t>(slot) >> MeshStorage::kChunkShift]
                     [static_cast<std::size_t>(slot) & MeshStorage::kChunkMask];
    }
};

enum class Attempt { First, Retry };

// The spring law for `count` springs by record.
void EvaluateSprings(const StepArrays& arrays, const std::int32_t* slots, std::int32_t count);

// The node updates of nodes [first, end) with the floor clamp where `floor`
// (the first attempt saves each node's state first); returns the largest
// absolute force change of the run.
template <Attempt attempt, bool floor>
float UpdateNodes(const StepArrays& arrays, std::int32_t first, std::int32_t end, float h,
                  float floorHeight);

} // namespace step
