#pragma once

#include "network/step/Loads.h"

#include <cstdint>
#include <vector>

class CMesh;

// The nodes a hand with grab radius `radius` (model units) takes along with
// node `held`: those the springs join to it through nodes all nearer to it
// than `radius`, so that nothing is taken across a cut's gap or from another
// body (springs join no two bodies). Each gets the weight (1 - (d/r)^2)^2 of
// its distance d from the held node: 1 at the held node with no slope, 0 at
// the rim with no slope, so the pulled region ends without a visible edge,
// and a function of d^2 needs no square root. Positions as they are now, in
// double; sorted by node index; the held node is not among them. Empty for a
// radius that is not above 0, or a node the mesh does not have.
std::vector<step::PullMember> GrabRegion(const CMesh& mesh, std::int32_t held, double radius);

// (1 - d^2 / r^2)^2 for d^2 < r^2, else 0.
double GrabWeight(double distanceSquared, double radius);
