#pragma once

#include "tools/sim/options/Options.h"
#include "tools/sim/run/RunEnvironment.h"

#include <iosfwd>

// --compare NAME: the scene twice, body A stepped with --integrator and body
// B with NAME, both with the same loads, floor and field forces. Each body
// has its own guard: one that turns non-finite stops there and the other
// runs on. The energy file has "step,time,total_A,total_B" and then
// "kinetic_A,spring_A,kinetic_B,spring_B", the cells of a stopped body empty;
// the output holds body A's last state. Returns an ExitStatus: unstable when
// either body stopped.
int RunComparison(const SimOptions& options, std::ostream& out, std::ostream& err,
                  const RunEnvironment& environment);
