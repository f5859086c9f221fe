#pragma once

#include <string>

// The folder the demonstration data is installed to (<prefix>/share/gelvora).
std::string InstalledDataDir();

// Where the data file `name` is: the working directory first, then
// `installDataDir`, then `executableDir`/../share/gelvora (an installed tree
// moved elsewhere), then `executableDir` (empty folders are skipped). When
// none of them holds it, `name` itself, so that opening it reports the
// missing file under the name the user knows.
std::string FindDataFile(const std::string& name, const std::string& executableDir,
                         const std::string& installDataDir = InstalledDataDir());
