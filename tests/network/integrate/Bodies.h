/*
 * Builds spring lattices and step requests for the integrator tests, and reads stepped meshes back
 * for comparison. A test advances the mesh itself, then compares its bits, measures how far two
 * meshes lie apart or checks for NaN and infinity. The readers take const meshes and keep nothing
 * between calls.
 */
#pragma once

#include "network/Mesh.h"
#include "network/integrate/StepRequest.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace testbodies {

inline std::unique_ptr<CMesh> Lattice(int nx, int ny, int nz, float mass = 0.2f,
                                      float springConstant = 1.5f, float damping = 0.4f) {
    auto mesh = std::make_unique<CMesh>(nx, ny, nz, mass);
    mesh->BuildLattice(true, springConstant, damping, 0.0f);
    return mesh;
}

inline StepRequest Request(Integrator integrator, float h) {
    StepRequest r;
    r.integrator = integrator;
    r.timeIncrement = h;
    return r;
}

// Every float a step writes in the nodes, as bits.
inline std::vector<std::uint32_t> State(const CMesh& mesh) {
    // Each node adds 19 words: six vectors of three and one magnitude, position and velocity
    // first. Node 4 thus starts at index 76; a test indexes by this layout, so the two must change
    // together.
    std::vector<std::uint32_t> bits;
    const CNode* nodes = mesh.Nodes();
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = nodes[n];
        for (const CVectorView* v :
             {&node.m_position, &node.m_velocity, &node.m_totalForce, &node.m_acceleration,
              &node.m_savedPosition, &node.m_savedVelocity}) {
            for (int c = 0; c < 3; ++c) {
                bits.push_back(std::bit_cast<std::uint32_t>((*v)[c]));
            }
        }
        bits.push_back(std::bit_cast<std::uint32_t>(float{node.m_lastForceMagnitude}));
    }
    return bits;
}

// Largest distance of any node from its position in `other`.
inline double LargestDistance(const CMesh& a, const CMesh& b) {
    double largest = 0.0;
    // Runs over a's nodes, so b must have at least as many.
    for (std::int32_t n = 0; n < a.m_nodeCount; ++n) {
        for (int c = 0; c < 3; ++c) {
            // Taken per coordinate: an offset of (3, 4, 0) counts as 4. fmax drops a NaN operand,
            // so NaN positions do not raise the result; Finite detects them.
            largest = std::fmax(largest, std::abs(static_cast<double>(a.Nodes()[n].m_position[c]) -
                                                  b.Nodes()[n].m_position[c]));
        }
    }
    return largest;
}

inline bool Finite(const CMesh& mesh) {
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        for (int c = 0; c < 3; ++c) {
            if (!std::isfinite(mesh.Nodes()[n].m_position[c]) ||
                !std::isfinite(mesh.Nodes()[n].m_velocity[c])) {
                return false;
            }
        }
    }
    return true;
}

} // namespace testbodies
