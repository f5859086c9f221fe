#pragma once

#include <cstdint>
#include <vector>

class CMesh;
class CSpring;
struct SpringForce;

// The mesh's springs in an order in which joining their ends one after the
// other (first end's ConnectTo with the second end) rebuilds every node's
// spring list in its present order. A node's list order is the order of its
// force sum, so a reloaded mesh must have it back exactly.
//
// Lists made by ConnectTo and trimmed by DetachSprings always admit such an
// order (the order of creation of the remaining springs); this finds one by
// merging the per-node lists, taking the spring met first in index order
// whenever there is a choice, so an untouched lattice keeps its build order.
std::vector<const CSpring*> SpringCreationOrder(const CMesh& mesh);

// A spring of that order as a snapshot reads it: its ends' node indices and
// its record (valid while the spring lives, its slot never moves).
struct OrderedSpring {
    std::int32_t first;
    std::int32_t second;
    const SpringForce* record;
};
std::vector<OrderedSpring> OrderedSprings(const CMesh& mesh);
