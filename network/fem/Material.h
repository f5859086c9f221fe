#pragma once

#include <optional>
#include <string_view>

namespace fem {

// What a body is made of: the springs of its lattice or file, or a continuum
// discretised by finite elements.
enum class MaterialKind { Springs, Elastic };

// The lower-case name used on command lines and in files: "springs", "fem".
std::string_view MaterialName(MaterialKind kind);
std::optional<MaterialKind> MaterialFromName(std::string_view name);

// An isotropic linear elastic material in SI units (the model's lengths are
// metres). The defaults resemble a soft rubber or silicone: stiff enough that
// a 1.5 m body keeps its shape under its own weight at 9.81 m/s^2 (a static
// sag of about rho g H / (2 E) = 0.7 %), soft enough to bounce visibly.
// Damping is Rayleigh's: C = massDamping M + stiffnessDamping K.
struct Material {
    double young = 1.0e6;           // Young's modulus E, Pa
    double poisson = 0.45;          // Poisson's ratio nu, in (-1, 0.5)
    double density = 1000.0;        // rho, kg/m^3
    double massDamping = 0.5;       // alpha, 1/s
    double stiffnessDamping = 0.01; // beta, s

    // Lame's parameters, Pa.
    double Mu() const { return young / (2.0 * (1.0 + poisson)); }
    double Lambda() const { return young * poisson / ((1.0 + poisson) * (1.0 - 2.0 * poisson)); }
    // Whether the values describe a stable material (E > 0, -1 < nu < 0.5,
    // rho > 0, damping >= 0, all finite).
    bool Valid() const;

    friend bool operator==(const Material&, const Material&) = default;
};

} // namespace fem
