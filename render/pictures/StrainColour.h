#pragma once

#include <array>
#include <cmath>

// The "Dehnung" colours: a spring's strain (L - L0) / L0 as blue where it is
// compressed, black at rest and red where it is stretched, each at full
// strength from kStrainSaturation on. A strain that is not a number is black.
inline constexpr double kStrainSaturation = 0.5;

inline std::array<float, 3> StrainColour(double strain) {
    if (!(strain == strain)) {
        return {0.0f, 0.0f, 0.0f};
    }
    const double s = std::fmin(std::fabs(strain) / kStrainSaturation, 1.0);
    const auto level = static_cast<float>(s);
    return strain > 0.0 ? std::array<float, 3>{level, 0.0f, 0.0f}
                        : std::array<float, 3>{0.0f, 0.0f, level};
}

// An elastic body's colours show its elements' largest principal strain (the
// strain at which they tear), full from kElementStrainSaturation on: a body
// that keeps its shape strains by a few hundredths where a spring network
// strains by tenths.
inline constexpr double kElementStrainSaturation = 0.05;

// An element strain on the springs' scale, for the colour functions here.
inline double ElementStrainOnSpringScale(double strain) {
    return strain * (kStrainSaturation / kElementStrainSaturation);
}

// The same for a lit surface: a light neutral grey at rest, so that the
// body's shape stays readable, turning red where it is stretched and blue
// where it is compressed; a strain that is not a number stays grey.
inline constexpr std::array<float, 3> kSurfaceAtRest{0.8f, 0.8f, 0.78f};

inline std::array<float, 3> SurfaceStrainColour(double strain) {
    if (!(strain == strain)) {
        return kSurfaceAtRest;
    }
    const auto s = static_cast<float>(std::fmin(std::fabs(strain) / kStrainSaturation, 1.0));
    const std::array<float, 3> full = strain > 0.0 ? std::array<float, 3>{0.9f, 0.05f, 0.05f}
                                                   : std::array<float, 3>{0.05f, 0.1f, 0.9f};
    std::array<float, 3> colour{};
    for (int c = 0; c < 3; ++c) {
        colour[c] = kSurfaceAtRest[c] + s * (full[c] - kSurfaceAtRest[c]);
    }
    return colour;
}

// Strain of a spring of rest length `restLength` between two points (three
// floats each): the ends' difference in float, its norm in double, as the
// spring law measures the length. A spring of rest length 0 is at rest only
// when its ends meet, and stretched without bound otherwise.
inline double SpringStrain(const float* a, const float* b, float restLength) {
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    const double dz = a[2] - b[2];
    const double length = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (restLength == 0.0f) {
        return length > 0.0 ? HUGE_VAL : 0.0;
    }
    return (length - restLength) / restLength;
}
