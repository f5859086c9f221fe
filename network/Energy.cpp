/*
 * Adds up a mesh's kinetic, gravitational, spring and elastic energy from the flat storage and the
 * stepper's tables. PreparedStepper has to come first, since the topology is asked from the
 * stepper it returns; without one nothing is summed. The sums made here run in double, so that
 * small terms are less easily lost in a large total.
 */
#include "Energy.h"

#include "Mesh.h"
#include "fem/ElasticElements.h"
#include "step/MeshStepper.h"
#include "step/Topology.h"
#include "storage/MeshStorage.h"

#include <cmath>
#include <cstddef>

namespace {

// Widens each component before squaring, so a large velocity cannot overflow float; (3, 4, 0)
// gives 25.
double SquaredNorm(const float* v) {
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double element = v[axis];
        sum += element * element;
    }
    return sum;
}

} // namespace

// Over the flat storage, in the order of the node walk: nodes by index, and
// each spring at its first end, in that node's list order (the entries with
// sign +1 of the step's tables).
MeshEnergy ComputeEnergy(const CMesh& mesh, float gravity) {
    MeshEnergy energy;
    MeshStepper* stepper = mesh.PreparedStepper();
    if (stepper == nullptr) {
        return energy;
    }
    const step::Topology& t = stepper->IndexedTopology();
    MeshStorage& storage = *mesh.m_storage;
    const NodeMotion* motion = storage.motion.get();
    for (std::int32_t n = 0; n < t.nodeCount; ++n) {
        // Fixed nodes are left out, whatever velocity they carry.
        if (!storage.fixed[static_cast<std::size_t>(n)]) {
            energy.kinetic +=
                0.5 * storage.mass[static_cast<std::size_t>(n)] * SquaredNorm(motion[n].velocity);
        }
    }
    if (gravity != 0.0f) {
        // A fixed node's weight does no work: its height does not change.
        for (std::int32_t n = 0; n < t.nodeCount; ++n) {
            if (!storage.fixed[static_cast<std::size_t>(n)]) {
                // Height is measured from y = 0, so the sum can be negative and only its changes
                // carry meaning.
                energy.gravitational +=
                    static_cast<double>(storage.mass[static_cast<std::size_t>(n)]) * gravity *
                    motion[n].position[1];
            }
        }
    }
    for (std::int32_t n = 0; n < t.nodeCount; ++n) {
        const float* first = motion[n].position;
        for (std::int32_t e = t.entryStart[static_cast<std::size_t>(n)];
             e < t.entryStart[static_cast<std::size_t>(n) + 1]; ++e) {
            const std::uint32_t entry = t.entries[static_cast<std::size_t>(e)];
            // Both ends list the spring; counting it only at the first keeps its energy from being
            // added twice.
            if (step::Topology::IsSecondEnd(entry)) {
                continue;
            }
            const std::int32_t slot = step::Topology::SlotOf(entry);
            const float* second = motion[t.SpringOf(slot).SecondEnd()].position;
            const SpringParameters& spring = storage.Parameters(slot);
            double squaredLength = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                const double d = static_cast<double>(first[axis]) - second[axis];
                squaredLength += d * d;
            }
            // Stretching and compressing count alike through the square: length 1.5, rest length 1
            // and constant 10 give 0.5 * 10 * 0.25 = 1.25.
            const double stretch = std::sqrt(squaredLength) - spring.restLength;
            energy.spring += 0.5 * spring.springConstant * stretch * stretch;
        }
    }
    if (const fem::ElasticElements* elastic = mesh.Elastic()) {
        energy.elastic = elastic->ElasticEnergy(motion);
    }
    return energy;
}
