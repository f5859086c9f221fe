// CMesh::Advance: the time step by the chosen integrator, with gravity and drag.
#include "BodyIntegrator.h"
#include "IntegratorTable.h"
#include "network/Mesh.h"
#include "network/fem/ElasticElements.h"
#include "network/step/MeshStepper.h"
#include "network/storage/MeshStorage.h"

// Defined here because BodyIntegrator.h makes the type complete: deleting a merely declared class
// would skip its destructor.
void BodyIntegratorDelete::operator()(integrate::BodyIntegrator* integrator) const {
    delete integrator;
}

StepReport CMesh::Advance(const StepRequest& request) {
    MeshStepper* stepper = PreparedStepper();
    if (!stepper) {
        return {};
    }
    const IntegratorRow& row = IntegratorRowOf(request.integrator);
    // Made at the first step of an integrator that keeps state, then reused by later steps.
    if (row.keepsState && !m_integrator) {
        m_integrator.reset(new integrate::BodyIntegrator());
    }
    // An element set that is empty passes as null, so a step tests one pointer.
    fem::ElasticElements* elastic = m_elastic && !m_elastic->Empty() ? m_elastic.get() : nullptr;
    return row.step({*m_storage, *stepper, m_integrator.get(), request, elastic});
}

const integrate::BodyIntegrator* CMesh::IntegratorState() const {
    return m_integrator.get();
}
