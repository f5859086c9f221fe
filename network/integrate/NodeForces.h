#pragma once

#include "Blocks.h"
#include "StepRequest.h"
#include "network/step/Contacts.h"
#include "network/step/FixedRule.h"
#include "network/step/Kernels.h"
#include "network/step/Loads.h"
#include "network/step/MassRule.h"
#include "network/step/SpringRule.h"

#include <cmath>
#include <cstdint>

// What every integrator but the explicit one shares: the floor, one spring
// evaluation, the nodes' force sums and what a step leaves in the nodes.
namespace integrate {

struct Vec3 {
    float x, y, z;
};

// The contact stage: the floor over nodes [first, end).
inline void ClampToFloor(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                         float floorHeight) {
    const step::IntegratorFloor floor{floorHeight};
    for (std::int32_t n = first; n < end; ++n) {
        NodeMotion& m = a.motion[n];
        floor.Touch(m.position, m.velocity, a.fixed[n]);
    }
}

// Every spring once, by the law of the explicit step, at the current state.
inline void EvaluateAllSprings(Blocks& blocks, const step::StepArrays& a) {
    const auto& springs = a.topology->springs;
    blocks.ForRuns(static_cast<std::int32_t>(springs.size()),
                   [&](std::int32_t first, std::int32_t end) {
                       step::EvaluateSprings(a, springs.data() + first, end - first);
                   });
}

// The force on node n: its load (its external force, with the elastic
// elements' force where there are elements), its signed spring forces in list
// order, then the loads stage's field forces (weight and drag at the current
// velocity), each addition rounded to float.
inline Vec3 NodeForce(const step::StepArrays& a, std::int32_t n, const StepRequest& r) {
    const float* e = a.load[n].v;
    Vec3 sum{e[0], e[1], e[2]}; // in registers: an array here slows the sum down
    const auto& t = *a.topology;
    for (std::int32_t i = t.entryStart[static_cast<std::size_t>(n)];
         i < t.entryStart[static_cast<std::size_t>(n) + 1]; ++i) {
        const std::uint32_t entry = t.entries[static_cast<std::size_t>(i)];
        const float* s = a.ForceAt(step::Topology::RecordOf(entry)).force;
        const float sign = step::Topology::SignOf(entry);
        sum.x += s[0] * sign;
        sum.y += s[1] * sign;
        sum.z += s[2] * sign;
    }
    float f[3] = {sum.x, sum.y, sum.z};
    step::SubtractFieldForces<step::ZeroFieldTerms::Skipped>(f, a.mass[n], a.motion[n].velocity,
                                                             r.Fields());
    return {f[0], f[1], f[2]};
}

// Leaves in node n what the explicit step leaves: the state at the start of
// the step, the force used, its magnitude and the acceleration it gives.
inline void RecordForce(const step::StepArrays& a, std::int32_t n, Vec3 f) {
    a.saved[n] = a.motion[n];
    float* total = a.totalForce[n].v;
    total[0] = f.x;
    total[1] = f.y;
    total[2] = f.z;
    const double fx = f.x, fy = f.y, fz = f.z;
    a.lastForceMagnitude[n] = static_cast<float>(std::sqrt(fx * fx + fy * fy + fz * fz));
    float* acc = a.acceleration[n].v;
    const float m = a.mass[n];
    if (step::MassAccelerates(m)) {
        acc[0] = f.x / m;
        acc[1] = f.y / m;
        acc[2] = f.z / m;
    } else {
        acc[0] = acc[1] = acc[2] = 0.0f;
    }
}

// The fixed-node rule at the start of a step: true for a fixed node, whose
// step start is then its state.
inline bool HoldFixed(const step::StepArrays& a, std::int32_t n) {
    if (!step::Held(a.fixed[n])) {
        return false;
    }
    a.saved[n] = a.motion[n];
    return true;
}

// Nodes whose velocity an integrator solves for: neither fixed nor of a mass
// that cannot accelerate (those keep their velocity).
inline bool Moves(const step::StepArrays& a, std::int32_t n) {
    return !step::Held(a.fixed[n]) && step::MassAccelerates(a.mass[n]);
}

} // namespace integrate
