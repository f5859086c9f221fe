#pragma once

#include "Options.h"
#include "RunEnvironment.h"

#include <iosfwd>

// Sets the scene up, applies the loads, steps it and streams the written
// states. Returns an ExitStatus; every message goes to `err`.
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err,
                  const RunEnvironment& environment);
