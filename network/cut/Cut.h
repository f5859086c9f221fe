#pragma once

#include "Crossing.h"

#include <cstdint>
#include <span>
#include <vector>

class CMesh;
class CSpring;

// Cuts on a whole mesh. The finders only read the mesh and list springs in
// index order: by their first end's index, then by their place in its list.
// Whoever steps the mesh must be kept out while springs are removed (the
// window's mesh lock); the next step rebuilds its tables by itself.

// Every spring whose ends lie on the two sides of the plane.
std::vector<CSpring*> SpringsCutByPlane(const CMesh& mesh, const CutPlane& plane);

// Every spring whose drawn line crosses one of the pieces of the stroke, a
// polyline of screen points. `onScreen` holds each node's projected position,
// by node index; a node that is not on the screen (behind the eye) is given
// as NaN, so that its springs are never cut. With fewer points than nodes,
// nothing is cut. While a stroke grows, its new pieces alone (from the last
// point already cut on) find what it newly crosses.
std::vector<CSpring*> SpringsCrossingStroke(const CMesh& mesh,
                                            std::span<const ScreenPoint> onScreen,
                                            std::span<const ScreenPoint> stroke);

// Remove what the two finders list, and the elastic elements the cut
// crosses (network/fem/ElasticCut.h); each returns how many springs went.
std::int64_t CutByPlane(CMesh& mesh, const CutPlane& plane);
std::int64_t CutByStroke(CMesh& mesh, std::span<const ScreenPoint> onScreen,
                         std::span<const ScreenPoint> stroke);
