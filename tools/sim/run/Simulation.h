#pragma once

#include "tools/sim/options/Options.h"
#include "tools/sim/run/RunEnvironment.h"

#include <iosfwd>

// Sets the scene up, applies the loads, steps it and streams the written
// states. Returns an ExitStatus; every message goes to `err`.
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err,
                  const RunEnvironment& environment);
