#!/usr/bin/env python3
"""Writes a closed sphere as an ASCII STL: an icosahedron subdivided LEVEL
times, its corners pushed onto the unit sphere, faces counter-clockwise seen
from outside. Usage: make_sphere.py OUT.stl [LEVEL] (default 2: 320 faces)."""
import math
import sys


def icosphere(level):
    t = (1.0 + math.sqrt(5.0)) / 2.0
    points = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
              (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    points = [normalised(p) for p in points]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    for _ in range(level):
        middles = {}

        def middle(a, b):
            key = (min(a, b), max(a, b))
            if key not in middles:
                pa, pb = points[a], points[b]
                points.append(normalised(tuple((x + y) / 2 for x, y in zip(pa, pb))))
                middles[key] = len(points) - 1
            return middles[key]

        finer = []
        for a, b, c in faces:
            ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
            finer += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        faces = finer
    return points, faces


def normalised(p):
    length = math.sqrt(sum(x * x for x in p))
    return tuple(x / length for x in p)


def main():
    out = sys.argv[1]
    level = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    points, faces = icosphere(level)
    with open(out, "w") as f:
        f.write("solid sphere\n")
        for face in faces:
            a, b, c = (points[i] for i in face)
            f.write("  facet normal %g %g %g\n    outer loop\n" % normalised(
                tuple(sum(x) / 3 for x in zip(a, b, c))))
            for p in (a, b, c):
                f.write("      vertex %.6f %.6f %.6f\n" % p)
            f.write("    endloop\n  endfacet\n")
        f.write("endsolid sphere\n")


if __name__ == "__main__":
    main()
