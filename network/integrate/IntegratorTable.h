#pragma once

#include "Integrator.h"
#include "StepRequest.h"

#include <span>
#include <string_view>

class MeshStorage;
class MeshStepper;
namespace integrate {
class BodyIntegrator;
}
namespace fem {
class ElasticElements;
}

// What one step of an integrator works on: the mesh's storage, its stepper
// (the topology and the mesh's pool) and, for an integrator that keeps
// state, the body's (null for the others).
struct IntegratorStepContext {
    MeshStorage& storage;
    MeshStepper& stepper;
    integrate::BodyIntegrator* state;
    const StepRequest& request;
    fem::ElasticElements* elastic = nullptr; // the mesh's elements; null: none
};

// One integrator, as the rest of the program knows it: a row of the table.
// A new integrator is an enumerator, a row, its stepping code and, if it keeps
// state between steps, a member of BodyIntegrator; its label is the string
// after IDS_INTEGRATOR_EXPLICIT by its enumerator.
struct IntegratorRow {
    Integrator integrator;
    std::string_view name; // lower-case, as on command lines and in files
    bool keepsState;       // steps with a BodyIntegrator
    // One step: the loads, the springs, the floor's contact and the update.
    StepReport (*step)(const IntegratorStepContext& context);
    // The largest stable increment of one mode (squared angular frequency,
    // damping rate), or some value at or past `bound`; infinity: any.
    double (*modeIncrement)(double omegaSquared, double gamma, double bound);
};

// Every integrator, in the order of their enumerators.
std::span<const IntegratorRow> IntegratorTable();
const IntegratorRow& IntegratorRowOf(Integrator integrator);
