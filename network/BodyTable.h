#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which nodes of a mesh belong to which body. The bodies of a world are parts
// of one mesh, appended one after the other, so each body owns a contiguous
// range of node indices: body b's nodes are firstNode .. firstNode +
// nodeCount - 1, the ranges in table order without gaps, covering every node.
// An empty table stands for a mesh that is one body.
struct BodyEntry {
    std::string name;           // shown to users (a file's name, "Gitter 8x8x8")
    std::int32_t firstNode = 0; // index of the body's first node in the mesh
    std::int32_t nodeCount = 0; // nodes of the body
    bool fixed = false;         // an obstacle: every node of it is fixed
    std::string source;         // what it was made from: "lattice 8 8 8", "file PATH", "state PATH"

    friend bool operator==(const BodyEntry&, const BodyEntry&) = default;
};

struct BodyTable {
    std::vector<BodyEntry> bodies;

    std::size_t Count() const { return bodies.empty() ? 1 : bodies.size(); }
    // More than one body: the runner's outputs then name each node's body.
    bool Several() const { return bodies.size() > 1; }
    // The body owning `node` (0 for an empty table); none outside every range.
    std::optional<std::size_t> BodyOf(std::int32_t node) const {
        if (bodies.empty()) {
            return node >= 0 ? std::optional<std::size_t>(0) : std::nullopt;
        }
        const auto after = std::upper_bound(
            bodies.begin(), bodies.end(), node,
            [](std::int32_t n, const BodyEntry& body) { return n < body.firstNode; });
        if (after == bodies.begin()) {
            return std::nullopt;
        }
        const BodyEntry& body = *(after - 1);
        if (node - body.firstNode >= body.nodeCount) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(after - 1 - bodies.begin());
    }

    friend bool operator==(const BodyTable&, const BodyTable&) = default;
};
