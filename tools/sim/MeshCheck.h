#pragma once

#include <iosfwd>
#include <span>
#include <string>

// Reads each mesh file with the default spring constants and reports
// "FILE: ok, N nodes, S springs" on `out` or the read error on `err`.
// Returns kExitOk when every file was read, else kExitFailure.
int CheckMeshFiles(std::span<const std::string> files, std::ostream& out, std::ostream& err);
