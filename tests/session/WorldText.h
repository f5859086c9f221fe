#pragma once

#include "meshfile/state/StateFile.h"
#include "network/integrate/Integrator.h"
#include "session/Session.h"

#include <optional>
#include <string>

// The world as a state file holds it, a compared copy's too, the held pull
// and the passes run: what must come back bit for bit.
inline std::string StateText(const CSession& world) {
    const CSession::WorldState state = world.TakeWorldState();
    StateSettings settings;
    settings.parameters = state.parameters;
    settings.integrator = std::string(IntegratorName(state.parameters.integrator));
    settings.floorHeight = state.floorHeight;
    settings.time = state.time;
    settings.bodies = state.bodies;
    std::string text = FormatState(state.mesh, settings);
    if (const CMesh* copy = world.ComparedMesh()) {
        text += FormatState(TakeSnapshot(*copy), settings);
    }
    const std::optional<int> pulled = world.PulledNode();
    return text + "\npasses " + std::to_string(world.PassCount()) + " pulled " +
           std::to_string(pulled.value_or(-1));
}
