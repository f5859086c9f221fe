#include "ContactPass.h"

#include "network/Mesh.h"

namespace contact {

StepReport AdvanceWithContact(CMesh& mesh, const StepRequest& request, const BodyTable& bodies,
                              ContactReport& report) {
    ContactStage& stage = mesh.Contacts();
    stage.BeginPass(mesh, mesh.StepPool());
    StepRequest integrator = request;
    integrator.floorHeight.reset();
    const StepReport step = mesh.Advance(integrator);
    report = stage.Resolve(mesh, bodies, request.contact.value_or(ContactSettings{}),
                           request.floorHeight, request.timeIncrement, mesh.StepPool());
    return step;
}

} // namespace contact
