#pragma once

#include "meshfile/state/StateFile.h"
#include "session/Session.h"

// What a state file of the world holds beside its mesh, as the window saves
// it (Ctrl+S) and a replayed lesson's run writes it: the state's parameters,
// floor, time and bodies, the start's bitmap name (none: no bitmap) and the
// drawing's node size.
StateSettings SavedStateSettings(const CSession::WorldState& state,
                                 const CSession::StartState* start, float nodeSize);
