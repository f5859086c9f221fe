#pragma once

#include "ContactStage.h"
#include "network/integrate/StepRequest.h"

class CMesh;

namespace contact {

// The integrator's step of a world with contact (request.contact set): the
// starts noted, CMesh::Advance without the floor, then the contact stage with
// the request's floor as one of its colliders.
StepReport AdvanceWithContact(CMesh& mesh, const StepRequest& request, const BodyTable& bodies,
                              ContactReport& report);

} // namespace contact
