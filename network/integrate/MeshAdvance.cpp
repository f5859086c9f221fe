// CMesh::Advance: the time step by the chosen integrator, with gravity and drag.
#include "BodyIntegrator.h"
#include "network/Mesh.h"
#include "network/step/MeshStepper.h"
#include "network/storage/MeshStorage.h"

#include <algorithm>
#include <vector>

void BodyIntegratorDelete::operator()(integrate::BodyIntegrator* integrator) const {
    delete integrator;
}

namespace {
// The explicit step with field forces: gravity and drag (at the velocity of
// the step's start) are added to the external forces for the step and the
// external forces restored after it, so that the retries see them as the
// nodes' own.
class FieldForces {
public:
    FieldForces(MeshStorage& storage, std::int32_t count, const StepRequest& r)
        : m_storage(storage),
          m_kept(storage.externalForce.get(), storage.externalForce.get() + count) {
        for (std::int32_t n = 0; n < count; ++n) {
            float* f = storage.externalForce[static_cast<std::size_t>(n)].v;
            const float* v = storage.motion[static_cast<std::size_t>(n)].velocity;
            f[1] -= storage.mass[static_cast<std::size_t>(n)] * r.gravity;
            for (int c = 0; c < 3; ++c) {
                f[c] -= r.drag * v[c];
            }
        }
    }
    FieldForces(const FieldForces&) = delete;
    FieldForces& operator=(const FieldForces&) = delete;
    ~FieldForces() { std::copy(m_kept.begin(), m_kept.end(), m_storage.externalForce.get()); }

private:
    MeshStorage& m_storage;
    std::vector<Float4> m_kept;
};
} // namespace

StepReport CMesh::Advance(const StepRequest& request) {
    if (request.integrator == Integrator::Explicit) {
        if (request.gravity == 0.0f && request.drag == 0.0f) {
            ExplicitStep(request);
            return {};
        }
        MeshStepper* stepper = PreparedStepper();
        if (!stepper) {
            return {};
        }
        const FieldForces fields(*m_storage, stepper->Topology().nodeCount, request);
        ExplicitStep(request);
        return {};
    }
    MeshStepper* stepper = PreparedStepper();
    if (!stepper) {
        return {};
    }
    if (!m_integrator) {
        m_integrator.reset(new integrate::BodyIntegrator());
    }
    m_integrator->SetThreads(m_stepThreads);
    return m_integrator->Step(*m_storage, stepper->Topology(), request);
}

void CMesh::ExplicitStep(const StepRequest& request) {
    if (request.floorHeight) {
        StepWithFloor(request.timeIncrement, request.minNodeForce, *request.floorHeight);
    } else {
        Step(request.timeIncrement, request.minNodeForce);
    }
}

const integrate::BodyIntegrator* CMesh::IntegratorState() const {
    return m_integrator.get();
}
