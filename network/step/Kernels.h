#pragma once

#include "MassRule.h"
#include "SpringRule.h"
#include "Topology.h"
#include "network/storage/MeshStorage.h"

#include <cmath>
#include <cstdint>

// What the sweep's loops work on, and the spring law on the mesh's flat
// storage one spring at a time (the vector kernels use it for the springs
// left over from their groups of four). Each line performs the IEEE operation
// of the rule it stands for, in the rule's order: float where the rule stores
// a float, double where it evaluates in double (the norm and the force
// magnitude). The end factors are 1.0, and a product with 1.0 is exact, so it
// is left out.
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

inline void EvaluateSpring(const StepArrays& a, std::int32_t slot) {
    const auto& ends = a.topology->slotEnds[static_cast<std::size_t>(slot)];
    const NodeMotion& first = a.motion[ends[0]];
    const NodeMotion& second = a.motion[ends[1]];
    SpringSlot& spring = a.Spring(slot);
    float d[3];
    float w[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = first.position[i] - second.position[i];
        w[i] = first.velocity[i] - second.velocity[i];
    }
    spring.force[3] = ApplySpringLaw(d, w, spring.restLength, spring.springConstant, spring.damping,
                                     spring.force);
}

enum class Attempt { First, Retry };

} // namespace step
