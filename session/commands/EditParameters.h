#pragma once

#include "session/Session.h"

// Changes some fields of the session's parameter set: the set read, edit(set)
// called on the copy, the copy submitted as a command::SetParameters. For the
// one thread that changes the parameters (the window's, a runner's): a set
// another thread submits in between is overwritten.
template <typename Edit> CommandOutcome EditParameters(CSession& session, Edit edit) {
    SimulationParameters parameters = session.CurrentParameters();
    edit(parameters);
    return session.Submit(command::SetParameters{parameters});
}
