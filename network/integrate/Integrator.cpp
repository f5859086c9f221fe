/*
 * Converts between the Integrator values and their text names through one table, so both
 * directions agree.
 */
#include "Integrator.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<std::string_view, Integrator>, 4> kNames{{
    {"explicit", Integrator::Explicit},
    {"symplectic", Integrator::Symplectic},
    {"implicit", Integrator::Implicit},
    {"projective", Integrator::Projective},
}};
} // namespace

std::string_view IntegratorName(Integrator integrator) {
    for (const auto& [name, value] : kNames) {
        if (value == integrator) {
            return name;
        }
    }
    // Reached just for a value outside the table, such as a cast integer.
    return "explicit";
}

std::optional<Integrator> IntegratorFromName(std::string_view name) {
    for (const auto& [text, value] : kNames) {
        if (text == name) {
            return value;
        }
    }
    // Matching is exact and case-sensitive: "Implicit" gives nullopt.
    return std::nullopt;
}
