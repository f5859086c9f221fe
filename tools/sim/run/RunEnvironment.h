#pragma once

#include <string>

// What a run knows of the process it runs in.
struct RunEnvironment {
    bool errIsTerminal = false; // show the progress line on the error stream
    std::string executableDir;  // a last place to look for demonstration data; may be empty
};
