#pragma once

#include <string>

// The import helper's file name.
inline constexpr const char* kMesherName = "gelvora-mesher";

// Where the import helper is: beside the running program, else in the
// install's bindir, else where this build tree made it; only these fixed
// places, never a search path. Empty with `message` set when none holds an
// executable file.
std::string FindMesher(std::string& message);

// Makes FindMesher look only at `path` (tests); an empty path restores the
// fixed places.
void SetMesherPathForTesting(std::string path);
