/*
 * Binds each integrator to its name, step function and time increment function in one constant
 * table, which callers search or walk instead of switching on the enum. The explicit row calls the
 * mesh's stepper directly, while the other three go through StepBody to the body's kept state,
 * each passing its own solve.
 */
#include "IntegratorTable.h"

#include "BodyIntegrator.h"
#include "StabilityEstimate.h"
#include "Symplectic.h"
#include "network/fem/ElasticElements.h"
#include "network/step/MeshStepper.h"

#include <array>
#include <limits>

namespace {

StepReport StepExplicit(const IntegratorStepContext& c) {
    const StepRequest& r = c.request;
    if (c.elastic) {
        // The stepper is handed the same elements next, so their forces are computed first, from
        // the motion at the start of the step.
        c.elastic->ComputeForces(c.stepper.Pool(), c.storage.motion.get(), c.storage.mass.get());
    }
    const std::optional<std::int32_t> nonFinite = c.stepper.Step(
        c.storage, r.timeIncrement, r.minNodeForce, r.floorHeight, r.Fields(), c.elastic);
    StepReport report;
    // An empty result is reported as -1.
    report.checkedNonFinite = nonFinite.value_or(-1);
    return report;
}

// The other integrators share the floor's contact, done first, and the blocks.
template <class Solve> StepReport StepBody(const IntegratorStepContext& c, Solve solve) {
    // Dereferences c.state, so these three integrators need it set; the explicit step does not
    // read it.
    return c.state->Step(c.storage, c.stepper.IndexedTopology(), c.stepper.Pool(), c.request, solve,
                         c.elastic);
}

StepReport StepSymplectic(const IntegratorStepContext& c) {
    // The lambda captures nothing, which lets it convert to the plain function pointer
    // BodyIntegrator::Solve; the same holds for the two below.
    return StepBody(c, [](integrate::BodyIntegrator&, integrate::Blocks& blocks,
                          const step::StepArrays& arrays, const StepRequest& request) {
        integrate::SymplecticStep(blocks, arrays, request);
        return StepReport{};
    });
}

StepReport StepImplicit(const IntegratorStepContext& c) {
    return StepBody(c, [](integrate::BodyIntegrator& state, integrate::Blocks& blocks,
                          const step::StepArrays& arrays, const StepRequest& request) {
        return state.Implicit().Step(blocks, arrays, request, state.Elastic());
    });
}

StepReport StepProjective(const IntegratorStepContext& c) {
    return StepBody(c, [](integrate::BodyIntegrator& state, integrate::Blocks& blocks,
                          const step::StepArrays& arrays, const StepRequest& request) {
        return state.Projective().Step(blocks, arrays, request, state.Elastic());
    });
}

double AnyIncrement(double, double, double) {
    // Infinity means no upper limit on the increment, whatever the arguments.
    return std::numeric_limits<double>::infinity();
}

constexpr std::array<IntegratorRow, 4> kRows{{
    {Integrator::Explicit, "explicit", false, StepExplicit, stability::ExplicitModeIncrement},
    {Integrator::Symplectic, "symplectic", true, StepSymplectic,
     stability::SymplecticModeIncrement},
    {Integrator::Implicit, "implicit", true, StepImplicit, AnyIncrement},
    {Integrator::Projective, "projective", true, StepProjective, AnyIncrement},
}};

} // namespace

std::span<const IntegratorRow> IntegratorTable() {
    return kRows;
}

const IntegratorRow& IntegratorRowOf(Integrator integrator) {
    for (const IntegratorRow& row : kRows) {
        if (row.integrator == integrator) {
            return row;
        }
    }
    // A value without a row falls back to the first one, so the explicit row has to stay in front.
    return kRows[0];
}
