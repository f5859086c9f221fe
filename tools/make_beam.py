#!/usr/bin/env python3
"""Writes a tetrahedral mesh of a rectangular beam as a TetGen pair (.node, .ele).

The beam spans x from 0 to LENGTH and y, z from 0 to SIDE, in metres, cut
into CELLS_X x CELLS_YZ x CELLS_YZ cubes of five tetrahedra each (a central
one and four corners, mirrored in alternate cubes so that faces match).
Points run with z fastest, unlike the lattice, so the import sees its own
numbering. With --keep-units the import keeps these coordinates: the
cantilever figure (bench/fem_accuracy.cpp) reads it so.

Usage: tools/make_beam.py [OUTPUT_STEM [CELLS_X CELLS_YZ]]
       (default: beam 80 8, giving beam.node and beam.ele)
"""

import sys

LENGTH = 4.0  # m
SIDE = 0.4  # m

# Cube corners by dx + 2 dy + 4 dz.
EVEN = [(0, 1, 2, 4), (3, 1, 2, 7), (5, 1, 4, 7), (6, 2, 4, 7), (1, 2, 4, 7)]
ODD = [(1, 0, 3, 5), (2, 0, 3, 6), (4, 0, 5, 6), (7, 3, 5, 6), (0, 3, 5, 6)]


def write(stem, cells_x, cells_yz):
    nx, nyz = cells_x + 1, cells_yz + 1

    def point(i, j, k):
        return 1 + k + nyz * (j + nyz * i)  # 1-based, z fastest

    with open(stem + ".node", "w") as out:
        out.write("# beam %g x %g x %g m\n" % (LENGTH, SIDE, SIDE))
        out.write("%d 3 0 0\n" % (nx * nyz * nyz))
        for i in range(nx):
            for j in range(nyz):
                for k in range(nyz):
                    out.write("%d %.9g %.9g %.9g\n" % (point(i, j, k), LENGTH * i / cells_x,
                                                       SIDE * j / cells_yz, SIDE * k / cells_yz))
    tets = []
    for i in range(cells_x):
        for j in range(cells_yz):
            for k in range(cells_yz):
                corner = [point(i + (c & 1), j + ((c >> 1) & 1), k + ((c >> 2) & 1))
                          for c in range(8)]
                for t in (EVEN if (i + j + k) % 2 == 0 else ODD):
                    tets.append([corner[c] for c in t])
    with open(stem + ".ele", "w") as out:
        out.write("%d 4 0\n" % len(tets))
        for n, t in enumerate(tets, start=1):
            out.write("%d %d %d %d %d\n" % (n, t[0], t[1], t[2], t[3]))


if __name__ == "__main__":
    args = sys.argv[1:]
    stem = args[0] if args else "beam"
    cells = (int(args[1]), int(args[2])) if len(args) >= 3 else (80, 8)
    write(stem, *cells)
