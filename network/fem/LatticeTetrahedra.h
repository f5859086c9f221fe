#pragma once

#include "ElasticElements.h"

#include <cstdint>
#include <vector>

namespace fem {

// How a lattice cell is cut into tetrahedra.
enum class CellSplit {
    Five, // a central tetrahedron and four corners, mirrored in alternate cells
    Six,  // the six around the cell's main diagonal (Kuhn's), alike in every cell
};

// What lattices are split with: five tetrahedra per cell meet the cantilever's
// deflection within 3 % at eight cells through the beam's height, where the
// six around one diagonal stay 6 % too stiff (bench/fem_accuracy.cpp).
inline constexpr CellSplit kLatticeSplit = CellSplit::Five;

// The tetrahedra of a lattice of nx * ny * nz nodes (node i + (j + k ny) nx,
// offset by `firstNode`), cell by cell with i innermost.
std::vector<Tetrahedron> LatticeTetrahedra(std::int32_t nx, std::int32_t ny, std::int32_t nz,
                                           CellSplit split, std::int32_t firstNode = 0);

} // namespace fem
