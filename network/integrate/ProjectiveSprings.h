#pragma once

#include "network/step/Kernels.h"

#include <array>
#include <cstdint>
#include <vector>

// What the projective step reads of the springs' tables and records, in one
// place: the nodes' entries, every spring once with its ends, and a spring's
// constants.
namespace integrate::springs {

inline const std::vector<std::uint32_t>& Entries(const step::Topology& t) {
    return t.entry;
}
inline std::size_t Count(const step::Topology& t) {
    return t.springs.size();
}
// The record of the i-th spring of the sweep's list.
inline std::int32_t Slot(const step::Topology& t, std::size_t i) {
    return t.springs[i];
}
inline std::array<std::int32_t, 2> Ends(const step::Topology& t, std::int32_t slot) {
    return t.slotEnds[static_cast<std::size_t>(slot)];
}

struct Constants {
    float springConstant;
    float damping;
    float restLength;
};
inline Constants ConstantsOf(const step::StepArrays& a, std::int32_t slot) {
    const SpringSlot& s = a.Spring(slot);
    return {s.springConstant, s.damping, s.restLength};
}

} // namespace integrate::springs
