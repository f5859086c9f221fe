#pragma once

#include "network/BodyTable.h"
#include "network/integrate/StepRequest.h"

#include <cstdint>
#include <optional>

class CMesh;

// What one pass did to one body.
struct PassReport {
    StepReport step;                           // the integrator's report
    std::int64_t springsTorn = 0;              // springs the tearing removed
    std::optional<std::int32_t> nonFiniteNode; // the guard's first non-finite node
    std::int32_t faceContacts = 0;             // with contact: pairs of surfaces that pushed
    std::int32_t floorContacts = 0;            // with contact: nodes the floor held

    bool Stable() const { return !nonFiniteNode; }
};

// One pass of a body through its stages, in this order: the loads (the held
// pull re-aimed from where its node is now, the external and field forces),
// the internal forces (springs), the contacts (the floor), the integrator
// (CMesh::Advance runs these four), then tearing (the springs over the tear
// strain removed at once: the next pass, the picture and the sums see the new
// topology) and the finite guard. Every stage depends on positions and
// velocities only, not on the thread count.
// With request.contact the contacts come after the integrator instead, for
// every surface of `bodies` and the floor (network/contact/ContactPass.h).
PassReport StepPass(CMesh& mesh, const StepRequest& request, const BodyTable& bodies = {});

// The loads stage's pull: its force replaces the external force of its node
// (when the mesh has it), aimed from where the node is now; so for each
// node of its region that the mesh has (step::MemberForce).
void ApplyPull(CMesh& mesh, const step::Pull& pull);

// The finite guard: the first node whose position or velocity is not finite.
std::optional<std::int32_t> FirstNonFiniteNode(const CMesh& mesh);
