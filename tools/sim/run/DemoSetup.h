#pragma once

#include "network/SimulationParameters.h"
#include "tools/sim/options/Options.h"

#include <memory>
#include <string>

class CMesh;

// The scene a demonstration leaves behind.
struct DemoOutcome {
    std::unique_ptr<CMesh> mesh;     // null when the scene could not be set up
    SimulationParameters parameters; // the set as the demonstration left it
    float time = 0.0f;               // simulated time, s (Rotation runs 70 steps)
    std::string error;               // why the scene could not be set up
};

// Runs the set-up of a demonstration, starting from `parameters`. The
// gall-bladder files are looked up in the working directory, the installed
// data folder and `executableDir`.
DemoOutcome SetUpDemo(Demonstration scene, const SimulationParameters& parameters,
                      const std::string& executableDir);
