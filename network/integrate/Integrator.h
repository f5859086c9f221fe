#pragma once

#include <optional>
#include <string_view>

// How a body advances in time. Explicit is the retrying step of CMesh::Step;
// the others step the same spring law another way (network/integrate/).
enum class Integrator { Explicit, Symplectic, Implicit, Projective };

// The lower-case name used on command lines and in files ("explicit", ...).
std::string_view IntegratorName(Integrator integrator);
std::optional<Integrator> IntegratorFromName(std::string_view name);
