#pragma once

#include "tools/sim/options/Options.h"

#include <string>

// Empty when the outputs of a run name different files; else which two name
// the same one ("--out and --energy both write FILE"). Names are compared
// after resolving them (".", "..", symbolic links), and by device and inode
// where the file exists; the members of a VTK series and its collection take
// part. Devices, pipes and terminals are never a conflict: nothing is
// replaced there (two outputs to /dev/null are fine).
std::string CheckDistinctOutputs(const SimOptions& options);
