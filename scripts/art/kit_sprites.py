#!/usr/bin/env python3
"""Draws the horror kit's HUD sprites into assets/sprites/kit/ (or --out DIR).

Every picture is computed here from a few shapes (distance fields with a soft edge) and a
seeded noise, so the files can be made again byte for byte: a test runs this script into a
temporary folder and compares the result with the committed files. PNG, 8-bit RGBA, written
with zlib only.
"""
import argparse
import math
import os

from artlib import png_bytes


class Noise:
    """A small linear congruential generator: the same numbers on every machine and version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0  # [0, 1)


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def soft(d, width=1.0):
    """Coverage of a shape whose signed distance is d pixels (inside negative)."""
    return clamp01(0.5 - d / width)


def image(size, shade):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r, g, b, a = shade(x + 0.5, y + 0.5)
            row.append(tuple(int(round(clamp01(c) * 255)) for c in (r, g, b, a)))
        rows.append(row)
    return size, size, rows


def crosshair():
    """A small dot inside a thin ring, white with a dark rim so it reads on any wall."""
    c = 16.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        dot = soft(d - 2.0)
        ring = soft(abs(d - 9.0) - 0.9)
        rim = soft(abs(d - 9.0) - 2.0) * 0.5 + soft(d - 3.2) * 0.5
        white = max(dot, ring)
        return white, white, white, max(white, rim * 0.6)

    return image(32, shade)


def hand_icon():
    """The floating 'use' icon: a white disc with a dark ring and a pointing mark."""
    c = 32.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        disc = soft(d - 26.0)
        ring = soft(abs(d - 23.0) - 1.5)
        # An upward chevron in the middle.
        u, v = abs(x - c), c - y
        chevron = soft(abs(v - 6 + u * 0.9) - 2.2) * soft(u - 11.0) * soft(abs(v) - 12.0)
        dark = max(ring, chevron)
        k = 1.0 - 0.85 * dark
        return k, k, k, disc * 0.9

    return image(64, shade)


def blood():
    """Blood on the lens: dark red splashes thickest at the edges, clear in the middle."""
    size = 128
    noise = Noise(5)
    blobs = [(noise.next() * size, noise.next() * size, 6 + noise.next() * 22) for _ in range(28)]

    def shade(x, y):
        ex = min(x, size - x) / (size / 2)
        ey = min(y, size - y) / (size / 2)
        edge = clamp01(1.2 - min(ex, ey) * 1.6)
        splash = 0.0
        for bx, by, br in blobs:
            splash = max(splash, soft(math.hypot(x - bx, y - by) - br, 6.0))
        a = clamp01(edge * 0.9 + splash * edge * 0.8)
        return 0.42 + 0.2 * splash, 0.02, 0.02, a

    return image(size, shade)


def blood_normal():
    """The lens bend under the blood: normals pointing out of each splash (0.5 is flat)."""
    size = 128
    noise = Noise(5)
    blobs = [(noise.next() * size, noise.next() * size, 6 + noise.next() * 22) for _ in range(28)]

    def shade(x, y):
        nx, ny = 0.0, 0.0
        for bx, by, br in blobs:
            dx, dy = x - bx, y - by
            d = math.hypot(dx, dy)
            if 0 < d < br:
                w = math.sin(math.pi * d / br) * 0.5
                nx += dx / d * w
                ny += dy / d * w
        return 0.5 + 0.5 * clamp01(nx + 0.5) - 0.25, 0.5 + 0.5 * clamp01(ny + 0.5) - 0.25, 1.0, 1.0

    return image(size, shade)


def spinner():
    """The loading spinner: a ring whose alpha fades round the circle, so turning shows."""
    c = 32.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        angle = (math.atan2(y - c, x - c) / (2 * math.pi)) % 1.0
        ring = soft(abs(d - 24.0) - 4.0)
        return 0.9, 0.9, 0.85, ring * (0.15 + 0.85 * angle)

    return image(64, shade)


def heart():
    """A heart for the health read-out, red with a light edge."""
    c = 32.0

    def shade(x, y):
        u, v = (x - c) / 22.0, (c - y) / 22.0 + 0.25
        f = (u * u + v * v - 1) ** 3 - u * u * v * v * v
        inside = clamp01(0.5 - f * 40)
        edge = clamp01(0.5 - abs(f) * 60)
        return 0.75 + 0.25 * edge, 0.08 + 0.3 * edge, 0.1 + 0.3 * edge, inside

    return image(64, shade)


SPRITES = {
    "crosshair.png": crosshair,
    "icon_use.png": hand_icon,
    "blood.png": blood,
    "blood_normal.png": blood_normal,
    "spinner.png": spinner,
    "heart.png": heart,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "sprites", "kit"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SPRITES.items():
        w, h, rows = make()
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(png_bytes(w, h, rows))


if __name__ == "__main__":
    main()
