#pragma once

#include "network/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// Small bodies made by hand for the contact tests: a tetrahedron of springs
// and a fixed square of two triangles, in one mesh.
namespace handmade {

using Point = std::array<float, 3>;

struct Body {
    std::vector<Point> nodes;
    std::vector<std::array<int, 2>> springs;
    std::vector<std::array<int, 3>> triangles; // counter-clockwise seen from outside
    bool fixed = false;
};

// A tetrahedron of side about 1 standing on its base at height `y`, its apex up.
inline Body Tetrahedron(Point at) {
    const float x = at[0], y = at[1], z = at[2];
    Body body;
    body.nodes = {
        {x - 0.5f, y, z - 0.3f}, {x + 0.5f, y, z - 0.3f}, {x, y, z + 0.6f}, {x, y + 0.8f, z}};
    body.springs = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    body.triangles = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}};
    return body;
}

// The same, apex down at `tip`.
inline Body TipDown(Point tip) {
    Body body = Tetrahedron({tip[0], tip[1] + 0.8f, tip[2]});
    body.nodes[3][1] = tip[1];
    body.triangles = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    return body;
}

// A fixed square of side 2 * half about the origin at y = 0, tilted by
// `degrees` about z (its x rising), its diagonal from (-half, -half) to (half, half).
inline Body Ground(float half, float degrees = 0.0f) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const auto c = static_cast<float>(std::cos(a) * half);
    const auto s = static_cast<float>(std::sin(a) * half);
    Body body;
    body.nodes = {{-c, -s, -half}, {c, s, -half}, {c, s, half}, {-c, -s, half}};
    body.triangles = {{0, 2, 1}, {0, 3, 2}}; // normal up
    body.fixed = true;
    return body;
}

// One mesh of the bodies, their nodes in order, every spring of constant
// `k` and damping 0.4, every node of mass `mass`.
inline std::unique_ptr<CMesh> Make(const std::vector<Body>& bodies, float mass = 0.2f,
                                   float k = 1.5f) {
    auto mesh = std::make_unique<CMesh>();
    std::int32_t count = 0;
    for (const Body& body : bodies) {
        count += static_cast<std::int32_t>(body.nodes.size());
    }
    mesh->CreateNodes(count);
    mesh->m_nodeCount = count;
    std::int32_t first = 0;
    for (const Body& body : bodies) {
        for (std::size_t n = 0; n < body.nodes.size(); ++n) {
            CNode& node = mesh->m_nodes[first + static_cast<std::int32_t>(n)];
            node.m_position.Set(body.nodes[n][0], body.nodes[n][1], body.nodes[n][2]);
            node.m_mass = mass;
            node.m_fixed = body.fixed;
        }
        for (const auto& s : body.springs) {
            mesh->m_nodes[first + s[0]].ConnectTo(mesh->m_nodes[first + s[1]], k, 0.4f, 0.0f);
        }
        for (const auto& t : body.triangles) {
            for (const int corner : t) {
                mesh->m_surfaceTriangles.push_back(first + corner);
            }
        }
        first += static_cast<std::int32_t>(body.nodes.size());
    }
    mesh->m_surface.NoteFirstSides(*mesh);
    return mesh;
}

inline double KineticEnergy(const CMesh& mesh) {
    double sum = 0.0;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.Nodes()[n];
        if (node.m_fixed) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            sum += 0.5 * double(node.m_mass) * double(node.m_velocity[c]) * node.m_velocity[c];
        }
    }
    return sum;
}

// Every node's position, x y z after each other.
inline std::vector<float> Positions(const CMesh& mesh) {
    std::vector<float> positions;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        for (int c = 0; c < 3; ++c) {
            positions.push_back(mesh.Nodes()[n].m_position[c]);
        }
    }
    return positions;
}

inline double LargestChange(const std::vector<float>& before, const std::vector<float>& after) {
    double largest = 0.0;
    for (std::size_t k = 0; k < after.size() && k < before.size(); ++k) {
        largest = std::max(largest, std::abs(double(after[k]) - before[k]));
    }
    return largest;
}

} // namespace handmade
