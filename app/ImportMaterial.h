#pragma once

#include "network/fem/Material.h"

// What the import dialog says an imported body is made of: springs, or
// finite elements of `elastic` on its tetrahedra.
struct ImportMaterial {
    fem::MaterialKind kind = fem::MaterialKind::Springs;
    fem::Material elastic{};
};
