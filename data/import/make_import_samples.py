#!/usr/bin/env python3
"""Writes the small import samples of this folder: a unit cube of six
tetrahedra in every volume format, two tetrahedra sharing a face, cube
surfaces, a cube with a square hole through it (closed), an open cylinder,
and broken files. Run it from anywhere; it writes beside itself."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# Unit cube corners: index i + 2j + 4k is the corner (i, j, k).
CUBE_POINTS = [(i, j, k) for k in (0, 1) for j in (0, 1) for i in (0, 1)]
# Six tetrahedra along the diagonal from corner 0 to corner 7.
CUBE_TETS = [(0, 1, 3, 7), (0, 1, 5, 7), (0, 2, 3, 7), (0, 2, 6, 7), (0, 4, 5, 7), (0, 4, 6, 7)]
# Two tetrahedra on the face (0, 1, 2), one on each side.
TWO_POINTS = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1), (0.3, 0.3, -1)]
TWO_TETS = [(0, 1, 2, 3), (0, 2, 1, 4)]
# The cube's faces, two triangles each, counter-clockwise from outside.
CUBE_QUADS = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
CUBE_TRIS = [t for a, b, c, d in CUBE_QUADS for t in ((a, b, c), (a, c, d))]


def write(name, data, mode="w"):
    with open(os.path.join(HERE, name), mode) as f:
        f.write(data)


def msh22_ascii(points, tets):
    out = ["$MeshFormat", "2.2 0 8", "$EndMeshFormat",
           "$PhysicalNames", "1", '3 1 "body"', "$EndPhysicalNames",
           "$Nodes", str(len(points))]
    out += [f"{n + 1} {x} {y} {z}" for n, (x, y, z) in enumerate(points)]
    out += ["$EndNodes", "$Elements", str(len(tets) + 2),
            "1 15 2 0 1 1",              # a point element: left out
            "2 2 2 0 1 1 2 3"]           # a triangle: left out
    out += [f"{e + 3} 4 2 1 1 " + " ".join(str(c + 1) for c in t) for e, t in enumerate(tets)]
    out += ["$EndElements", ""]
    return "\n".join(out)


def msh22_binary(points, tets):
    b = b"$MeshFormat\n2.2 1 8\n" + struct.pack("<i", 1) + b"\n$EndMeshFormat\n"
    b += b"$Nodes\n%d\n" % len(points)
    for n, p in enumerate(points):
        b += struct.pack("<i3d", n + 1, *p)
    b += b"\n$EndNodes\n$Elements\n%d\n" % len(tets)
    b += struct.pack("<3i", 4, len(tets), 2)
    for e, t in enumerate(tets):
        b += struct.pack("<7i", e + 1, 1, 1, *[c + 1 for c in t])
    return b + b"\n$EndElements\n"


def msh41_ascii(points, tets):
    n, m = len(points), len(tets)
    out = ["$MeshFormat", "4.1 0 8", "$EndMeshFormat",
           "$Entities", "0 0 0 1", "1 0 0 0 1 1 1 0 0", "$EndEntities",
           "$Nodes", f"1 {n} 1 {n}", f"3 1 0 {n}"]
    out += [str(i + 1) for i in range(n)]
    out += [f"{x} {y} {z}" for x, y, z in points]
    out += ["$EndNodes", "$Elements", f"2 {m + 1} 1 {m + 1}", "2 1 2 1", f"1 1 2 3", f"3 1 4 {m}"]
    out += [f"{e + 2} " + " ".join(str(c + 1) for c in t) for e, t in enumerate(tets)]
    out += ["$EndElements", ""]
    return "\n".join(out)


def msh41_binary(points, tets):
    n, m = len(points), len(tets)
    b = b"$MeshFormat\n4.1 1 8\n" + struct.pack("<i", 1) + b"\n$EndMeshFormat\n"
    b += b"$Nodes\n" + struct.pack("<4Q", 1, n, 1, n) + struct.pack("<3iQ", 3, 1, 0, n)
    b += struct.pack(f"<{n}Q", *range(1, n + 1))
    for p in points:
        b += struct.pack("<3d", *p)
    b += b"\n$EndNodes\n$Elements\n" + struct.pack("<4Q", 1, m, 1, m) + struct.pack("<3iQ", 3, 1, 4, m)
    for e, t in enumerate(tets):
        b += struct.pack("<5Q", e + 1, *[c + 1 for c in t])
    return b + b"\n$EndElements\n"


def vtk_ascii(points, tets):
    out = ["# vtk DataFile Version 3.0", "cube", "ASCII", "DATASET UNSTRUCTURED_GRID",
           f"POINTS {len(points)} float"]
    out += [f"{x} {y} {z}" for x, y, z in points]
    out += [f"CELLS {len(tets) + 1} {5 * len(tets) + 4}"]
    out += ["4 " + " ".join(map(str, t)) for t in tets] + ["3 0 1 2"]
    out += [f"CELL_TYPES {len(tets) + 1}"] + ["10"] * len(tets) + ["5"]
    out += [f"POINT_DATA {len(points)}", "SCALARS s float 1", "LOOKUP_TABLE default"]
    out += ["0"] * len(points) + [""]
    return "\n".join(out)


def vtk_binary(points, tets):
    b = b"# vtk DataFile Version 3.0\ncube\nBINARY\nDATASET UNSTRUCTURED_GRID\n"
    b += b"POINTS %d double\n" % len(points)
    for p in points:
        b += struct.pack(">3d", *p)
    b += b"\nCELLS %d %d\n" % (len(tets), 5 * len(tets))
    for t in tets:
        b += struct.pack(">5i", 4, *t)
    b += b"\nCELL_TYPES %d\n" % len(tets) + struct.pack(f">{len(tets)}i", *[10] * len(tets))
    return b + b"\n"


def vtk51_ascii(points, tets):
    out = ["# vtk DataFile Version 5.1", "cube", "ASCII", "DATASET UNSTRUCTURED_GRID",
           f"POINTS {len(points)} double"]
    out += [f"{x} {y} {z}" for x, y, z in points]
    out += [f"CELLS {len(tets) + 1} {4 * len(tets)}", "OFFSETS vtktypeint64"]
    out += [" ".join(str(4 * i) for i in range(len(tets) + 1))]
    out += ["CONNECTIVITY vtktypeint64"] + [" ".join(map(str, t)) for t in tets]
    out += [f"CELL_TYPES {len(tets)}"] + ["10"] * len(tets) + [""]
    return "\n".join(out)


def tetgen(points, tets):
    node = [f"# {len(points)} points, 3-D, one attribute, boundary markers",
            f"{len(points)} 3 1 1"]
    node += [f"{n + 1} {x} {y} {z} 0.5 1" for n, (x, y, z) in enumerate(points)]
    ele = [f"{len(tets)} 4 1"] + [f"{e + 1} " + " ".join(str(c + 1) for c in t) + " 7"
                                  for e, t in enumerate(tets)]
    return "\n".join(node) + "\n", "\n".join(ele) + "\n# end\n"


def stl_ascii(points, tris):
    out = ["solid cube"]
    for t in tris:
        out += ["  facet normal 0 0 0", "    outer loop"]
        out += [f"      vertex {points[c][0]} {points[c][1]} {points[c][2]}" for c in t]
        out += ["    endloop", "  endfacet"]
    return "\n".join(out + ["endsolid cube", ""])


def stl_binary(points, tris):
    b = b"binary cube".ljust(80, b" ") + struct.pack("<I", len(tris))
    for t in tris:
        b += struct.pack("<3f", 0, 0, 0)
        for c in t:
            b += struct.pack("<3f", *points[c])
        b += struct.pack("<H", 0)
    return b


def obj(points, tris):
    return "\n".join([f"v {x} {y} {z}" for x, y, z in points] +
                     ["f " + " ".join(str(c + 1) for c in t) for t in tris]) + "\n"


def off(points, quads):
    return "\n".join([f"OFF", f"{len(points)} {len(quads)} 0"] +
                     [f"{x} {y} {z}" for x, y, z in points] +
                     [f"4 " + " ".join(map(str, q)) for q in quads]) + "\n"


def cube_with_hole():
    """A 3 x 3 x 1 block with a 1 x 1 square hole through it along z: a closed
    surface of genus one, as quads split into triangles."""
    pts, index = [], {}

    def p(x, y, z):
        if (x, y, z) not in index:
            index[(x, y, z)] = len(pts)
            pts.append((x, y, z))
        return index[(x, y, z)]

    tris = []

    def quad(a, b, c, d):
        tris.extend([(a, b, c), (a, c, d)])

    for z, up in ((0, False), (1, True)):
        for i in range(3):
            for j in range(3):
                if (i, j) == (1, 1):
                    continue
                a, b, c, d = p(i, j, z), p(i + 1, j, z), p(i + 1, j + 1, z), p(i, j + 1, z)
                quad(a, b, c, d) if up else quad(a, d, c, b)
    # Outer walls, then the hole's walls (facing into the hole).
    for k in range(3):
        quad(p(k, 0, 0), p(k + 1, 0, 0), p(k + 1, 0, 1), p(k, 0, 1))
        quad(p(3, k, 0), p(3, k + 1, 0), p(3, k + 1, 1), p(3, k, 1))
        quad(p(k + 1, 3, 0), p(k, 3, 0), p(k, 3, 1), p(k + 1, 3, 1))
        quad(p(0, k + 1, 0), p(0, k, 0), p(0, k, 1), p(0, k + 1, 1))
    quad(p(1, 1, 0), p(1, 1, 1), p(2, 1, 1), p(2, 1, 0))
    quad(p(2, 1, 0), p(2, 1, 1), p(2, 2, 1), p(2, 2, 0))
    quad(p(2, 2, 0), p(2, 2, 1), p(1, 2, 1), p(1, 2, 0))
    quad(p(1, 2, 0), p(1, 2, 1), p(1, 1, 1), p(1, 1, 0))
    return pts, tris


def open_cylinder(segments=24, rings=6, radius=1.0, height=4.0):
    pts = [(radius * math.cos(2 * math.pi * s / segments), radius * math.sin(2 * math.pi * s / segments),
            height * r / (rings - 1)) for r in range(rings) for s in range(segments)]
    faces = []
    for r in range(rings - 1):
        for s in range(segments):
            a, b = r * segments + s, r * segments + (s + 1) % segments
            faces += [(a, b, b + segments), (a, b + segments, a + segments)]
    return pts, faces


def ply_ascii(points, tris):
    head = ["ply", "format ascii 1.0", f"element vertex {len(points)}",
            "property float x", "property float y", "property float z",
            f"element face {len(tris)}", "property list uchar int vertex_indices", "end_header"]
    return "\n".join(head + [f"{x:.6f} {y:.6f} {z:.6f}" for x, y, z in points] +
                     ["3 " + " ".join(map(str, t)) for t in tris]) + "\n"


def main():
    write("cube-2.2.msh", msh22_ascii(CUBE_POINTS, CUBE_TETS))
    write("cube-2.2-binary.msh", msh22_binary(CUBE_POINTS, CUBE_TETS), "wb")
    write("cube-4.1.msh", msh41_ascii(CUBE_POINTS, CUBE_TETS))
    write("cube-4.1-binary.msh", msh41_binary(CUBE_POINTS, CUBE_TETS), "wb")
    write("two-tetrahedra.msh", msh22_ascii(TWO_POINTS, TWO_TETS))
    write("cube.vtk", vtk_ascii(CUBE_POINTS, CUBE_TETS))
    write("cube-binary.vtk", vtk_binary(CUBE_POINTS, CUBE_TETS), "wb")
    write("cube-5.1.vtk", vtk51_ascii(CUBE_POINTS, CUBE_TETS))
    node, ele = tetgen(CUBE_POINTS, CUBE_TETS)
    write("cube.node", node)
    write("cube.ele", ele)
    write("cube.stl", stl_ascii(CUBE_POINTS, CUBE_TRIS))
    write("cube-binary.stl", stl_binary(CUBE_POINTS, CUBE_TRIS), "wb")
    write("cube.off", off(CUBE_POINTS, CUBE_QUADS))
    write("cube-with-hole.obj", obj(*cube_with_hole()))
    write("open-cylinder.ply", ply_ascii(*open_cylinder()))
    # Broken files, one per kind.
    write("broken-truncated.msh", msh22_ascii(CUBE_POINTS, CUBE_TETS)[:150])
    write("broken-count.vtk", vtk_ascii(CUBE_POINTS, CUBE_TETS).replace("POINTS 8", "POINTS 800000000"))
    write("broken-missing.node", node)  # no broken-missing.ele beside it
    write("broken-points-only.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\np 1 2 3\n")
    write("broken-empty.stl", "")


if __name__ == "__main__":
    main()
