#pragma once

#include "meshfile/import/ImportSettings.h"

#include <iosfwd>
#include <span>
#include <string>

// Reads each mesh file with the default spring constants and reports
// "FILE: ok, N nodes, S springs" on `out` or the read error on `err`.
// Returns kExitOk when every file was read, else kExitFailure.
int CheckMeshFiles(std::span<const std::string> files, std::ostream& out, std::ostream& err);

// The same for files of every kind: an imported body (the extension decides)
// is reported as "FILE: ok, N nodes, S springs, T tetrahedra, F surface
// triangles, volume V, scale X" (V in the file's units), its notes on `err`.
// With `json`, every file gives one JSON object on a line of `out`, a failed
// one {"file":..,"ok":false,"error":..} besides its message on `err`.
int CheckMeshFiles(std::span<const std::string> files, const ImportSettings& import, bool json,
                   std::ostream& out, std::ostream& err);
