#pragma once

#include "Options.h"

#include <iosfwd>

// Builds the mesh, applies the loads, steps it and streams the written
// states. Returns an ExitStatus; every message goes to `err`, with the
// progress line only when `errIsTerminal`.
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err,
                  bool errIsTerminal);
