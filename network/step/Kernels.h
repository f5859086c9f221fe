#pragma once

#include "MassRule.h"
#include "Topology.h"
#include "network/storage/MeshStorage.h"

#include <cmath>
#include <cstdint>

// The spring law and the node update on the mesh's flat storage, one spring
// or node at a time. Each line performs the IEEE operation of the rule it
// stands for, in the rule's order: float where the rule stores a float, double
// where it evaluates in double (the norms and the force magnitude). The end
// factors are 1.0, and a product with 1.0 is exact, so it is left out.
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
    for (int i = 0; i < 3; ++i) {
        d[i] = first.position[i] - second.position[i];
    }
    const double d0 = d[0];
    const double d1 = d[1];
    const double d2 = d[2];
    const float length = static_cast<float>(std::sqrt(d0 * d0 + d1 * d1 + d2 * d2));
    const float magnitude = static_cast<float>((double(spring.restLength) - double(length)) *
                                               double(spring.springConstant));
    spring.force[3] = magnitude;
    // Ends at one point give no direction: such a spring exerts no force.
    if (length == 0.0f) {
        spring.force[0] = spring.force[1] = spring.force[2] = 0.0f;
        return;
    }
    const float damping = spring.damping;
    for (int i = 0; i < 3; ++i) {
        const float u = d[i] / length;
        float w = first.velocity[i] - second.velocity[i];
        w = (w * u) * u;
        spring.force[i] = u * magnitude - w * damping;
    }
}

enum class Attempt { First, Retry };

// The node update of one attempt, with the floor clamp when `floor`; returns
// the absolute change of the node's force magnitude.
template <Attempt attempt, bool floor>
inline float UpdateNode(const StepArrays& a, std::int32_t n, float h, float floorHeight) {
    NodeMotion& now = a.motion[n];
    NodeMotion& saved = a.saved[n];
    const bool below = floor && now.position[1] < floorHeight;
    if (below) {
        now.position[1] = floorHeight;
    }
    if (attempt == Attempt::First) {
        for (int i = 0; i < 4; ++i) {
            saved.position[i] = now.position[i];
            saved.velocity[i] = below ? 0.0f : now.velocity[i];
        }
    } else if (below) {
        saved.velocity[0] = saved.velocity[1] = saved.velocity[2] = 0.0f;
    }
    if (a.fixed[n]) {
        return 0.0f;
    }

    const Topology& t = *a.topology;
    const float* external = a.externalForce[n].v;
    float force[3] = {external[0], external[1], external[2]};
    const std::int32_t end = t.entryStart[static_cast<std::size_t>(n) + 1];
    for (std::int32_t e = t.entryStart[static_cast<std::size_t>(n)]; e < end; ++e) {
        const std::uint32_t entry = t.entry[static_cast<std::size_t>(e)];
        const float* springForce = a.Spring(Topology::SlotOf(entry)).force;
        const float sign = Topology::SignOf(entry);
        for (int i = 0; i < 3; ++i) {
            force[i] = force[i] + springForce[i] * sign;
        }
    }
    const double f0 = force[0];
    const double f1 = force[1];
    const double f2 = force[2];
    const float magnitude = static_cast<float>(std::sqrt(f0 * f0 + f1 * f1 + f2 * f2));
    const float change = magnitude - a.lastForceMagnitude[n];
    a.lastForceMagnitude[n] = magnitude;

    const float mass = a.mass[n];
    const bool accelerated = MassAccelerates(mass);
    float* total = a.totalForce[n].v;
    float* acceleration = a.acceleration[n].v;
    for (int i = 0; i < 3; ++i) {
        total[i] = force[i];
        acceleration[i] = accelerated ? force[i] / mass : 0.0f;
        // The position moves with the velocity from before this update.
        now.position[i] = saved.position[i] + now.velocity[i] * h;
        now.velocity[i] = saved.velocity[i] + acceleration[i] * h;
    }
    return std::fabs(change);
}

} // namespace step
