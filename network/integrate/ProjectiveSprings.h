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
    return t.entries;
}
inline std::size_t Count(const step::Topology& t) {
    return t.springs.size();
}
// The record of the i-th spring of the sweep's list.
inline std::int32_t Slot(const step::Topology& t, std::size_t i) {
    return t.springs[i].Slot();
}
inline std::array<std::int32_t, 2> Ends(const step::Topology& t, std::int32_t slot) {
    return t.Ends(slot);
}

struct Constants {
    float springConstant;
    float damping;
    float restLength;
};
inline Constants ConstantsOf(const step::StepArrays& a, std::int32_t slot) {
    const SpringParameters& s = a.Parameters(slot);
    return {s.springConstant, s.damping, s.restLength};
}

} // namespace integrate::springs
