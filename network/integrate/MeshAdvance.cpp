// CMesh::Advance: the time step by the chosen integrator, with gravity and drag.
#include "BodyIntegrator.h"
#include "network/Mesh.h"
#include "network/step/MeshStepper.h"
#include "network/storage/MeshStorage.h"

void BodyIntegratorDelete::operator()(integrate::BodyIntegrator* integrator) const {
    delete integrator;
}

StepReport CMesh::Advance(const StepRequest& request) {
    MeshStepper* stepper = PreparedStepper();
    if (!stepper) {
        return {};
    }
    if (request.integrator == Integrator::Explicit) {
        stepper->Step(*m_storage, request.timeIncrement, request.minNodeForce, request.floorHeight,
                      request.Fields());
        return {};
    }
    if (!m_integrator) {
        m_integrator.reset(new integrate::BodyIntegrator());
    }
    return m_integrator->Step(*m_storage, stepper->Topology(), stepper->Pool(), request);
}

const integrate::BodyIntegrator* CMesh::IntegratorState() const {
    return m_integrator.get();
}
