#include "ContactPass.h"

#include "network/Mesh.h"

namespace contact {

StepReport AdvanceWithContact(CMesh& mesh, const StepRequest& request, const BodyTable& bodies,
                              ContactReport& report) {
    ContactStage& stage = mesh.Contacts();
    stage.BeginPass(mesh, mesh.StepPool());
    StepRequest integrator = request;
    integrator.floorHeight.reset();
    StepReport step = mesh.Advance(integrator);
    report = stage.Resolve(mesh, bodies, request.contact.value_or(ContactSettings{}),
                           request.floorHeight, request.timeIncrement, mesh.StepPool());
    // The contact moved nodes after the integrator's own finite check: the
    // pass's guard reads them again.
    step.checkedNonFinite.reset();
    return step;
}

} // namespace contact
