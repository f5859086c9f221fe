#pragma once

#include "network/integrate/Integrator.h"
#include "network/integrate/StepRequest.h"
#include "network/step/StepPass.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// A body of a comparison as its passes step it.
struct ComparedStepper {
    CMesh* mesh = nullptr;
    Integrator integrator = Integrator::Explicit;
    bool stopped = false; // its guard found a non-finite node: it steps no more
};

// One pass of a comparison, the window's and the runner's: body A's pass,
// then body B's with A's external forces and fixed nodes (ShareLoads), each
// through StepPass with `request` and its own integrator. A stopped body is
// left as it is; one whose guard finds a non-finite node stops.
// `afterPass(b, pass)` follows the pass of each body b (0: A, 1: B) that
// stepped: its energy, its cuts, what a stopped body shows. `table` names
// the bodies both meshes are made of (for contact).
void StepComparedPass(
    std::array<ComparedStepper, 2>& bodies, StepRequest request, const BodyTable& table,
    const std::function<void(std::size_t body, const PassReport& pass)>& afterPass);

// Gives `to` the external forces and fixed flags of `from`, node by node
// (over the nodes both have).
void ShareLoads(const CMesh& from, CMesh& to);

// Puts back, on every node, the position and velocity the last step started
// from, when all of them are finite: a stopped body then shows its last
// finite state instead of none. False, nothing changed, otherwise.
bool RestoreStepStart(CMesh& mesh);
