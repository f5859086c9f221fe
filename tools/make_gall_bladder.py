#!/usr/bin/env python3
"""Writes the two gall-bladder meshes of the demonstrations.

Each mesh is a body of revolution about Y: one profile of n nodes, running
from the neck at the top (profile node 1) down to the fundus at the bottom
(profile node n), turned in k segments. Node s*n + j (0-based) is profile
node j in segment s; segment s lies at s * 360/k degrees about Y, segment 0 in
the x-y plane on the +x side.

The demonstrations push node floor(N/2) + 5 and node 13 (0-based, N = k*n).
With the sizes below those are profile node 5 (upper body) in the segment
half a turn round, and profile node 13 (near the fundus) in segment 0: two
free nodes on opposite sides of the sac, one high, one low.

Usage: tools/make_gall_bladder.py [output folder]   (default: data/)
Then read both files once with the reader tests:
  ctest --test-dir build -R GallBladder
"""

import math
import os
import sys

MASS = 0.2  # per node, model units (the lattice's default node mass)


def full_profile(n):
    """A rounded pear: narrow neck on top, widest in the lower third, round fundus."""
    points = []
    for j in range(n):
        # Angle from the top pole to the bottom pole, leaving small rings at both
        # ends so no ring collapses onto the axis (zero-length ring springs).
        phi = 0.38 + (math.pi - 0.38 - 0.22) * j / (n - 1)
        pear = 0.5 + 0.25 * (1.0 - math.cos(phi))  # 0.5 at the neck .. 1.0 at the fundus
        radius = 0.62 * math.sin(phi) * pear
        height = 0.9 * math.cos(phi)
        points.append((radius, height))
    return points


def empty_profile(n):
    """A slack sac: slimmer and shorter, sagging, with a fold pressed into its body."""
    points = []
    for j in range(n):
        phi = 0.42 + (math.pi - 0.42 - 0.30) * j / (n - 1)
        pear = 0.55 + 0.2 * (1.0 - math.cos(phi))
        # The fold: the wall falls in around the middle of the body.
        fold = 1.0 - 0.35 * math.exp(-((phi - 1.75) / 0.35) ** 2)
        radius = 0.5 * math.sin(phi) * pear * fold
        # The emptied fundus sags: the lower half is drawn down and flattened.
        height = 0.8 * math.cos(phi) - 0.12 * max(0.0, -math.cos(phi)) ** 2
        points.append((radius, height))
    return points


def springs(n, k, bracing):
    """Spring lines with comments; numbers are 1-based as in the file."""
    def number(s, j):
        return (s % k) * n + j + 1

    lines = ["// Along the profile: neighbours and second neighbours. Both ends are",
             "// profile nodes, so the reader repeats each spring in every segment."]
    lines += ["(%d,%d)" % (j + 1, j + 2) for j in range(n - 1)]
    lines += ["(%d,%d)" % (j + 1, j + 3) for j in range(n - 2)]
    lines += ["// Across each band between two segments, both diagonals: they keep",
              "// the wall from shearing. Numbers above %d name later segments, so" % n,
              "// these are listed for every segment."]
    for s in range(k):
        for j in range(n - 1):
            lines.append("(%d,%d)" % (number(s, j), number(s + 1, j + 1)))
            lines.append("(%d,%d)" % (number(s, j + 1), number(s + 1, j)))
    if bracing:
        lines += ["// Around each ring to the second segment on: bending stiffness of the wall."]
        for s in range(k):
            for j in range(n):
                lines.append("(%d,%d)" % (number(s, j), number(s + 2, j)))
        lines += ["// Through the sac to the opposite node of the ring: the filling that",
                  "// holds the full organ round."]
        for s in range(k // 2):
            for j in range(1, n - 1):
                lines.append("(%d,%d)" % (number(s, j), number(s + k // 2, j)))
    return lines


def write_mesh(path, title, description, n, k, profile, bracing):
    total = n * k
    pushed = total // 2 + 5
    assert 13 < total and pushed < total
    assert pushed % n != 0 and 13 % n != 0, "a pushed node lies on the fixed neck ring"
    out = ["// %s" % title]
    out += ["// " + line for line in description]
    out += ["//",
            "// Body of revolution about Y: %d profile nodes from the neck (1) down to" % n,
            "// the fundus (%d), turned in %d segments, %d nodes in all. Node s*%d + j" % (n, k, total, n),
            "// (0-based) is profile node j in segment s, at s*%g degrees about Y." % (360.0 / k),
            "// The ring of profile node 1, the neck, is held fixed: the organ hangs there.",
            "// Written by tools/make_gall_bladder.py.",
            "",
            "MESH_DEFINITION",
            "TEXTURE tissue.bmp",
            "NODES %d" % n,
            "ROTATE %d Y" % k,
            "",
            "// number:(x,y,z) mass"]
    for j, (radius, height) in enumerate(profile):
        out.append("%d:(%.4f,%.4f,0.0000) %g" % (j + 1, radius, height, MASS))
    out += ["", "SPRINGS"]
    out += springs(n, k, bracing)
    out += ["", "FIX", "// the neck ring"]
    out.append(",".join(str(s * n + 1) for s in range(k)))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    write_mesh(os.path.join(folder, "gall bladder (full).dat"), "Gall bladder, full",
               ["A rounded, pear-shaped sac filled with bile: braced around its rings",
                "and through its middle, so it holds its shape when it is shaken."],
               16, 12, full_profile(16), bracing=True)
    write_mesh(os.path.join(folder, "gall bladder (empty).dat"), "Gall bladder, empty",
               ["A slack, partly collapsed sac: slimmer, folded in at the body and",
                "sagging at the fundus; only its wall holds it, so it gives way more."],
               15, 14, empty_profile(15), bracing=False)
    print("wrote the two gall-bladder meshes to", os.path.normpath(folder))
    print("next: cmake --build build && ctest --test-dir build -R GallBladder")


if __name__ == "__main__":
    main()
