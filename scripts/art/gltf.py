"""glTF 2.0 writing: one .gltf (JSON) and one .bin buffer per model, images referenced beside
them. Geometry comes in as lists of (position, normal, uv) triangle corners; each triangle is
turned, where needed, so its corners run counter-clockwise seen from the side its normal points
to (glTF's front face)."""

import json
import struct


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def color(code, alpha=1.0):
    """"#RRGGBB" (as painted, sRGB) -> glTF's linear base colour factor."""
    code = code.lstrip("#")
    rgb = [srgb_to_linear(int(code[i:i + 2], 16) / 255) for i in (0, 2, 4)]
    return tuple(round(v, 5) for v in rgb) + (alpha,)


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def outward(tris):
    """The triangles with each one's winding turned to agree with its corners' normals."""
    out = []
    for i in range(0, len(tris), 3):
        a, b, c = tris[i:i + 3]
        face = _cross(_sub(b[0], a[0]), _sub(c[0], a[0]))
        n = tuple(a[1][k] + b[1][k] + c[1][k] for k in range(3))
        out += [a, c, b] if _dot(face, n) < 0 else [a, b, c]
    return out


class Gltf:
    def __init__(self, name):
        self.name = name
        self.blob = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "scripts/art/make_art.py"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "accessors": [], "bufferViews": [], "buffers": [],
                    "images": [], "textures": [], "samplers": []}
        self._images = {}
        self._materials = {}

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

    def material(self, name, color=(1, 1, 1, 1), image=None, roughness=0.8, metallic=0.0):
        """A material by name (made once per model): a linear base colour, and a texture
        ("../textures/NAME.png") when given."""
        if name in self._materials:
            return self._materials[name]
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(color),
                                                   "metallicFactor": metallic,
                                                   "roughnessFactor": roughness}}
        if image is not None:
            if not self.doc["samplers"]:
                self.doc["samplers"].append({"magFilter": 9729, "minFilter": 9987})
            if image not in self._images:
                self.doc["images"].append({"uri": image})
                self.doc["textures"].append({"sampler": 0,
                                             "source": len(self.doc["images"]) - 1})
                self._images[image] = len(self.doc["textures"]) - 1
            m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": self._images[image]}
        self.doc["materials"].append(m)
        self._materials[name] = len(self.doc["materials"]) - 1
        return self._materials[name]

    def mesh(self, name, tris, material, fix_winding=True):
        if fix_winding:
            tris = outward(tris)
        # Shared vertices where position, normal and uv agree.
        index, verts, indices = {}, [], []
        for v in tris:
            key = tuple(round(c, 5) for part in v for c in part)
            if key not in index:
                index[key] = len(verts)
                verts.append(tuple(tuple(round(c, 5) for c in part) for part in v))
            indices.append(index[key])
        assert len(verts) < 65536, name + ": too many vertices for 16-bit indices"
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

    def node(self, name, mesh=None, translation=None, children=None, parent=None, rotation=None):
        n = {"name": name}
        if mesh is not None:
            n["mesh"] = mesh
        if translation:
            n["translation"] = [round(c, 5) for c in translation]
        if rotation:
            n["rotation"] = [round(c, 6) for c in rotation]
        self.doc["nodes"].append(n)
        i = len(self.doc["nodes"]) - 1
        if parent is None:
            self.doc["scenes"][0]["nodes"].append(i)
        else:
            self.doc["nodes"][parent].setdefault("children", []).append(i)
        return i

    def part(self, name, tris, material, parent, translation=None, rotation=None):
        """A named node drawing its own mesh."""
        return self.node(name, self.mesh(name, tris, material), translation=translation,
                         parent=parent, rotation=rotation)

    def triangles(self):
        return sum(m_acc["count"] for m_acc in self.doc["accessors"]
                   if m_acc["type"] == "SCALAR") // 3

    def files(self):
        self.doc["buffers"] = [{"uri": self.name + ".bin", "byteLength": len(self.blob)}]
        for key in ("images", "textures", "samplers"):
            if not self.doc[key]:
                del self.doc[key]
        text = json.dumps(self.doc, indent=1, sort_keys=True) + "\n"
        return {self.name + ".gltf": text.encode(), self.name + ".bin": bytes(self.blob)}
