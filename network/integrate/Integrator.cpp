/*
 * Translates integrators to names and back through the shared table; names must match exactly, and
 * an unknown one gives nullopt.
 */
#include "Integrator.h"

#include "IntegratorTable.h"

std::string_view IntegratorName(Integrator integrator) {
    return IntegratorRowOf(integrator).name;
}

std::optional<Integrator> IntegratorFromName(std::string_view name) {
    for (const IntegratorRow& row : IntegratorTable()) {
        if (row.name == name) {
            return row.integrator;
        }
    }
    return std::nullopt;
}
