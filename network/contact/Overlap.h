#pragma once

#include "network/BodyTable.h"

#include <array>
#include <cstddef>
#include <optional>

class CMesh;

namespace contact {

// The first body (by its first node inside) that starts inside another
// body's closed surface, and that body: {inner, outer}; none when every body
// lies apart. Contact keeps bodies apart as they meet, not ones that begin
// one in the other. Open surfaces (a sheet, a shell) enclose nothing.
std::optional<std::array<std::size_t, 2>> BodyInsideAnother(CMesh& mesh, const BodyTable& bodies);

} // namespace contact
