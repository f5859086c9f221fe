#pragma once

#include "network/integrate/Integrator.h"
#include "network/integrate/StepRequest.h"

#include <cstdint>
#include <memory>
#include <optional>

class CMesh;

// Two copies of one body stepped side by side with two integrators. Both
// copies sit at the same place in model space and share the external
// forces, fixed nodes, pulls (by node index) and floor, so body B steps as
// a run of its own with its integrator would; only the picture moves B
// along +x by ComparisonOffset.

// 1.25 times the body's width along x; a body without width along x takes
// its largest extent instead, and a single point 1.
float ComparisonOffset(const CMesh& mesh);

// A copy of `mesh` with every node and spring field, its lattice sizes and
// surface quads, that steps bit for bit as the original would.
std::unique_ptr<CMesh> CopyBody(const CMesh& mesh);

// One step of `request.integrator`; the first node whose position or
// velocity is no longer finite afterwards, if any: the body then stops.
std::optional<std::int32_t> AdvanceGuarded(CMesh& mesh, const StepRequest& request);

// Gives `to` the external forces and fixed flags of `from`, node by node
// (over the nodes both have).
void ShareLoads(const CMesh& from, CMesh& to);

// Puts back, on every node, the position and velocity the last step started
// from, when all of them are finite: a stopped body then shows its last
// finite state instead of none. False, nothing changed, otherwise.
bool RestoreStepStart(CMesh& mesh);
