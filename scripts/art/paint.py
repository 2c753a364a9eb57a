"""Painting textures in code: a canvas of RGBA pixels (top row first), filled shapes and a 5x7
block font for printed labels, signs and keys."""

import math

from artlib import png_bytes


# Every texture a model names: file name -> (Canvas, how it was made). Models add theirs as
# they are built, so a texture is written exactly when some model uses it.
TEXTURES = {}


def texture(name, canvas, how):
    """Registers a painted texture; the path a material names it by, from assets/models."""
    TEXTURES[name] = (canvas, how)
    return "../textures/%s.png" % name


def rgba(code, alpha=255):
    code = code.lstrip("#")
    return tuple(int(code[i:i + 2], 16) for i in (0, 2, 4)) + (alpha,)


FONT = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "F": "11111100001000011110100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011000111111100011000110001",
    "I": "11111001000010000100001000010011111", "J": "00111000100001000010000101001001100",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001110011010110011100011000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "Q": "01110100011000110001101011001001101", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "V": "10001100011000110001100010101000100",
    "W": "10001100011000110101101011010101010", "X": "10001100010101000100010101000110001",
    "Y": "10001100010101000100001000010000100", "Z": "11111000010001000100010001000011111",
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11111000100010000010000011000101110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    " ": "0" * 35, ".": "00000000000000000000000000110001100",
    "-": "00000000000000011111000000000000000", "%": "11000110010001000100010001001100011",
    "+": "00000001000010011111001000010000000", "*": "00000101010111001110101010000000000",
    "#": "01010010101111101010111110101001010", "<": "00010001000100010000010000010000010",
    "^": "00100011101010100100001000010000100",
}


class Canvas:
    def __init__(self, width, height, fill="#FFFFFF"):
        self.w, self.h = width, height
        self.px = [[rgba(fill)] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, code, alpha=255):
        c = rgba(code, alpha)
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = c

    def frame(self, x0, y0, x1, y1, code, width=1):
        self.rect(x0, y0, x1, y0 + width, code)
        self.rect(x0, y1 - width, x1, y1, code)
        self.rect(x0, y0, x0 + width, y1, code)
        self.rect(x1 - width, y0, x1, y1, code)

    def disc(self, cx, cy, r, code):
        c = rgba(code)
        for y in range(max(0, int(cy - r)), min(self.h, int(cy + r) + 1)):
            for x in range(max(0, int(cx - r)), min(self.w, int(cx + r) + 1)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.px[y][x] = c

    def text(self, s, x0, y0, size, code):
        """Block letters `size` pixels a dot, top-left at (x0, y0)."""
        c = rgba(code)
        x = x0
        for ch in s:
            glyph = FONT[ch]
            for i, bit in enumerate(glyph):
                if bit == "1":
                    gx, gy = i % 5, i // 5
                    for dy in range(size):
                        for dx in range(size):
                            yy, xx = y0 + gy * size + dy, x + gx * size + dx
                            if 0 <= yy < self.h and 0 <= xx < self.w:
                                self.px[yy][xx] = c
            x += 6 * size

    def centered(self, s, cy, size, code, cx=None):
        width = len(s) * 6 * size - size
        x0 = (self.w - width) // 2 if cx is None else int(cx - width / 2)
        self.text(s, x0, int(cy - 7 * size / 2), size, code)

    def shade(self, fn):
        """Sets every pixel from fn(x, y, old) -> (r, g, b, a)."""
        for y in range(self.h):
            row = self.px[y]
            for x in range(self.w):
                row[x] = fn(x, y, row[x])

    def png(self):
        return png_bytes(self.w, self.h, self.px)


def grain(seed):
    """A repeatable value noise in 0..1 (no random module state involved)."""
    def at(x, y):
        n = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
        n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
        return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0
    return at


def tinted(base, amount):
    r, g, b, a = base
    return (max(0, min(255, int(r * amount))), max(0, min(255, int(g * amount))),
            max(0, min(255, int(b * amount))), a)


def wood(width, height, light, dark, seed=1, vertical=False):
    """Planks: stripes of grain between two browns."""
    c = Canvas(width, height, light)
    lo, hi = rgba(dark), rgba(light)
    g = grain(seed)

    def fn(x, y, old):
        a, b = (x, y) if vertical else (y, x)
        t = 0.5 + 0.5 * math.sin(a * 0.9 + 3 * math.sin(b * 0.05 + a * 0.13)) * 0.6 + 0.2 * g(a, b // 8)
        t = max(0.0, min(1.0, t))
        return tuple(int(lo[i] + (hi[i] - lo[i]) * t) for i in range(3)) + (255,)
    c.shade(fn)
    return c
