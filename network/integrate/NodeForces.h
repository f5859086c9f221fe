#pragma once

#include "Blocks.h"
#include "StepRequest.h"
#include "network/step/Kernels.h"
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

// A node below the floor is raised to it; a free one also stops.
inline void ClampToFloor(const step::StepArrays& a, std::int32_t first, std::int32_t end,
                         float floorHeight) {
    for (std::int32_t n = first; n < end; ++n) {
        NodeMotion& m = a.motion[n];
        if (m.position[1] < floorHeight) {
            m.position[1] = floorHeight;
            if (!a.fixed[n]) {
                m.velocity[0] = m.velocity[1] = m.velocity[2] = 0.0f;
            }
        }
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

// The force on node n: its external force, its signed spring forces in list
// order, its weight (mass * gravity along -y) and the air drag -drag * v, each
// addition rounded to float.
inline Vec3 NodeForce(const step::StepArrays& a, std::int32_t n, const StepRequest& r) {
    const float* e = a.externalForce[n].v;
    Vec3 f{e[0], e[1], e[2]};
    const auto& t = *a.topology;
    for (std::int32_t i = t.entryStart[static_cast<std::size_t>(n)];
         i < t.entryStart[static_cast<std::size_t>(n) + 1]; ++i) {
        const std::uint32_t entry = t.entries[static_cast<std::size_t>(i)];
        const float* s = a.ForceAt(step::Topology::RecordOf(entry)).force;
        const float sign = step::Topology::SignOf(entry);
        f.x += s[0] * sign;
        f.y += s[1] * sign;
        f.z += s[2] * sign;
    }
    if (r.gravity != 0.0f) {
        f.y -= a.mass[n] * r.gravity;
    }
    if (r.drag != 0.0f) {
        const float* v = a.motion[n].velocity;
        f.x -= r.drag * v[0];
        f.y -= r.drag * v[1];
        f.z -= r.drag * v[2];
    }
    return f;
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

// Nodes whose velocity an integrator solves for: neither fixed nor of a mass
// that cannot accelerate (those keep their velocity).
inline bool Moves(const step::StepArrays& a, std::int32_t n) {
    return !a.fixed[n] && step::MassAccelerates(a.mass[n]);
}

} // namespace integrate
