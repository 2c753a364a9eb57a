#!/usr/bin/env python3
"""The game's models and textures, made from code: every file under assets/models and
assets/textures comes from here, and nothing is downloaded. Run it to rewrite them:

    python3 scripts/art/make_art.py --out assets

It prints each file it writes (relative to --out) and how it was made; the art-up-to-date test
compares the committed files with a fresh run. Only Python's standard library is used (zlib and
struct for PNG, json and struct for glTF 2.0), so the output is the same on every machine.

Models are glTF 2.0 (.gltf JSON with one .bin buffer and PNG images beside it), in metres, +Y
up, facing +Z, each part a named node so game code can find it (the engine mirrors X into its
left-handed space when it loads them).
"""

import argparse
import json
import os
import struct

from artlib import png_bytes

# ---------------------------------------------------------------------------------------------
# PNG


def hex_rgba(code):
    code = code.lstrip("#")
    return tuple(int(code[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


# A 5x7 block font for printed labels (the letters the labels use).
FONT = {
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    " ": ["00000"] * 7,
}


def draw_text(pixels, text, x0, y0, scale, color):
    x = x0
    for ch in text:
        glyph = FONT[ch]
        for gy, line in enumerate(glyph):
            for gx, bit in enumerate(line):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            yy, xx = y0 + gy * scale + dy, x + gx * scale + dx
                            if 0 <= yy < len(pixels) and 0 <= xx < len(pixels[0]):
                                pixels[yy][xx] = color
        x += 6 * scale


def milk_label():
    """The carton's print: white board, a blue band with MILK in white, a green grass strip."""
    w, h = 64, 128
    white, blue, green = hex_rgba("#F7F7F2"), hex_rgba("#1E5AA8"), hex_rgba("#4C9A2A")
    px = [[white] * w for _ in range(h)]
    for y in range(40, 76):
        px[y] = [blue] * w
    for y in range(100, 112):
        px[y] = [green] * w
    draw_text(px, "MILK", 4, 51, 2, white)
    return w, h, px


# ---------------------------------------------------------------------------------------------
# Geometry: lists of (position, normal, uv) triangles, counter-clockwise seen from outside.


def quad(a, b, c, d, normal, uv=((0, 1), (1, 1), (1, 0), (0, 0))):
    """Corners a, b, c, d counter-clockwise seen from the front."""
    return [(a, normal, uv[0]), (b, normal, uv[1]), (c, normal, uv[2]),
            (a, normal, uv[0]), (c, normal, uv[2]), (d, normal, uv[3])]


def box(sx, sy, sz, y0=0.0, uv_rows=(0.0, 1.0)):
    """A box standing on y0, its four sides sharing the label's width in quarters."""
    x, z = sx / 2, sz / 2
    y1 = y0 + sy
    v0, v1 = uv_rows
    tris = []
    sides = [  # (corners, normal)
        (((-x, y0, z), (x, y0, z), (x, y1, z), (-x, y1, z)), (0, 0, 1)),
        (((x, y0, z), (x, y0, -z), (x, y1, -z), (x, y1, z)), (1, 0, 0)),
        (((x, y0, -z), (-x, y0, -z), (-x, y1, -z), (x, y1, -z)), (0, 0, -1)),
        (((-x, y0, -z), (-x, y0, z), (-x, y1, z), (-x, y1, -z)), (-1, 0, 0)),
    ]
    for i, (c, n) in enumerate(sides):
        u0, u1 = i / 4, (i + 1) / 4
        tris += quad(*c, n, ((u0, v1), (u1, v1), (u1, v0), (u0, v0)))
    tris += quad((-x, y1, z), (x, y1, z), (x, y1, -z), (-x, y1, -z), (0, 1, 0),
                 ((0, 0.02), (0.25, 0.02), (0.25, 0.0), (0, 0.0)))
    tris += quad((-x, y0, -z), (x, y0, -z), (x, y0, z), (-x, y0, z), (0, -1, 0),
                 ((0, 1), (0.25, 1), (0.25, 0.98), (0, 0.98)))
    return tris


def gable(sx, sz, y0, height):
    """The carton's folded top: two sloping roofs and two triangular ends (print colour)."""
    x, z = sx / 2, sz / 2
    top = y0 + height
    slope = (height ** 2 + z ** 2) ** 0.5
    uv = ((0, 0.02), (0.25, 0.02), (0.25, 0.0), (0, 0.0))
    tris = quad((-x, y0, z), (x, y0, z), (x, top, 0), (-x, top, 0),
                (0, z / slope, height / slope), uv)
    tris += quad((x, y0, -z), (-x, y0, -z), (-x, top, 0), (x, top, 0),
                 (0, z / slope, -height / slope), uv)
    tris += [((x, y0, z), (1, 0, 0), uv[0]), ((x, y0, -z), (1, 0, 0), uv[1]),
             ((x, top, 0), (1, 0, 0), uv[2])]
    tris += [((-x, y0, -z), (-1, 0, 0), uv[0]), ((-x, y0, z), (-1, 0, 0), uv[1]),
             ((-x, top, 0), (-1, 0, 0), uv[2])]
    return tris


# ---------------------------------------------------------------------------------------------
# glTF


class Gltf:
    def __init__(self, name):
        self.name = name
        self.blob = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "scripts/art/make_art.py"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "accessors": [], "bufferViews": [], "buffers": [],
                    "images": [], "textures": [], "samplers": []}

    def _view(self, data, target):
        while len(self.blob) % 4:
            self.blob.append(0)
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": len(self.blob),
                                        "byteLength": len(data), "target": target})
        self.blob += data
        return len(self.doc["bufferViews"]) - 1

    def _accessor(self, values, kind, per):
        data = struct.pack("<%df" % (len(values) * per), *[c for v in values for c in v])
        acc = {"bufferView": self._view(data, 34962), "componentType": 5126,
               "count": len(values), "type": kind}
        if kind == "VEC3":
            acc["min"] = [min(v[i] for v in values) for i in range(3)]
            acc["max"] = [max(v[i] for v in values) for i in range(3)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def material(self, name, color=(1, 1, 1, 1), image=None):
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(color),
                                                   "metallicFactor": 0.0,
                                                   "roughnessFactor": 0.8}}
        if image is not None:
            if not self.doc["samplers"]:
                self.doc["samplers"].append({"magFilter": 9729, "minFilter": 9987})
            self.doc["images"].append({"uri": image})
            self.doc["textures"].append({"sampler": 0, "source": len(self.doc["images"]) - 1})
            m["pbrMetallicRoughness"]["baseColorTexture"] = {
                "index": len(self.doc["textures"]) - 1}
        self.doc["materials"].append(m)
        return len(self.doc["materials"]) - 1

    def mesh(self, name, tris, material):
        # Shared vertices where position, normal and uv agree.
        index, verts, indices = {}, [], []
        for v in tris:
            key = tuple(round(c, 6) for part in v for c in part)
            if key not in index:
                index[key] = len(verts)
                verts.append(v)
            indices.append(index[key])
        pos = self._accessor([v[0] for v in verts], "VEC3", 3)
        nrm = self._accessor([v[1] for v in verts], "VEC3", 3)
        uv = self._accessor([v[2] for v in verts], "VEC2", 2)
        data = struct.pack("<%dH" % len(indices), *indices)
        self.doc["accessors"].append({"bufferView": self._view(data, 34963),
                                      "componentType": 5123, "count": len(indices),
                                      "type": "SCALAR"})
        self.doc["meshes"].append({"name": name, "primitives": [{
            "attributes": {"POSITION": pos, "NORMAL": nrm, "TEXCOORD_0": uv},
            "indices": len(self.doc["accessors"]) - 1, "material": material}]})
        return len(self.doc["meshes"]) - 1

    def node(self, name, mesh=None, translation=None, children=None, parent=None):
        n = {"name": name}
        if mesh is not None:
            n["mesh"] = mesh
        if translation:
            n["translation"] = list(translation)
        self.doc["nodes"].append(n)
        i = len(self.doc["nodes"]) - 1
        if parent is None:
            self.doc["scenes"][0]["nodes"].append(i)
        else:
            self.doc["nodes"][parent].setdefault("children", []).append(i)
        return i

    def files(self):
        self.doc["buffers"] = [{"uri": self.name + ".bin", "byteLength": len(self.blob)}]
        for key in ("images", "textures", "samplers"):
            if not self.doc[key]:
                del self.doc[key]
        text = json.dumps(self.doc, indent=1, sort_keys=True) + "\n"
        return {self.name + ".gltf": text.encode(), self.name + ".bin": bytes(self.blob)}


# ---------------------------------------------------------------------------------------------
# The models


def milk_carton():
    """A one-litre gable-top carton, 7 x 7 x 20 cm body and a 3 cm top, its print wrapped
    round the four sides (the label texture)."""
    g = Gltf("MilkCarton")
    label = g.material("CartonPrint", image="../textures/MilkCarton.png")
    root = g.node("MilkCarton")
    g.node("Body", g.mesh("Body", box(0.07, 0.2, 0.07), label), parent=root)
    g.node("Top", g.mesh("Top", gable(0.07, 0.07, 0.2, 0.03), label), parent=root)
    return g


def build():
    """Every file, relative to the assets folder, with a line on how it was made."""
    out = {}
    w, h, px = milk_label()
    out["textures/MilkCarton.png"] = (png_bytes(w, h, px),
                                      "64x128 carton print: white board, blue band, MILK "
                                      "in a 5x7 block font, green strip")
    for model in (milk_carton(),):
        for name, data in model.files().items():
            out["models/" + name] = (data, "glTF 2.0 " + model.name + ": named parts, "
                                     "generated geometry")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the assets folder to write into")
    args = parser.parse_args()
    for rel, (data, how) in sorted(build().items()):
        path = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(rel + "\t" + how)


if __name__ == "__main__":
    main()
