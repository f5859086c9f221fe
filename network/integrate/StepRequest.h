#pragma once

#include "Integrator.h"
#include "network/step/Loads.h"

#include <optional>

// One step of a body: the step values of the parameter set, the field forces
// and the floor. With the explicit integrator and no field forces it is
// exactly CMesh::Step or CMesh::StepWithFloor.
struct StepRequest {
    Integrator integrator = Integrator::Explicit;
    float timeIncrement = 0.1f; // s
    float minNodeForce = 0.05f; // threshold of the explicit step's retries
    float gravity = 0.0f;       // m/s^2 along -y: a force mass * gravity on every node
    float drag = 0.0f;          // air drag: a force -drag * velocity on every node
    std::optional<float> floorHeight;
    int projectiveIterations = 10; // local/global rounds of the projective step

    step::FieldForces Fields() const { return {gravity, drag}; }
};

// What a step of the implicit or projective integrator did.
struct StepReport {
    int iterations = 0;       // conjugate-gradient iterations (implicit), rounds (projective)
    int solverIterations = 0; // projective: conjugate-gradient iterations over all rounds
    double residual = 0.0;    // implicit: final relative residual
    bool converged = true;    // every solve reached its tolerance before its cap
    bool factorised = true;   // projective: false when the system was not positive definite
};
