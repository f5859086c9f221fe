#pragma once

#include "tools/sim/options/Options.h"

#include <iosfwd>

// --replay: the lesson replayed to its end, --undo's gestures taken back,
// then the final state written as a run writes it, with --save-state's
// state file as the window saves it. Returns an ExitStatus; every message
// goes to `err`.
int RunReplay(const SimOptions& options, std::ostream& out, std::ostream& err);
