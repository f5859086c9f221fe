#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CMesh;

// What a surface shows once springs are gone: which of a face's sides are
// still springs, and the faces that cuts open inside a tetrahedral body.

class CSpring;

// The first spring of a's list that joins nodes a and b, or null. Linear in a's springs.
const CSpring* SpringJoining(const CMesh& mesh, std::int32_t a, std::int32_t b);
inline bool Joined(const CMesh& mesh, std::int32_t a, std::int32_t b) {
    return SpringJoining(mesh, a, b) != nullptr;
}

// Bit k set when side k of the face (corner k to corner k + 1, the last to
// the first) is a spring. Corners must be nodes of the mesh.
unsigned int SpringSides(const CMesh& mesh, std::span<const std::int32_t> corners);

// The faces of the intact tetrahedra (four nodes joined pairwise by springs)
// that belong to one of them only, three node indices each, counter-clockwise
// seen from outside (the tetrahedron's fourth node behind, at the current
// positions), in order of their sorted corners. For a tetrahedral body this
// is its surface as its springs now make it; a body of no tetrahedra has none.
// About the springs times the square of the nodes' spring counts.
std::vector<std::int32_t> TetrahedralSurface(const CMesh& mesh);
