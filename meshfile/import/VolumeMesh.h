#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A point in the file's own units, double precision as the files hold them.
using Point3 = std::array<double, 3>;

// Tetrahedra over a point list, as a volume-mesh file gives them: corners are
// indices into `points`. Points that no tetrahedron uses may be there; the
// body builder drops them. `notes` says what the reader left out (other cell
// kinds, higher-order nodes).
struct VolumeMesh {
    std::vector<Point3> points;
    std::vector<std::array<std::int32_t, 4>> tetrahedra;
    std::vector<std::string> notes;
};

// Triangles over a point list: a surface read from STL, OBJ, PLY or OFF, or
// the boundary of a volume. Corners are indices into `points`.
struct TriangleSurface {
    std::vector<Point3> points;
    std::vector<std::array<std::int32_t, 3>> triangles;
    std::vector<std::string> notes;
};

// Why a file could not be read: a sentence, and the 1-based line of a text
// file where reading stopped (0 when there is none, as in binary data).
struct ReadFailure {
    std::string message;
    std::int64_t line = 0;
};

// The result of one reader: the mesh, or the failure when `failed` is set.
template <typename Mesh> struct ReadOutcome {
    Mesh mesh;
    bool failed = false;
    ReadFailure failure;
};
