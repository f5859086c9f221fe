#pragma once

// Bodies for the integrators' measurements and the blow-up search over them.
#include "meshfile/MeshReader.h"
#include "network/Mesh.h"
#include "network/integrate/StepRequest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bodies {

struct Body {
    std::string name;
    std::function<std::unique_ptr<CMesh>()> build;
};

inline std::unique_ptr<CMesh> Lattice(int n, float mass, float springConstant) {
    auto mesh = std::make_unique<CMesh>(n, n, n, mass);
    mesh->BuildLattice(true, springConstant, 0.4f, 0.0f);
    return mesh;
}

inline std::unique_ptr<CMesh> File(const std::string& name) {
    return ReadMeshFile(std::string(GELVORA_SOURCE_DATA_DIR) + "/" + name, 1.5f, 0.4f, 0.0f);
}

// A small deterministic velocity in every component of every node, which
// sets every mode going.
inline void Kick(CMesh& mesh) {
    std::uint32_t state = 12345u;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        float v[3];
        for (float& c : v) {
            state = state * 1664525u + 1013904223u;
            c = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.02f;
        }
        mesh.m_nodes[n].m_velocity.Set(v[0], v[1], v[2]);
    }
}

// Largest distance of the nodes from the first node's start, for the size.
inline double Extent(const CMesh& mesh) {
    double extent = 0.0;
    const CNode* nodes = mesh.Nodes();
    for (std::int32_t a = 0; a < mesh.m_nodeCount; ++a) {
        for (int c = 0; c < 3; ++c) {
            extent = std::max(extent, std::abs(static_cast<double>(nodes[a].m_position[c]) -
                                               nodes[0].m_position[c]));
        }
    }
    return extent;
}

// A blow-up within `steps` steps of h: a non-finite state or a node further
// than ten body sizes from where it started.
inline bool BlowsUp(const Body& body, const StepRequest& request, int steps, int threads) {
    auto mesh = body.build();
    mesh->SetStepThreads(threads);
    Kick(*mesh);
    const double limit = 10.0 * std::max(Extent(*mesh), 1e-3);
    std::vector<std::array<float, 3>> start(static_cast<std::size_t>(mesh->m_nodeCount));
    for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
        const CVector& p = mesh->m_nodes[n].m_position;
        start[static_cast<std::size_t>(n)] = {p[0], p[1], p[2]};
    }
    for (int s = 0; s < steps; ++s) {
        mesh->Advance(request);
        if ((s % 10) != 9 && s != steps - 1) {
            continue;
        }
        for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
            const CVector& p = mesh->m_nodes[n].m_position;
            for (int c = 0; c < 3; ++c) {
                const double d =
                    std::abs(static_cast<double>(p[c]) -
                             start[static_cast<std::size_t>(n)][static_cast<std::size_t>(c)]);
                if (!std::isfinite(p[c]) || !(d <= limit)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The smallest increment that blows up, by doubling from `from` (stable) and
// then bisecting to 1 %; `ceiling` when none up to it does.
inline double BlowUpIncrement(const Body& body, StepRequest request, int steps, int threads,
                              double from, double ceiling) {
    double low = from;
    double high = from;
    for (;;) {
        high = std::min(high * 2.0, ceiling);
        request.timeIncrement = static_cast<float>(high);
        if (BlowsUp(body, request, steps, threads)) {
            break;
        }
        low = high;
        if (high >= ceiling) {
            return ceiling;
        }
    }
    while (high - low > 0.01 * low) {
        const double mid = 0.5 * (low + high);
        request.timeIncrement = static_cast<float>(mid);
        (BlowsUp(body, request, steps, threads) ? high : low) = mid;
    }
    return high;
}

} // namespace bodies
