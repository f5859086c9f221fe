/*
 * Cuts each cell of a regular node grid into five or six tetrahedra by looking up corner numbers
 * in fixed tables. Winding is mixed, so some come out with negative volume; ElasticElements::Add
 * turns those.
 */
#include "LatticeTetrahedra.h"

namespace fem {

namespace {
// Cell corners by dx + 2 dy + 4 dz.
constexpr int kSix[6][4] = {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7},
                            {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}};
// The last row is the central tetrahedron. Its edges are the face diagonals, and a neighbour
// sharing a face must use the other table for both to cut it along the same diagonal.
constexpr int kFiveEven[5][4] = {
    {0, 1, 2, 4}, {3, 1, 2, 7}, {5, 1, 4, 7}, {6, 2, 4, 7}, {1, 2, 4, 7}};
constexpr int kFiveOdd[5][4] = {
    {1, 0, 3, 5}, {2, 0, 3, 6}, {4, 0, 5, 6}, {7, 3, 5, 6}, {0, 3, 5, 6}};
} // namespace

std::vector<Tetrahedron> LatticeTetrahedra(std::int32_t nx, std::int32_t ny, std::int32_t nz,
                                           CellSplit split, std::int32_t firstNode) {
    std::vector<Tetrahedron> out;
    // Fewer than two nodes along an axis make no cell; a count of 0 would also turn into a huge
    // size in the reserve below.
    if (nx < 2 || ny < 2 || nz < 2) {
        return out;
    }
    const auto node = [&](std::int32_t i, std::int32_t j, std::int32_t k) {
        return firstNode + i + (j + k * ny) * nx;
    };
    out.reserve(static_cast<std::size_t>(nx - 1) * static_cast<std::size_t>(ny - 1) *
                static_cast<std::size_t>(nz - 1) * (split == CellSplit::Six ? 6 : 5));
    for (std::int32_t k = 0; k + 1 < nz; ++k) {
        for (std::int32_t j = 0; j + 1 < ny; ++j) {
            for (std::int32_t i = 0; i + 1 < nx; ++i) {
                std::int32_t corner[8];
                for (int c = 0; c < 8; ++c) {
                    // Bits of c pick the offsets: c = 5 is (i + 1, j, k + 1).
                    corner[c] = node(i + (c & 1), j + ((c >> 1) & 1), k + ((c >> 2) & 1));
                }
                const auto add = [&](const int(*table)[4], int count) {
                    for (int t = 0; t < count; ++t) {
                        out.push_back({corner[table[t][0]], corner[table[t][1]],
                                       corner[table[t][2]], corner[table[t][3]]});
                    }
                };
                if (split == CellSplit::Six) {
                    add(kSix, 6);
                } else if ((i + j + k) % 2 == 0) {
                    // Parity flips across every shared face, so neighbours always differ in table.
                    add(kFiveEven, 5);
                } else {
                    add(kFiveOdd, 5);
                }
            }
        }
    }
    return out;
}

} // namespace fem
