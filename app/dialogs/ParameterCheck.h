#pragma once

#include "network/SimulationParameters.h"

#include <cstdint>
#include <optional>
#include <string>

// Largest lattice the parameter dialog accepts, in nodes (x * y * z). Beyond
// it the node and spring arrays run into gigabytes and a step into seconds.
inline constexpr std::int64_t kMaxLatticeNodes = 100000;

// What is wrong with a parameter set: the control of the parameter dialog to
// correct and a message for the user in the installed language (German source).
struct ParameterProblem {
    int controlId;
    std::string message;
};

// The label of a parameter dialog's edit field ("Dämpfung", "Größe x", ...);
// empty for another id.
std::string ParameterFieldLabel(int controlId);

// The first value that the simulation cannot work with: a lattice size below
// 1, more than kMaxLatticeNodes nodes, a node mass or time increment of 0 or
// less, a negative tear strain, or any value but the tear strain that is not
// finite. Empty when the set is usable.
// `nodeSize` is the drawing's and `grabRadius` the hand's (finite, not
// negative), checked with the set as the dialog shows them.
std::optional<ParameterProblem> FindParameterProblem(const SimulationParameters& parameters,
                                                     float nodeSize, float grabRadius = 0.0f);
