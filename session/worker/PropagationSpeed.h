#pragma once

#include <array>

// The speed choice of Propagate: how fast simulated time may run against
// the wall clock. Maximum runs the passes back to back, unpaced.
enum class PropagationSpeed { Quarter, RealTime, Four, Sixteen, Maximum };

inline constexpr PropagationSpeed kDefaultSpeed = PropagationSpeed::RealTime;

inline constexpr std::array kAllSpeeds = {PropagationSpeed::Quarter, PropagationSpeed::RealTime,
                                          PropagationSpeed::Four, PropagationSpeed::Sixteen,
                                          PropagationSpeed::Maximum};

// Simulated seconds per wall second; 0 for Maximum (unpaced).
constexpr double SpeedFactor(PropagationSpeed speed) {
    switch (speed) {
    case PropagationSpeed::Quarter:
        return 0.25;
    case PropagationSpeed::RealTime:
        return 1.0;
    case PropagationSpeed::Four:
        return 4.0;
    case PropagationSpeed::Sixteen:
        return 16.0;
    case PropagationSpeed::Maximum:
        return 0.0;
    }
    return 0.0;
}
