#pragma once

#include <optional>
#include <string>
#include <string_view>

// The demonstrations of the Demos menu by the name the runner's and the
// window's --demo take: one table for both front-ends.
enum class Demonstration { Rotation, Crash, FullGallBladder, EmptyGallBladder };

struct DemonstrationName {
    std::string_view name;
    Demonstration demonstration;
};

// In the menu's order.
inline constexpr DemonstrationName kDemonstrationNames[] = {
    {"rotation", Demonstration::Rotation},
    {"crash", Demonstration::Crash},
    {"full-gall-bladder", Demonstration::FullGallBladder},
    {"empty-gall-bladder", Demonstration::EmptyGallBladder},
};

// The demonstration called `name` exactly; none for any other text.
std::optional<Demonstration> DemonstrationNamed(std::string_view name);

// "rotation, crash, full-gall-bladder, empty-gall-bladder": the names in order.
std::string DemonstrationNameList();
