#pragma once

#include "tools/sim/run/RunEnvironment.h"

#include <iosfwd>
#include <span>
#include <string>

// The whole of gelvora-sim: parses the arguments after the program name and
// runs. Returns the process exit status (ExitStatus).
int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const RunEnvironment& environment);

// The --help text.
void PrintUsage(std::ostream& out);
