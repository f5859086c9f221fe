#!/usr/bin/env python3
"""Draws the toolbar images and the icons of res/images as PNG files.

The toolbar images are 16 x 15 pixels in the 16 standard colours; the icons
show a small spring lattice. Run from anywhere: writes next to this script.
Needs only the Python standard library.
"""
import math
import os
import struct
import zlib

# The 16 standard colours (RGB), plus transparency.
BLACK = (0, 0, 0, 255)
MAROON = (128, 0, 0, 255)
GREEN = (0, 128, 0, 255)
OLIVE = (128, 128, 0, 255)
NAVY = (0, 0, 128, 255)
GREY = (128, 128, 128, 255)
SILVER = (192, 192, 192, 255)
RED = (255, 0, 0, 255)
LIME = (0, 255, 0, 255)
YELLOW = (255, 255, 0, 255)
BLUE = (0, 0, 255, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


class Image:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[CLEAR] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def outline(self, x0, y0, x1, y1, colour):
        self.line(x0, y0, x1, y0, colour)
        self.line(x0, y1, x1, y1, colour)
        self.line(x0, y0, x0, y1, colour)
        self.line(x1, y0, x1, y1, colour)

    def arrow(self, x0, y0, x1, y1, colour):
        """A two-pixel shaft from (x0, y0) up to the tip (x1, y1), with a head
        pointing up and to the right."""
        self.line(x0, y0, x1 - 1, y1, colour)
        self.line(x0 + 1, y0, x1, y1, colour)
        self.line(x1 - 4, y1, x1, y1, colour)
        self.line(x1, y1, x1, y1 + 4, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def png(self):
        raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def about():
    img = Image(16, 15)
    img.disc(8, 7.5, 7, NAVY)
    img.disc(8, 7.5, 6, BLUE)
    img.rect(7, 3, 8, 4, WHITE)  # dot of the "i"
    img.rect(7, 6, 8, 11, WHITE)
    img.rect(6, 6, 6, 6, WHITE)
    img.rect(6, 11, 9, 11, WHITE)
    return img


def propagate():
    img = Image(16, 15)
    # A "play" triangle with its tip at (12, 7).
    for y in range(1, 14):
        reach = 4 + (6 - abs(y - 7)) * 8 // 6
        img.line(4, y, reach, y, GREEN)
        img.put(reach, y, BLACK)
    img.line(4, 1, 4, 13, BLACK)
    return img


def stop():
    img = Image(16, 15)
    img.rect(3, 2, 12, 11, RED)
    img.outline(3, 2, 12, 11, BLACK)
    return img


def clear_forces():
    img = Image(16, 15)
    # A green force arrow...
    img.arrow(2, 12, 12, 3, GREEN)
    img.disc(2.5, 12.5, 1.6, GREY)
    # ...struck through in red.
    img.line(2, 2, 13, 13, RED)
    img.line(3, 2, 14, 13, RED)
    return img


def parameters():
    img = Image(16, 15)
    # Three sliders on their rails.
    for row, knob in ((3, 10), (7, 5), (11, 8)):
        img.line(2, row, 13, row, GREY)
        img.rect(knob - 1, row - 2, knob + 1, row + 2, NAVY)
        img.line(knob, row - 1, knob, row + 1, SILVER)
    return img


def force_vector():
    img = Image(16, 15)
    # A node with a green force arrow pointing up to the right.
    img.arrow(4, 11, 13, 3, GREEN)
    img.disc(4.5, 11.5, 2.6, BLACK)
    img.disc(4.5, 11.5, 1.7, YELLOW)
    return img


def init_lattice():
    img = Image(16, 15)
    # A 3 x 3 lattice of nodes joined by springs.
    points = [2, 7, 12]
    for a in points:
        img.line(2, a, 12, a, BLACK)
        img.line(a, 2, a, 12, BLACK)
    for x in points:
        for y in points:
            img.rect(x - 1, y - 1, x + 1, y + 1, GREY)
    return img


def draw_mode():
    img = Image(16, 15)
    # A shaded ball, lit from the upper left, with a wire across its right half.
    for y in range(15):
        for x in range(16):
            dx, dy = x - 7.5, y - 7.0
            if dx * dx + dy * dy <= 42:
                light = (dx + 3) ** 2 + (dy + 3) ** 2
                img.put(x, y, WHITE if light < 6 else SILVER if light < 40 else GREY)
    for a in (5, 9):
        img.line(8, a, 13, a, BLACK)
    img.line(11, 2, 11, 12, BLACK)
    return img


def strain():
    img = Image(16, 15)
    # A spring that runs from blue (compressed) over black to red (stretched),
    # above a colour bar of the same.
    ramp = [BLUE, BLUE, NAVY, NAVY, BLACK, BLACK, BLACK, MAROON, MAROON, RED, RED]
    for i, colour in enumerate(ramp):
        x = 2 + i
        img.line(x, 3 + (i % 2) * 4, x + 1, 3 + ((i + 1) % 2) * 4, colour)
        img.rect(x, 11, x, 13, colour)
    return img


def lattice_icon(size):
    img = Image(size, size)
    s = size / 32.0
    img.rect(0, 0, size - 1, size - 1, WHITE)
    # Front and back faces of a cube, offset diagonally.
    front = [(4, 12), (20, 12), (20, 28), (4, 28)]
    back = [(12, 4), (28, 4), (28, 20), (12, 20)]
    scale = [(round(x * s), round(y * s)) for x, y in front + back]
    f, b = scale[:4], scale[4:]
    for i in range(4):
        img.line(*f[i], *f[(i + 1) % 4], BLACK)
        img.line(*b[i], *b[(i + 1) % 4], BLACK)
        img.line(*f[i], *b[i], BLACK)
    img.line(*f[0], *b[2], GREY)  # a space diagonal
    # Force line on one corner.
    img.line(*b[1], min(size - 1, b[1][0] + round(3 * s)), 0, GREEN)
    for i, (x, y) in enumerate(f + b):
        img.disc(x + 0.5, y + 0.5, max(1.2, 2.2 * s), YELLOW if i == 0 else SILVER)
    return img


def document_icon(size):
    img = Image(size, size)
    s = size / 32.0
    x0, y0, x1, y1 = round(6 * s), round(2 * s), round(26 * s), round(30 * s)
    img.rect(x0, y0, x1, y1, WHITE)
    img.outline(x0, y0, x1, y1, BLACK)
    for row in range(3):
        for col in range(3):
            x = round((10 + 6 * col) * s)
            y = round((10 + 6 * row) * s)
            if col < 2:
                img.line(x, y, round((16 + 6 * col) * s), y, BLACK)
            if row < 2:
                img.line(x, y, x, round((16 + 6 * row) * s), BLACK)
            img.put(x, y, MAROON)
    return img


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images")
    os.makedirs(here, exist_ok=True)
    outputs = {
        "toolbar_about.png": about(),
        "toolbar_propagate.png": propagate(),
        "toolbar_stop.png": stop(),
        "toolbar_clear_forces.png": clear_forces(),
        "toolbar_parameters.png": parameters(),
        "toolbar_force_vector.png": force_vector(),
        "toolbar_init_lattice.png": init_lattice(),
        "toolbar_draw_mode.png": draw_mode(),
        "toolbar_strain.png": strain(),
        "gelvora_16.png": lattice_icon(16),
        "gelvora_32.png": lattice_icon(32),
        "gelvora_48.png": lattice_icon(48),
        "document_32.png": document_icon(32),
    }
    for name, image in outputs.items():
        with open(os.path.join(here, name), "wb") as out:
            out.write(image.png())


if __name__ == "__main__":
    main()
