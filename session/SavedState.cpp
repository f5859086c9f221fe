/*
 * Collects what a state file stores beside the mesh from a world state, the start and the
 * drawing's node size; the integrator's name is derived from the parameters.
 */
#include "session/SavedState.h"

#include "network/integrate/Integrator.h"

StateSettings SavedStateSettings(const CSession::WorldState& state,
                                 const CSession::StartState* start, float nodeSize) {
    StateSettings settings;
    settings.parameters = state.parameters;
    settings.integrator = std::string(IntegratorName(state.parameters.integrator));
    settings.floorHeight = state.floorHeight;
    settings.time = state.time;
    settings.bodies = state.bodies;
    settings.nodeSize = nodeSize;
    // Without a start the bitmap name keeps its default.
    if (start != nullptr) {
        settings.textureFile = start->textureFile;
    }
    return settings;
}
