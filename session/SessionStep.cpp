// CSession: the step of one pass under the lock, the body's alone or beside
// a compared copy, with the time, the energy curve and the picture's mark.
// RunPass and the history's replay both step through here.

#include "network/Energy.h"
#include "network/integrate/StepRequest.h"
#include "network/step/StepPass.h"
#include "session/Session.h"
#include "session/compare/Comparison.h"

#include <array>

CSession::PassResult CSession::StepLocked() {
    const PassFloor floor = m_journalFloor;
    // Read afresh each pass: a dialog may have changed them.
    StepRequest request =
        StepRequestFor(m_parameters, floor == PassFloor::World ? m_floorHeight : std::nullopt);
    request.pull = m_hands.PullLoad(m_mesh.get()); // aimed from where its node is now
    const float timeIncrement = request.timeIncrement;
    bool stable = true;
    std::int64_t torn = 0;
    if (m_mesh && m_compared) {
        stable = RunComparedPass(request, torn);
        m_simulationTime += timeIncrement;
        ++m_passCount;
        m_dirty = true; // a stopped body shows its last finite state
        return {timeIncrement, stable, torn};
    }
    if (m_mesh) {
        const PassReport pass = StepPass(*m_mesh, request, m_bodies);
        torn = pass.springsTorn;
        stable = pass.Stable();
    }
    m_simulationTime += timeIncrement; // single precision, as shown
    ++m_passCount;
    // Only when the plot takes a new point; an unstable state always, it ends the curve.
    if (m_energyWanted.load() && (!stable || m_energyHistory.NeedsSample(m_simulationTime))) {
        AppendEnergySample();
    }
    if (stable) {
        m_dirty = true;
    }
    return {timeIncrement, stable, torn};
}

bool CSession::RunComparedPass(const StepRequest& request, std::int64_t& torn) {
    ComparedBody& compared = *m_compared;
    std::array<ComparedStepper, 2> bodies{
        ComparedStepper{m_mesh.get(), m_parameters.integrator, compared.stoppedA},
        ComparedStepper{compared.mesh.get(), compared.integrator, compared.stoppedB}};
    const float time = m_simulationTime + request.timeIncrement;
    const bool energy = m_energyWanted.load();
    compared.steppedA = !compared.stoppedA;
    compared.steppedB = !compared.stoppedB;
    // After each body's pass (the same pull by node index, aimed from where
    // each body's node is): an energy sample when its curve takes one (the
    // non-finite one ends it), and a stopped body's last finite state put
    // back unless it keeps the state its guard found.
    CEnergyHistory* histories[] = {&m_energyHistory, &m_comparedHistory};
    StepComparedPass(bodies, request, m_bodies, [&](std::size_t b, const PassReport& pass) {
        CMesh& mesh = *bodies[b].mesh;
        const bool stopped = bodies[b].stopped;
        torn += pass.springsTorn;
        if (energy && (stopped || histories[b]->NeedsSample(time))) {
            const MeshEnergy e = ComputeEnergy(mesh, m_parameters.gravity);
            histories[b]->Append({time, e.kinetic, e.Stored(), e.Total()});
        }
        if (stopped && !compared.keepStoppedState) {
            RestoreStepStart(mesh);
        }
    });
    compared.stoppedA = bodies[0].stopped;
    compared.stoppedB = bodies[1].stopped;
    return !(compared.stoppedA && compared.stoppedB);
}
