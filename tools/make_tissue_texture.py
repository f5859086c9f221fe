#!/usr/bin/env python3
"""Writes the tissue texture of the demonstration meshes: a 128 x 128, 24-bit
Windows BMP of pinkish-red cells with darker membranes and nuclei, crossed by
a few dark red veins.

The picture tiles seamlessly (the cells, the noise and the veins all wrap
around both edges), because the mesh drapes one whole copy over every surface
quad. Only the standard library is used and every value comes from a fixed
integer generator, so the output is the same byte for byte on every run.

Usage: python3 tools/make_tissue_texture.py [OUTPUT]   (default: data/tissue.bmp)
"""

import math
import os
import struct
import sys

SIZE = 128  # pixels per side
CELLS = 42  # cell centres
MIN_SPACING = 11.0  # pixels between cell centres
NOISE_GRID = 8  # lattice points per side of the value noise


class Lcg:
    """32-bit linear congruential generator; fixed seed, fixed sequence."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2**32  # in [0, 1)


def wrapped(d):
    """Shortest signed distance along one axis of the torus."""
    d = d % SIZE
    return d - SIZE if d > SIZE / 2 else d


def smooth(t):
    return t * t * (3 - 2 * t)


def make_centres(rng):
    """Cell centres at least MIN_SPACING apart (on the torus), so that no two
    cells collapse into a smear of membrane."""
    centres = []
    while len(centres) < CELLS:
        x, y = rng.next() * SIZE, rng.next() * SIZE
        if all(math.hypot(wrapped(x - cx), wrapped(y - cy)) >= MIN_SPACING for cx, cy in centres):
            centres.append((x, y))
    return centres


def make_noise(rng):
    grid = [[rng.next() for _ in range(NOISE_GRID)] for _ in range(NOISE_GRID)]
    cell = SIZE / NOISE_GRID

    def noise(x, y):
        gx, gy = x / cell, y / cell
        ix, iy = int(gx), int(gy)
        fx, fy = smooth(gx - ix), smooth(gy - iy)
        x0, x1 = ix % NOISE_GRID, (ix + 1) % NOISE_GRID
        y0, y1 = iy % NOISE_GRID, (iy + 1) % NOISE_GRID
        top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
        bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
        return top * (1 - fy) + bottom * fy

    return noise


def make_veins(rng):
    """Sinuous curves y = y0 + a*sin(2*pi*k*x/SIZE + phase), periodic in x,
    and one running the other way, periodic in y."""
    veins = []
    for _ in range(3):
        veins.append(
            (
                rng.next() < 0.5,  # False: along x, True: along y
                rng.next() * SIZE,
                4 + rng.next() * 10,
                1 + int(rng.next() * 2),
                rng.next() * 2 * math.pi,
                1.0 + rng.next() * 1.2,  # half width in pixels
            )
        )
    return veins


def vein_strength(veins, x, y):
    strength = 0.0
    for along_y, offset, amplitude, waves, phase, half_width in veins:
        u, v = (y, x) if along_y else (x, y)
        centre = offset + amplitude * math.sin(2 * math.pi * waves * u / SIZE + phase)
        d = abs(wrapped(v - centre))
        strength = max(strength, max(0.0, 1.0 - d / (half_width + 1.5)))
    return strength


def clamp(v):
    return max(0, min(255, int(round(v))))


def render():
    rng = Lcg(20240611)
    centres = make_centres(rng)
    noise = make_noise(rng)
    veins = make_veins(rng)

    rows = []  # bottom-up, each as B, G, R bytes
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            d1 = d2 = float("inf")
            for cx, cy in centres:
                d = math.hypot(wrapped(x - cx), wrapped(y - cy))
                if d < d1:
                    d1, d2 = d, d1
                elif d < d2:
                    d2 = d
            n = noise(x + 0.5, y + 0.5)
            # Cytoplasm: pink, lighter towards the cell centre.
            r = 214 + 30 * n - 1.2 * d1
            g = 112 + 28 * n - 1.6 * d1
            b = 118 + 24 * n - 1.0 * d1
            # Membrane where two cells meet.
            membrane = max(0.0, 1.0 - (d2 - d1) / 2.2)
            r -= 70 * membrane
            g -= 55 * membrane
            b -= 40 * membrane
            # Nucleus: a small purplish spot at each centre.
            nucleus = max(0.0, 1.0 - d1 / 2.6)
            r -= 80 * nucleus
            g -= 60 * nucleus
            b -= 10 * nucleus
            # Veins: dark red over everything.
            vein = vein_strength(veins, x, y)
            r = r * (1 - vein) + 125 * vein
            g = g * (1 - vein) + 18 * vein
            b = b * (1 - vein) + 32 * vein
            row += bytes((clamp(b), clamp(g), clamp(r)))
        rows.append(bytes(row))
    return rows


def write_bmp(path, rows):
    stride = (SIZE * 3 + 3) // 4 * 4
    pixels = b"".join(row + b"\0" * (stride - len(row)) for row in rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "tissue.bmp")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    write_bmp(path, render())
    print(f"wrote {path} ({SIZE} x {SIZE}, 24-bit); a mesh file names it with: TEXTURE tissue.bmp")


if __name__ == "__main__":
    main()
