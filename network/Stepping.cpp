#include "Mesh.h"
#include "step/MeshStepper.h"

void CMesh::SetStepThreads(int threads) {
    m_stepThreads = threads;
    if (m_stepper) {
        m_stepper->SetThreads(threads);
    }
}

// Flags are never reset around the pass, so a pass that starts with flags
// left set can skip a spring at both ends; such a spring keeps its force.
void CMesh::ComputeSpringForces() {
    if (!m_stepper) {
        m_stepper.reset(new MeshStepper());
        m_stepper->SetThreads(m_stepThreads);
    }
    m_stepper->ComputeSpringForces(*this, m_storage.get());
}

void CMesh::Step(float timeIncrement, float minNodeForce) {
    if (!m_stepper) {
        m_stepper.reset(new MeshStepper());
        m_stepper->SetThreads(m_stepThreads);
    }
    m_stepper->Step(*this, m_storage.get(), timeIncrement, minNodeForce, false, 0.0f);
}

void CMesh::StepWithFloor(float timeIncrement, float minNodeForce, float floorHeight) {
    if (!m_stepper) {
        m_stepper.reset(new MeshStepper());
        m_stepper->SetThreads(m_stepThreads);
    }
    m_stepper->Step(*this, m_storage.get(), timeIncrement, minNodeForce, true, floorHeight);
}
