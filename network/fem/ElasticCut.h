#pragma once

#include "network/cut/Crossing.h"

#include <cstdint>
#include <span>

class CMesh;

// Cutting and tearing of elastic bodies, beside the springs' (network/cut/):
// an element goes when the cut crosses it, or when it is strained past the
// tear strain. Its nodes keep their springs' fate; a node left without
// elements keeps its mass and moves freely. Each returns the elements removed.
namespace fem {

// Elements with corners on both sides of the plane.
std::int64_t RemoveElementsCutByPlane(CMesh& mesh, const CutPlane& plane);
// Elements with an edge whose drawn line crosses a piece of the stroke (as
// SpringsCrossingStroke tells for a spring).
std::int64_t RemoveElementsCrossingStroke(CMesh& mesh, std::span<const ScreenPoint> onScreen,
                                          std::span<const ScreenPoint> stroke);
// Elements whose largest principal strain exceeds `tearStrain` (infinity or
// NaN: none).
std::int64_t RemoveOverstrainedElements(CMesh& mesh, float tearStrain);

} // namespace fem
