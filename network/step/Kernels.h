#pragma once

#include "Contacts.h"
#include "Topology.h"
#include "network/storage/MeshStorage.h"

#include <cstddef>
#include <cstdint>

// The sweep's two loops over a mesh's flat storage: evaluating a run of
// springs and updating a run of nodes. Both apply the rules of SpringRule.h
// and NodeRule.h, the same that CSpring::ComputeForce and CNode::Propagate
// apply.
namespace step {

struct StepArrays {
    NodeMotion* motion;
    NodeMotion* saved;
    Float4* externalForce;
    // The force each node's update starts from: the external force, or the
    // loads stage's sum of it and the field forces for this step.
    const Float4* load;
    Float4* totalForce;
    Float4* acceleration;
    float* mass;
    float* lastForceMagnitude;
    bool* fixed;
    SpringForce* forces;
    SpringParameters* parameters;
    const Topology* topology;
    const std::int32_t* entryStart; // the topology's, for the node loop
    const std::uint32_t* entries;

    explicit StepArrays(MeshStorage& storage, const Topology& t)
        : motion(storage.motion.get()), saved(storage.saved.get()),
          externalForce(storage.externalForce.get()), load(externalForce),
          totalForce(storage.totalForce.get()), acceleration(storage.acceleration.get()),
          mass(storage.mass.get()), lastForceMagnitude(storage.lastForceMagnitude.get()),
          fixed(storage.fixed.get()), forces(storage.Forces()),
          parameters(storage.ParameterRecords()), topology(&t), entryStart(t.entryStart.data()),
          entries(t.entries.data()) {}

    SpringForce& Force(std::int32_t slot) const { return forces[slot]; }
    SpringParameters& Parameters(std::int32_t slot) const { return parameters[slot]; }
    // The force half an entry or a pass spring names, by its byte offset.
    SpringForce& ForceAt(std::uint32_t record) const {
        return *reinterpret_cast<SpringForce*>(reinterpret_cast<std::byte*>(forces) + record);
    }
    SpringParameters& ParametersAt(std::uint32_t record) const {
        return *reinterpret_cast<SpringParameters*>(reinterpret_cast<std::byte*>(parameters) +
                                                    record);
    }
    NodeMotion& MotionAt(std::uint32_t offset) const {
        return *reinterpret_cast<NodeMotion*>(reinterpret_cast<std::byte*>(motion) + offset);
    }
};

enum class Attempt { First, Retry };

// The spring law for `count` springs, on the active instructions
// (Instructions.h): the same bits on either.
void EvaluateSprings(const StepArrays& arrays, const PassSpring* springs, std::int32_t count);

// What a run of node updates found.
struct NodeRun {
    float largestChange = 0.0f; // the largest absolute force change
    // The first node of the run whose position or velocity (x, y, z) is
    // infinite or NaN after its update, -1 for none: the finite guard's
    // answer for the run, a fixed node included.
    std::int32_t firstNonFinite = -1;
};

// The node updates of nodes [first, end), each starting from its load, with
// the contact of `floor` where `withFloor` (the first attempt saves each
// node's state first).
template <Attempt attempt, bool withFloor>
NodeRun UpdateNodes(const StepArrays& arrays, std::int32_t first, std::int32_t end, float h,
                    ExplicitFloor floor);

} // namespace step
