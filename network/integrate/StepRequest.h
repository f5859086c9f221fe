#pragma once

#include "Integrator.h"
#include "network/contact/ContactSettings.h"
#include "network/step/Loads.h"

#include <cstdint>
#include <limits>
#include <optional>

struct SimulationParameters;

// One pass of a body: the step values of the parameter set, the field forces,
// the floor, the held pull and the tear strain. CMesh::Advance reads the step
// values, the field forces and the floor; with the explicit integrator and no
// field forces it is exactly CMesh::Step or CMesh::StepWithFloor. StepPass
// (network/step/StepPass.h) reads all of it.
struct StepRequest {
    Integrator integrator = Integrator::Explicit;
    float timeIncrement = 0.1f; // s
    float minNodeForce = 0.05f; // threshold of the explicit step's retries
    float gravity = 0.0f;       // m/s^2 along -y: a force mass * gravity on every node
    float drag = 0.0f;          // air drag: a force -drag * velocity on every node
    std::optional<float> floorHeight;
    int projectiveIterations = 10;  // local/global rounds of the projective step
    std::optional<step::Pull> pull; // the held pull; its node's external force follows it
    // Springs stretched past rest length * (1 + tearStrain) break after the
    // step; infinity: never.
    float tearStrain = std::numeric_limits<float>::infinity();
    // Contact between surfaces, with the floor as one of its colliders
    // (network/contact/); none: the floor rule of the integrators.
    std::optional<contact::ContactSettings> contact;

    step::FieldForces Fields() const { return {gravity, drag}; }
};

// The request of a pass with the parameter set's values and the world's
// floor (none: no floor); no pull. The one place a pass's request is made.
StepRequest StepRequestFor(const SimulationParameters& parameters,
                           std::optional<float> floorHeight);

// What a step of the implicit or projective integrator did.
struct StepReport {
    int iterations = 0;       // conjugate-gradient iterations (implicit), rounds (projective)
    int solverIterations = 0; // projective: conjugate-gradient iterations over all rounds
    double residual = 0.0;    // implicit: final relative residual
    bool converged = true;    // every solve reached its tolerance before its cap
    bool factorised = true;   // projective: false when the system was not positive definite
    // Set by an integrator whose last node update checked every node: the
    // first node whose position or velocity is not finite, -1 for none. The
    // finite guard then takes it instead of reading the nodes again.
    std::optional<std::int32_t> checkedNonFinite;
};
