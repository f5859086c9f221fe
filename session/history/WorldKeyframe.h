#pragma once

#include "network/BodyTable.h"
#include "network/SimulationParameters.h"
#include "network/integrate/Integrator.h"
#include "session/MeshHands.h"
#include "session/Session.h"
#include "session/history/KeptMesh.h"
#include "session/worker/EnergyHistory.h"

#include <memory>
#include <optional>

// Everything of a session's world that a later pass, command or picture
// reads, at a pass boundary: put back, the world goes on from there bit for
// bit as it did (CSession's history). The solvers' scratch is not kept: it
// is rebuilt alike.
struct WorldKeyframe {
    std::optional<KeptMesh> mesh; // none: the session held no mesh
    SimulationParameters parameters;
    std::optional<float> floorHeight;
    float time = 0.0f;
    bool passesWithFloor = true; // the journal's floor of the passes (command::PassFloorMode)
    CMeshHands hands;
    BodyTable bodies;
    std::shared_ptr<const CSession::StartState> start;
    struct Compared {
        KeptMesh mesh;
        Integrator integrator = Integrator::Implicit;
        float offset = 0.0f;
        bool stoppedA = false;
        bool stoppedB = false;
        bool keepStoppedState = false;
        bool steppedA = true;
        bool steppedB = true;
    };
    std::optional<Compared> compared;
    CEnergyHistory::Kept energy;
    CEnergyHistory::Kept comparedEnergy;

    // The bytes it takes (the start and bitmaps, shared, not counted).
    std::size_t Bytes() const;
};
