"""The goods the store sells, one model each as a customer would hold it, the way each stands
on the shelves (a crate, a row, a box), and the printed cardboard boxes they are delivered in."""

import math

from gltf import Gltf, color
from paint import Canvas, grain, rgba, texture, tinted
from shapes import (cuboid, cylinder, lathe, leaf, move, quad, rot_x, rot_y, rot_z,
                    sphere_profile, tube)

class Parts:
    """A look as named parts, each its triangles and the material it is drawn with (a name
    and the material's settings), before it is written into a model. Several looks can be
    placed into one model and merged part by part, so a crate of fruit is a few meshes."""

    def __init__(self, items=None):
        self.items = items or []  # (part name, (material name, settings), triangles)

    def add(self, name, material, tris):
        self.items.append((name, material, tris))
        return self

    def placed(self, at=(0, 0, 0), yaw=0, tilt=0):
        return Parts([(n, m, move(rot_y(rot_x(t, tilt), yaw), at)) for n, m, t in self.items])

    def __add__(self, other):
        return Parts(self.items + other.items)

    def write(self, g, parent, merge=False):
        """Each part a node under parent; with merge, parts of one name become one mesh."""
        if merge:
            merged = {}
            for n, m, t in self.items:
                merged.setdefault(n, (m, []))[1].extend(t)
            items = [(n, m, t) for n, (m, t) in merged.items()]
        else:
            items = self.items
        for n, (mname, settings), t in items:
            g.part(n, t, g.material(mname, **settings), parent)


def single_model(name, parts):
    g = Gltf(name)
    parts.write(g, g.node(name))
    return g


def merged_model(name, parts):
    g = Gltf(name)
    parts.write(g, g.node(name), merge=True)
    return g


# --- the carton (its geometry as the first model had it) ------------------------------------

def _wrapped_box(sx, sy, sz):
    """A box standing on its base, its four sides sharing the print's width in quarters."""
    x, z = sx / 2, sz / 2
    tris = []
    sides = [(((-x, 0, z), (x, 0, z), (x, sy, z), (-x, sy, z)), (0, 0, 1)),
             (((x, 0, z), (x, 0, -z), (x, sy, -z), (x, sy, z)), (1, 0, 0)),
             (((x, 0, -z), (-x, 0, -z), (-x, sy, -z), (x, sy, -z)), (0, 0, -1)),
             (((-x, 0, -z), (-x, 0, z), (-x, sy, z), (-x, sy, -z)), (-1, 0, 0))]
    for i, (c, n) in enumerate(sides):
        u0, u1 = i / 4, (i + 1) / 4
        tris += quad(*c, n, ((u0, 1), (u1, 1), (u1, 0), (u0, 0)))
    tris += quad((-x, sy, z), (x, sy, z), (x, sy, -z), (-x, sy, -z), (0, 1, 0),
                 ((0, 0.02), (0.25, 0.02), (0.25, 0.0), (0, 0.0)))
    tris += quad((-x, 0, -z), (x, 0, -z), (x, 0, z), (-x, 0, z), (0, -1, 0),
                 ((0, 1), (0.25, 1), (0.25, 0.98), (0, 0.98)))
    return tris


def _gable(sx, sz, y0, height):
    """The carton's folded top: two sloping roofs and two triangular ends."""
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


def milk_print():
    c = Canvas(64, 128, "#F7F7F2")
    c.rect(0, 40, 64, 76, "#1E5AA8")
    c.rect(0, 100, 64, 112, "#4C9A2A")
    c.text("MILK", 4, 51, 2, "#F7F7F2")
    return c



def carton():
    """A one-litre gable-top carton, 7 x 7 x 20 cm and a 3 cm top, its print round the sides."""
    label = ("CartonPrint", {"image": texture(
        "MilkCarton", milk_print(), "64x128 carton print: white board, blue band, MILK in a "
        "5x7 block font, green strip")})
    return Parts().add("Body", label, _wrapped_box(0.07, 0.2, 0.07)).add(
        "Top", label, _gable(0.07, 0.07, 0.2, 0.03))


# --- fruit and eggs -------------------------------------------------------------------------

STALK = ("Stalk", {"color": color("#5B3A1E")})


def apple(detail=1.0):
    rings, segs = int(12 * detail), int(14 * detail)
    prof = sphere_profile(0.04, rings, 0.9, bulge=lambda t: 1.0 - 0.25 * (1 - t) ** 3)
    prof[-1] = (0.0, prof[-1][1] - 0.012)         # the dimple round the stalk
    prof[-2] = (prof[-2][0] * 0.8, prof[-2][1] - 0.002)
    p = Parts().add("Skin", ("AppleSkin", {"color": color("#C0262D"), "roughness": 0.4}),
                    move(lathe(prof, segs), (0, 0.036, 0)))
    p.add("Stalk", STALK, move(rot_z(cylinder(0.003, 0.02, 5), 10), (0, 0.06, 0)))
    if detail >= 1:
        p.add("Leaf", ("Leaf", {"color": color("#4E8F2F")}),
              move(rot_z(leaf(0.03, 0.016, 0.4), -50), (0.004, 0.074, 0)))
    return p


def orange(detail=1.0):
    body = lathe(sphere_profile(0.038, int(12 * detail), 0.95), int(16 * detail))
    return Parts().add("Peel", ("Peel", {"color": color("#F28C1A"), "roughness": 0.7}),
                       move(body, (0, 0.036, 0))).add(
        "Calyx", ("Calyx", {"color": color("#5F7D2A")}), cylinder(0.006, 0.004, 6, 0.07))


def avocado(detail=1.0):
    prof = sphere_profile(0.036, int(12 * detail), 1.5, bulge=lambda t: 1.05 - 0.55 * t * t)
    return Parts().add("Skin", ("AvocadoSkin", {"color": color("#2F4A1C"), "roughness": 0.9}),
                       move(lathe(prof, int(14 * detail)), (0, 0.054, 0))).add(
        "Stalk", STALK, cylinder(0.004, 0.01, 6, 0.105))


def egg(detail=1.0):
    prof = sphere_profile(0.022, int(10 * detail), 1.3, bulge=lambda t: 1.0 - 0.22 * t)
    return Parts().add("Shell", ("Shell", {"color": color("#EFD9BD"), "roughness": 0.6}),
                       move(lathe(prof, int(12 * detail)), (0, 0.0286, 0)))


def banana_bunch():
    """Three bananas joined at the stalk."""
    pts, radii = [], []
    for i in range(9):
        t = i / 8
        a = math.radians(-50 + 100 * t)
        pts.append((0.09 * math.sin(a), 0.09 * (1 - math.cos(a)) + 0.012, 0.0))
        radii.append(0.004 + 0.014 * math.sin(math.pi * min(1.0, 0.1 + t)))
    one = Parts().add("Peel", ("BananaPeel", {"color": color("#F2CF2E"), "roughness": 0.6}),
                      tube(pts, radii, 8))
    one.add("Stem", ("BananaTip", {"color": color("#4A3A20")}),
            tube([pts[-1], (pts[-1][0] + 0.012, pts[-1][1] + 0.018, 0)], [0.005, 0.004], 6))
    bunch = Parts()
    for i, yaw in enumerate((-14, 0, 14)):
        bunch = bunch + one.placed((0, 0.004 * i, 0.012 * (i - 1)), yaw)
    return bunch


def pineapple_skin():
    c = Canvas(64, 64, "#B8862B")
    for y in range(64):
        for x in range(64):
            # Diamond scales: two families of diagonal lines.
            a, b = (x + y) % 16, (x - y) % 16
            if a < 2 or b < 2:
                c.px[y][x] = rgba("#6B4A17")
            elif (a - 8) ** 2 + (b - 8) ** 2 < 10:
                c.px[y][x] = rgba("#D9A640")
    return c



def pineapple(detail=1.0):
    skin = ("PineappleSkin", {"image": texture(
        "PineappleSkin", pineapple_skin(), "64x64 pineapple scales: two families of diagonal "
        "grooves with a lighter eye in each diamond")})
    prof = sphere_profile(0.065, int(12 * detail), 1.45,
                          bulge=lambda t: 1.0 - 0.12 * (2 * t - 1) ** 2)
    leaves = []
    for ring, (n, length, tilt) in enumerate(((7, 0.11, 35), (5, 0.14, 18), (3, 0.12, 5))):
        for k in range(n):
            leaves += rot_y(rot_x(leaf(length, 0.03, 0.25), tilt), k * 360 / n + ring * 20)
    return Parts().add("Body", skin, move(lathe(prof, int(16 * detail)), (0, 0.094, 0))).add(
        "Crown", ("Crown", {"color": color("#3E7A2C")}), move(leaves, (0, 0.175, 0)))


FRUIT = {"Apple": apple, "Orange": orange, "Avocado": avocado, "Egg": egg,
         "Pineapple": pineapple}


def beer_label():
    c = Canvas(128, 32, "#F1E3B8")
    c.rect(0, 0, 128, 4, "#B3261E")
    c.rect(0, 28, 128, 32, "#B3261E")
    c.disc(16, 16, 10, "#B3261E")
    c.centered("B", 16, 2, "#F1E3B8", cx=16)
    c.centered("BEER", 16, 2, "#3B2412", cx=60)
    c.centered("LAGER", 16, 1, "#B3261E", cx=105)
    return c


def bottle():
    """A 33 cl brown bottle, 25 cm tall, with a printed label and a crown cap."""
    prof = [(0, 0), (0.031, 0), (0.032, 0.004), (0.032, 0.15), (0.028, 0.17), (0.013, 0.205),
            (0.012, 0.235), (0.013, 0.24), (0, 0.24)]
    label = ("BeerLabel", {"image": texture(
        "BeerLabel", beer_label(), "128x32 bottle label: cream paper, red bands and seals, "
        "BEER and LAGER in the block font")})
    return Parts().add("Glass", ("BrownGlass", {"color": color("#4A2308"), "roughness": 0.15}),
                       lathe(prof, 16)).add(
        "Label", label, lathe([(0.0326, 0.05), (0.0326, 0.12)], 16)).add(
        "Cap", ("Cap", {"color": color("#C9A23A"), "roughness": 0.3, "metallic": 0.6}),
        lathe([(0, 0.238), (0.014, 0.238), (0.014, 0.25), (0, 0.25)], 10))


def talkie_face():
    c = Canvas(32, 64, "#2B3236")
    c.rect(5, 6, 27, 20, "#93C572")          # the little screen
    c.text("16", 7, 9, 1, "#1F3A12")
    for y in range(26, 50, 4):               # the speaker grille
        for x in range(6, 27, 4):
            c.disc(x + 0.5, y + 0.5, 1.2, "#111416")
    c.rect(6, 54, 14, 60, "#E0A526")          # call and channel keys
    c.rect(18, 54, 26, 60, "#C7C7C7")
    return c


def talkie():
    """A walkie-talkie, 17 cm with its aerial: a rounded case, a screen and grille on the face,
    a push-to-talk key on the side."""
    face = ("Face", {"image": texture(
        "TalkieFace", talkie_face(), "32x64 walkie-talkie face: green screen with a channel "
        "number, a grille of holes, two keys")})
    rubber = ("Rubber", {"color": color("#111111"), "roughness": 0.9})
    p = Parts().add("Case", ("Case", {"color": color("#30383C"), "roughness": 0.5}),
                    cuboid((0.06, 0.12, 0.035), (0, 0.06, 0)))
    p.add("Face", face, cuboid((0.052, 0.104, 0.002), (0, 0.06, 0.018)))
    p.add("Aerial", rubber, move(cylinder(0.006, 0.075, 8, 0.12), (0.018, 0, 0)))
    p.add("Knob", rubber, move(cylinder(0.007, 0.012, 10, 0.12), (-0.015, 0, 0)))
    p.add("TalkKey", ("TalkKey", {"color": color("#E0A526")}),
          cuboid((0.006, 0.03, 0.014), (-0.032, 0.08, 0)))
    return p


def talkie_display():
    """Four talkies back to back on a little stand, their faces to the four sides."""
    parts = Parts().add("Stand", ("Stand", {"color": color("#90A4AE")}),
                        cuboid((0.2, 0.02, 0.2), (0, 0.01, 0)))
    for k in range(4):
        parts = parts + talkie().placed((0, 0, 0.045), 0).placed((0, 0.02, 0), 90 * k)
    return merged_model("TalkieDisplay", parts)


# --- the shelves' displays ------------------------------------------------------------------


# --- the shelves' displays ------------------------------------------------------------------

def crate(size=(0.36, 0.09, 0.26)):
    """A shallow slatted crate."""
    w, h, d = size
    t = 0.012
    tris = cuboid((w, t, d), (0, t / 2, 0))
    for z in (-d / 2 + t / 2, d / 2 - t / 2):
        tris += cuboid((w, h * 0.45, t), (0, h * 0.225 + t, z))
        tris += cuboid((w, h * 0.3, t), (0, h * 0.8, z))
    for x in (-w / 2 + t / 2, w / 2 - t / 2):
        tris += cuboid((t, h, d), (x, h / 2, 0))
    return Parts().add("Crate", ("CrateWood", {"color": color("#B98B55")}), tris)


def crate_of(kind):
    """A crate of fruit as it stands on the shelves: a layer of twelve and three on top."""
    look = FRUIT[kind](0.6)
    step = 0.08
    parts = crate()
    k = 0
    for iz in range(3):
        for ix in range(4):
            at = ((ix - 1.5) * step, 0.012, (iz - 1) * step)
            parts = parts + look.placed(at, (k * 67) % 360, (k * 29) % 20 - 10)
            k += 1
    for ix in range(3):
        parts = parts + look.placed(((ix - 1) * step, 0.07, 0.0), (k * 53) % 360)
        k += 1
    return merged_model(kind + "Crate", parts)


def banana_crate():
    parts = crate()
    for x, z, yaw, y in ((-0.09, -0.05, 10, 0.012), (0.08, -0.04, -15, 0.012), (0.0, 0.06, 90, 0.03)):
        parts = parts + banana_bunch().placed((x, y, z), yaw)
    return merged_model("BananaCrate", parts)


def pineapple_display():
    parts = crate((0.34, 0.06, 0.2))
    for k, x in enumerate((-0.08, 0.08)):
        parts = parts + pineapple().placed((x, 0.012, 0), 40 * k)
    return merged_model("PineappleDisplay", parts)


def egg_box_print():
    c = Canvas(128, 64, "#B7A58E")
    g_ = grain(7)
    c.shade(lambda x, y, old: tinted(old, 0.92 + 0.12 * g_(x // 2, y // 2)))
    c.rect(0, 18, 128, 46, "#F2E9D8")
    c.text("EGGS", 8, 25, 2, "#7A4A1E")
    c.text("FREE RANGE", 62, 29, 1, "#2F6B2F")
    c.disc(112, 10, 6, "#E3A13B")
    return c



def egg_box():
    """A half-dozen egg box with its lid open behind it and six eggs in their cups."""
    w, d = 0.16, 0.105
    printed = ("EggBoxPrint", {"image": texture(
        "EggBoxPrint", egg_box_print(), "128x64 egg-box lid: grey pulp board with grain, a "
        "cream band with EGGS and FREE RANGE, a sun")})
    parts = Parts().add("Tray", ("Pulp", {"color": color("#B7A58E"), "roughness": 1.0}),
                        cuboid((w, 0.035, d), (0, 0.0175, 0)))
    lid = move(rot_x(cuboid((w, 0.04, d), (0, 0.02, d / 2)), -100), (0, 0.035, -d / 2))
    parts.add("Lid", printed, lid)
    for k in range(6):
        x, z = (k % 3 - 1) * 0.05, (k // 3 - 0.5) * 0.05
        parts = parts + egg(0.8).placed((x, 0.02, z), 0, 8 * (k % 2) - 4)
    return merged_model("EggBox", parts)


def block_of(name, look, nx, nz, step):
    """nx by nz of one thing standing close, each turned a little: a rack item is placed as
    the game stores it, not turned to its shelf, so a display reads from every side."""
    parts = Parts()
    for iz in range(nz):
        for ix in range(nx):
            at = ((ix - (nx - 1) / 2) * step, 0, (iz - (nz - 1) / 2) * step)
            parts = parts + look.placed(at, ((ix * 3 + iz * 5) * 7) % 17 - 8)
    return merged_model(name, parts)


# --- delivery packs -------------------------------------------------------------------------

PACKS = {  # product -> (printed name, colour of its band)
    "Milk": ("MILK", "#1E5AA8"), "Apple": ("APPLES", "#C0262D"),
    "Banana": ("BANANAS", "#E2B80F"), "Avocado": ("AVOCADOS", "#3C6B24"),
    "Orange": ("ORANGES", "#EE7F12"), "Pineapple": ("PINEAPPLE", "#C99A1E"),
    "Egg": ("EGGS", "#9C6B3A"), "Beer": ("BEER", "#7A3B12"), "Talkie": ("TALKIES", "#37474F"),
}


def pack_print(label, band):
    c = Canvas(128, 128, "#C19A6B")
    g_ = grain(len(label))
    c.shade(lambda x, y, old: tinted(old, 0.9 + 0.14 * g_(x // 3, y)))
    c.rect(0, 40, 128, 88, band)
    size = 2 if len(label) > 7 else 3
    c.centered(label, 64, size, "#FFFFFF")
    c.rect(0, 0, 128, 8, "#A5825A")          # the flaps' edge
    c.text("THIS WAY UP", 8, 100, 1, "#4A3520")
    c.text("^^", 100, 100, 1, "#4A3520")
    c.text("CORNER STORE", 8, 114, 1, "#4A3520")
    return c


def pack(product, size=(0.3, 0.25, 0.3)):
    """A cardboard delivery box printed with its goods' name in a band of their colour, a
    strip of tape over the top."""
    label, band = PACKS[product]
    g = Gltf(product + "Pack")
    root = g.node(product + "Pack")
    printed = g.material("Print", image=texture(
        product + "Pack", pack_print(label, band), "128x128 delivery box side: kraft board "
        "with grain, a band in the goods' colour with %s, handling marks" % label))
    tape = g.material("Tape", color("#D9C7A0"), roughness=0.4)
    w, h, d = size
    top = (0.0, 0.0, 1.0, 0.06)
    g.part("Box", cuboid(size, (0, 0, 0), faces={"top": top, "bottom": top}), printed, root)
    g.part("Tape", cuboid((0.05, 0.002, d + 0.004), (0, h / 2 + 0.001, 0)), tape, root)
    return g


def models():
    out = [single_model("MilkCarton", carton()), single_model("BeerBottle", bottle()),
           single_model("Talkie", talkie()), egg_box(), merged_model("Banana", banana_bunch())]
    out += [single_model(k, FRUIT[k]()) for k in ("Apple", "Orange", "Avocado", "Pineapple",
                                                   "Egg")]
    out += [crate_of(k) for k in ("Apple", "Orange", "Avocado")]
    out += [banana_crate(), pineapple_display()]
    out += [block_of("MilkRow", carton(), 2, 2, 0.085), block_of("BeerRow", bottle(), 3, 2, 0.07),
            talkie_display()]
    out += [pack(p) for p in PACKS]
    return out
