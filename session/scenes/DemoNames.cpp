/*
 * Finds a demonstration by exact, case-sensitive name and joins the names into one list, both by
 * walking kDemonstrationNames, so a new row reaches both.
 */
#include "DemoNames.h"

std::optional<Demonstration> DemonstrationNamed(std::string_view name) {
    for (const DemonstrationName& entry : kDemonstrationNames) {
        if (entry.name == name) {
            return entry.demonstration;
        }
    }
    return std::nullopt;
}

std::string DemonstrationNameList() {
    std::string list;
    for (const DemonstrationName& entry : kDemonstrationNames) {
        if (!list.empty()) {
            list += ", ";
        }
        list += entry.name;
    }
    return list;
}
