#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace step {

// The loads stage: what acts on a node from outside the body. The external
// force is the node's own; the field forces act on every node: its weight
// mass * gravity along -y and the air drag -drag * velocity.
struct FieldForces {
    float gravity = 0.0f; // m/s^2 along -y
    float drag = 0.0f;    // force per unit of velocity

    bool Any() const { return gravity != 0.0f || drag != 0.0f; }
};

// Whether a field force of zero is still subtracted. It changes nothing but
// where a mass or velocity is not finite (0 * inf is NaN): the explicit step
// subtracts both terms once either is non-zero, the other integrators only
// the non-zero ones.
enum class ZeroFieldTerms { Subtracted, Skipped };

// Subtracts the field forces from the force `f` (x, y, z): the weight from y,
// then the drag from x, y and z, each operation rounded to float.
template <ZeroFieldTerms zeros>
inline void SubtractFieldForces(float* f, float mass, const float* velocity,
                                const FieldForces& fields) {
    if (zeros == ZeroFieldTerms::Subtracted || fields.gravity != 0.0f) {
        f[1] -= mass * fields.gravity;
    }
    if (zeros == ZeroFieldTerms::Subtracted || fields.drag != 0.0f) {
        for (int c = 0; c < 3; ++c) {
            f[c] -= fields.drag * velocity[c];
        }
    }
}

// A node the hand takes along with the held one (a grab radius above 0):
// pulled towards the target moved by the node's offset from the held node
// at the grab, by the weight of its distance then.
struct PullMember {
    std::int32_t node = -1;
    std::array<double, 3> offset{};     // model units: its position less the held node's
    double weight = 0.0;                // in (0, 1]
    std::array<float, 3> forceBefore{}; // its external force before the grab
};

// The held pull: one node pulled towards a target by a spring of rest
// length 0; the force replaces the node's external force before each step.
// The region's nodes, by index, get the blend of their own force before the
// grab and such a spring towards their moved target, by their weight.
struct Pull {
    int node = -1;
    std::array<double, 3> target{}; // model units
    double stiffness = 1.0;         // force per model unit
    // Null or empty: the held node alone. Immutable, shared by every pass's request.
    std::shared_ptr<const std::vector<PullMember>> region = {};
};

// stiffness x (target - position), in double.
inline std::array<double, 3> PullForce(double stiffness, const std::array<double, 3>& target,
                                       const std::array<double, 3>& position) {
    return {stiffness * (target[0] - position[0]), stiffness * (target[1] - position[1]),
            stiffness * (target[2] - position[2])};
}

// A region member's external force: (1 - w) * its force before the grab +
// w * stiffness * (target + offset - position), in double.
inline std::array<double, 3> MemberForce(const PullMember& member, double stiffness,
                                         const std::array<double, 3>& target,
                                         const std::array<double, 3>& position) {
    const std::array<double, 3> aim{target[0] + member.offset[0], target[1] + member.offset[1],
                                    target[2] + member.offset[2]};
    const std::array<double, 3> pulled = PullForce(stiffness, aim, position);
    std::array<double, 3> force{};
    for (std::size_t c = 0; c < 3; ++c) {
        force[c] = (1.0 - member.weight) * static_cast<double>(member.forceBefore[c]) +
                   member.weight * pulled[c];
    }
    return force;
}

} // namespace step
