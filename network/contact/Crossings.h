#pragma once

#include <cstdint>
#include <span>

class CMesh;

namespace contact {

// How many pairs of the triangles (three node indices each, at the mesh's
// positions now) cross: a side of one passes through the inside of the
// other. Pairs sharing a node are not counted, nor are touching ones. For
// checking a run's outcome (tests, the fuzzer), not for stepping.
std::int64_t CrossingTriangles(const CMesh& mesh, std::span<const std::int32_t> triangles);

} // namespace contact
