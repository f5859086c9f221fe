#pragma once

#include <cstdint>
#include <vector>

class CMesh;

// Which nodes hang together through springs. Parts are numbered from 0 in
// the order of their lowest node index; a node without springs is a part of
// its own.
struct MeshParts {
    std::vector<std::int32_t> partOfNode; // by node index
    std::int32_t partCount = 0;
};

// Linear in nodes and springs.
MeshParts FindConnectedParts(const CMesh& mesh);
