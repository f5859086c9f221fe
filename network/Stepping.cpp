#include "Mesh.h"
#include "step/MeshStepper.h"

namespace {
step::Instructions StepperInstructions(CMesh::StepInstructions instructions) {
    return instructions == CMesh::StepInstructions::Best ? step::Instructions::Best
                                                         : step::Instructions::Sse2;
}
} // namespace

MeshStepper& CMesh::Stepper() {
    if (!m_stepper) {
        m_stepper.reset(new MeshStepper());
        m_stepper->SetThreads(m_stepThreads);
        m_stepper->SetInstructions(StepperInstructions(m_stepInstructions));
    }
    return *m_stepper;
}

void CMesh::SetStepThreads(int threads) {
    m_stepThreads = threads;
    Stepper().SetThreads(threads);
}

void CMesh::SetStepInstructions(StepInstructions instructions) {
    m_stepInstructions = instructions;
    Stepper().SetInstructions(StepperInstructions(instructions));
}

// Flags are never reset around the pass, so a pass that starts with flags
// left set can skip a spring at both ends; such a spring keeps its force.
void CMesh::ComputeSpringForces() {
    Stepper().ComputeSpringForces(*this, m_storage.get());
}

void CMesh::Step(float timeIncrement, float minNodeForce) {
    Stepper().Step(*this, m_storage.get(), timeIncrement, minNodeForce, false, 0.0f);
}

void CMesh::StepWithFloor(float timeIncrement, float minNodeForce, float floorHeight) {
    Stepper().Step(*this, m_storage.get(), timeIncrement, minNodeForce, true, floorHeight);
}
