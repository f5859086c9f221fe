/*
 * Copies the parameter set's values into a new request, so later changes to the set don't reach
 * it.
 */
#include "StepRequest.h"

#include "network/SimulationParameters.h"

StepRequest StepRequestFor(const SimulationParameters& parameters,
                           std::optional<float> floorHeight) {
    StepRequest request;
    request.integrator = parameters.integrator;
    request.timeIncrement = parameters.timeIncrement;
    request.minNodeForce = parameters.minNodeForce;
    request.gravity = parameters.gravity;
    request.drag = parameters.drag;
    request.floorHeight = floorHeight;
    request.tearStrain = parameters.tearStrain;
    // With contact off, the optional stays empty and friction and thickness are dropped.
    if (parameters.contact) {
        request.contact =
            contact::ContactSettings{parameters.friction, parameters.contactThickness};
    }
    // projectiveIterations and pull still hold their defaults here: 10 rounds, no pull.
    return request;
}
