#pragma once

#include <stdexcept>
#include <string>

// What the Python module's world refuses, each raised in Python as its own
// exception (Bindings.cpp). The messages are the runner's, without its
// program name in front.
namespace pyworld {

// A file that cannot be read, a body that exceeds the memory budget, an
// output that cannot be written: gelvora.Error.
struct WorldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// An option value the runner would refuse: ValueError.
struct OptionError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
// A node index the mesh does not have: IndexError.
struct NodeError : std::out_of_range {
    using std::out_of_range::out_of_range;
};
// A pass left a node non-finite: gelvora.UnstableError (a gelvora.Error).
struct UnstableError : WorldError {
    using WorldError::WorldError;
};
// A view of a mesh that was replaced or whose springs changed:
// gelvora.StaleViewError (a gelvora.Error).
struct StaleViewError : WorldError {
    using WorldError::WorldError;
};

// The runner's message without "gelvora-sim: " in front.
std::string WithoutProgramName(std::string message);

} // namespace pyworld
