/*
 * Converts material kinds to and from their exact, case-sensitive names and checks material values
 * before use in formulas.
 */
#include "Material.h"

#include <cmath>

namespace fem {

std::string_view MaterialName(MaterialKind kind) {
    return kind == MaterialKind::Elastic ? "fem" : "springs";
}

std::optional<MaterialKind> MaterialFromName(std::string_view name) {
    if (name == "springs") {
        return MaterialKind::Springs;
    }
    if (name == "fem") {
        return MaterialKind::Elastic;
    }
    return std::nullopt;
}

bool Material::Valid() const {
    const auto finite = [](double v) { return std::isfinite(v); };
    // The strict Poisson bounds keep Mu and Lambda from dividing by zero, at -1 and 0.5; the
    // finite checks also stop infinities.
    return finite(young) && finite(poisson) && finite(density) && finite(massDamping) &&
           finite(stiffnessDamping) && young > 0.0 && poisson > -1.0 && poisson < 0.5 &&
           density > 0.0 && massDamping >= 0.0 && stiffnessDamping >= 0.0;
}

} // namespace fem
