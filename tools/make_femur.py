#!/usr/bin/env python3
"""Writes a stylized femur as a closed surface (ASCII STL) for the example scene.

Not an anatomical model: a body of revolution about X with a slender shaft and
a rounded end at each side, the upper end (head) a little larger than the
lower one (condyles). Profile: radius r(x) for x from -L/2 to L/2, turned in
SEGMENTS steps; each end closes in a pole, so the surface is a closed
manifold that the import fills with tetrahedra. Lengths in centimetres; the
import scales the body to 3 model units unless told to keep the units.

Usage: tools/make_femur.py [output file]   (default: data/femur.stl)
Then read it once: build/tools/gelvora-sim --check data/femur.stl
"""

import math
import os
import sys

LENGTH = 40.0  # cm, tip to tip
SHAFT_RADIUS = 1.4  # cm
HEAD_RADIUS = 2.6  # cm, the upper end
CONDYLE_RADIUS = 2.3  # cm, the lower end
RINGS = 20  # profile points between the poles, closer together towards the ends
SEGMENTS = 12  # around the axis


def radius(t):
    """The profile at t in (0, 1) from the lower tip to the upper one."""
    x = t * LENGTH
    # Each end a sphere-like cap that blends into the shaft.
    lower = CONDYLE_RADIUS * math.sqrt(max(0.0, 1.0 - ((x - CONDYLE_RADIUS) / CONDYLE_RADIUS) ** 2)) \
        if x < 2.0 * CONDYLE_RADIUS else 0.0
    upper_x = LENGTH - x
    upper = HEAD_RADIUS * math.sqrt(max(0.0, 1.0 - ((upper_x - HEAD_RADIUS) / HEAD_RADIUS) ** 2)) \
        if upper_x < 2.0 * HEAD_RADIUS else 0.0
    # The shaft narrows in its middle, as a long bone does.
    shaft = SHAFT_RADIUS * (1.0 - 0.12 * math.sin(math.pi * t))
    if x < CONDYLE_RADIUS or upper_x < HEAD_RADIUS:
        shaft = 0.0  # the caps alone round the tips
    return max(lower, upper, shaft)


def surface():
    points = [(-LENGTH / 2, 0.0, 0.0)]  # lower pole
    for i in range(1, RINGS + 1):
        t = (1.0 - math.cos(math.pi * i / (RINGS + 1))) / 2.0
        r = radius(t)
        x = -LENGTH / 2 + t * LENGTH
        for s in range(SEGMENTS):
            a = 2.0 * math.pi * s / SEGMENTS
            points.append((x, r * math.cos(a), r * math.sin(a)))
    points.append((LENGTH / 2, 0.0, 0.0))  # upper pole
    top = len(points) - 1

    def ring(i, s):
        return 1 + i * SEGMENTS + s % SEGMENTS

    tris = []
    # Counter-clockwise seen from outside (outward normals).
    for s in range(SEGMENTS):
        tris.append((0, ring(0, s + 1), ring(0, s)))
        tris.append((top, ring(RINGS - 1, s), ring(RINGS - 1, s + 1)))
    for i in range(RINGS - 1):
        for s in range(SEGMENTS):
            a, b = ring(i, s), ring(i, s + 1)
            c, d = ring(i + 1, s + 1), ring(i + 1, s)
            tris.append((a, b, c))
            tris.append((a, c, d))
    return points, tris


def normal(p, q, r):
    u = [q[k] - p[k] for k in range(3)]
    v = [r[k] - p[k] for k in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    length = math.sqrt(sum(c * c for c in n)) or 1.0
    return [c / length for c in n]


def stl(points, tris):
    out = ["solid femur"]
    for t in tris:
        n = normal(*(points[c] for c in t))
        out.append(f"  facet normal {n[0]:.6f} {n[1]:.6f} {n[2]:.6f}")
        out.append("    outer loop")
        out += [f"      vertex {points[c][0]:.6f} {points[c][1]:.6f} {points[c][2]:.6f}" for c in t]
        out += ["    endloop", "  endfacet"]
    return "\n".join(out + ["endsolid femur", ""])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "femur.stl")
    points, tris = surface()
    with open(target, "w", encoding="ascii", newline="\n") as f:
        f.write(stl(points, tris))
    print(f"{target}: {len(tris)} triangles")


if __name__ == "__main__":
    main()
