#pragma once

#include <array>
#include <cstdint>
#include <optional>

class CMesh;

// Where a body goes in its world, applied to its node positions once, before
// it is appended. Lengths in model units, angles in degrees.
struct Placement {
    // Where the middle of the body's bounding box goes; none: it stays where it is.
    std::optional<std::array<float, 3>> position;
    // Turned as --rotate turns (about x, then z, then y; CMesh::Rotate), about
    // the middle of the bounding box.
    std::array<float, 3> rotation{0.0f, 0.0f, 0.0f};
    // Uniform factor about the middle, after an import's own scaling; the
    // springs' rest lengths scale with it (masses and spring constants stay).
    float scale = 1.0f;

    // Nothing to do: the body keeps its positions bit for bit.
    bool IsIdentity() const {
        return !position && rotation == std::array<float, 3>{0.0f, 0.0f, 0.0f} && scale == 1.0f;
    }
};

// The axis-aligned bounds of a set of node positions.
struct BoundingBox {
    std::array<float, 3> low{0.0f, 0.0f, 0.0f};
    std::array<float, 3> high{0.0f, 0.0f, 0.0f};
    std::array<float, 3> Middle() const {
        return {0.5f * (low[0] + high[0]), 0.5f * (low[1] + high[1]), 0.5f * (low[2] + high[2])};
    }
};

// The bounds of nodes first .. first + count - 1 of `mesh`; none when there are none.
std::optional<BoundingBox> NodeBounds(const CMesh& mesh, std::int32_t first, std::int32_t count);
std::optional<BoundingBox> NodeBounds(const CMesh& mesh);

// Moves every node of `mesh` by the placement: the middle of its bounds to the
// origin, scaled (rest lengths too), turned, then to `position` (or back to
// the middle). An identity placement changes nothing.
void PlaceBody(CMesh& mesh, const Placement& placement);

// Gap between a body added "above the others" and the highest of them, model units.
inline constexpr float kStackGap = 0.5f;
// The placement that puts `body` above the bounds of `world`: its middle over
// the world's middle in x and z, its lowest node kStackGap above the highest.
// Identity when the world has no nodes.
Placement AboveWorld(const CMesh& world, const CMesh& body);
