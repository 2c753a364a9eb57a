"""The horror kit's props, from the same pipeline as the store's: the house's furniture, a
door on its hinge, a key, a flashlight and the creature."""

import math

from gltf import Gltf, color
from paint import Canvas, grain, rgba, texture, tinted, wood
from shapes import cuboid, cylinder, lathe, move, rot_x, rot_z, sphere_profile, torus, tube


def door(width=0.9, height=2.05):
    """A panelled door in its frame, facing +Z. The leaf is its own node with its origin on
    the hinge side (x = -width / 2), so turning "Leaf" round Y swings the door; "Handle" rides
    on the leaf."""
    g = Gltf("Door")
    root = g.node("Door")
    c = wood(64, 128, "#7A5A3A", "#5A3E26", seed=9, vertical=True)
    for x0, y0, x1, y1 in ((10, 10, 54, 58), (10, 70, 54, 118)):
        c.frame(x0, y0, x1, y1, "#3E2A18", 3)
    leaf_m = g.material("DoorWood", image=texture("DoorWood", c, "64x128 door leaf: vertical "
                                                  "grain, two sunk panels outlined dark"))
    frame = g.material("DoorFrame", color("#E8E0D0"))
    brass = g.material("Brass", color("#B8912F"), roughness=0.3, metallic=0.8)
    t = 0.08
    tris = cuboid((t, height + t, 0.12), (-width / 2 - t / 2, (height + t) / 2, 0))
    tris += cuboid((t, height + t, 0.12), (width / 2 + t / 2, (height + t) / 2, 0))
    tris += cuboid((width + 2 * t, t, 0.12), (0, height + t / 2, 0))
    g.part("Frame", tris, frame, root)
    leaf = g.part("Leaf", cuboid((width - 0.01, height - 0.01, 0.04), (width / 2, height / 2, 0)),
                  leaf_m, root, translation=(-width / 2, 0, 0))
    knob = move(lathe(sphere_profile(0.03, 6), 10), (0, 0, 0.06))
    knob += move(rot_x(cylinder(0.008, 0.05, 8), 90), (0, 0, 0.01))
    knob += move(rot_x(cylinder(0.008, 0.05, 8), -90), (0, 0, -0.01))
    knob += move(lathe(sphere_profile(0.03, 6), 10), (0, 0, -0.06))
    g.part("Handle", knob, brass, leaf, translation=(width - 0.08, 1.0, 0))
    return g


def key():
    """An old iron key, 9 cm: a ring bow, a round shaft and a toothed bit, lying flat."""
    g = Gltf("Key")
    root = g.node("Key")
    iron = g.material("KeyBrass", color("#A88A3A"), roughness=0.35, metallic=0.9)
    tris = move(torus(0.014, 0.003, 14, 6), (0, 0.003, 0))
    tris += move(rot_z(cylinder(0.0035, 0.065, 8), -90), (0.014, 0.003, 0))
    tris += cuboid((0.006, 0.004, 0.016), (0.07, 0.003, 0.008))
    tris += cuboid((0.005, 0.004, 0.01), (0.06, 0.003, 0.005))
    g.part("Key", tris, iron, root)
    return g


def flashlight():
    """A flashlight, 22 cm, lying along +Z as it is held: a ribbed black body, a wider head
    and a lens (the part "Lens" is where the beam leaves)."""
    g = Gltf("Flashlight")
    root = g.node("Flashlight")
    body = g.material("FlashlightBody", color("#1E1E1E"), roughness=0.5)
    metal = g.material("Bezel", color("#9E9E9E"), roughness=0.3, metallic=0.9)
    lens = g.material("Lens", color("#FFF8D0"), roughness=0.05)
    prof = [(0, 0), (0.016, 0), (0.017, 0.01)]
    for k in range(8):
        y = 0.02 + k * 0.016
        prof += [(0.017, y), (0.0185, y + 0.004), (0.017, y + 0.008)]
    prof += [(0.017, 0.15), (0.026, 0.185), (0.026, 0.21), (0, 0.21)]
    g.part("Body", rot_x(lathe(prof, 14), 90), body, root)
    g.part("Bezel", rot_x(lathe([(0.022, 0.209), (0.0275, 0.209), (0.0275, 0.218),
                                 (0.022, 0.218)], 14), 90), metal, root)
    g.part("Lens", rot_x(lathe([(0, 0.212), (0.022, 0.212), (0, 0.2121)], 14), 90), lens, root)
    g.part("Switch", cuboid((0.01, 0.006, 0.02), (0, 0.018, 0.12)), metal, root)
    return g


def creature():
    """The thing in the house: a gaunt grey humanoid, 2.1 m, long-limbed and stooped, with
    hollow dark eyes. Its joints are nodes like a customer's (Hips, LegL/LegR, Torso, Head,
    ArmL/ArmR), so the same kind of clip can move it."""
    g = Gltf("Creature")
    root = g.node("Creature")
    skin = g.material("CreatureSkin", color("#8C8A84"), roughness=0.9)
    dark = g.material("CreatureDark", color("#0A0A0A"))
    rags = g.material("Rags", color("#3B3530"))
    hips = g.node("Hips", parent=root, translation=(0, 1.05, 0))
    g.part("Loincloth", cuboid((0.3, 0.22, 0.18), (0, -0.04, 0)), rags, hips)
    for side, x in (("L", 0.1), ("R", -0.1)):
        leg = g.node("Leg" + side, parent=hips, translation=(x, -0.05, 0))
        g.part("Shin" + side, tube([(0, 0, 0), (0, -0.5, 0.06), (0, -0.96, 0), (0, -1.0, 0.1)],
                                   [0.05, 0.035, 0.03, 0.02], 8), skin, leg)
    torso = g.node("Torso", parent=root, translation=(0, 1.1, 0), rotation=(0.17, 0, 0, 0.985))
    chest = lathe([(0, 0), (0.13, 0), (0.16, 0.3), (0.18, 0.5), (0.08, 0.6), (0, 0.6)], 10)
    g.part("Ribs", [((p[0], p[1], p[2] * 0.55), n, uv) for p, n, uv in chest], skin, torso)
    head = g.node("Head", parent=torso, translation=(0, 0.6, 0.04))
    g.part("Skull", move(lathe(sphere_profile(0.1, 8, 1.35, bulge=lambda t: 0.8 + 0.25 * t), 12),
                         (0, 0.15, 0)), skin, head)
    eyes = move(lathe(sphere_profile(0.022, 5), 8), (0.04, 0.17, 0.075))
    eyes += move(lathe(sphere_profile(0.022, 5), 8), (-0.04, 0.17, 0.075))
    eyes += cuboid((0.06, 0.012, 0.02), (0, 0.07, 0.085))
    g.part("Eyes", eyes, dark, head)
    for side, x in (("L", 0.2), ("R", -0.2)):
        sx = 1 if x > 0 else -1
        arm = g.node("Arm" + side, parent=torso, translation=(x, 0.52, 0))
        pts = [(0, 0, 0), (0.04 * sx, -0.4, 0.05), (0.05 * sx, -0.8, 0.12), (0.05 * sx, -0.98, 0.16)]
        g.part("Arm" + side + "Bone", tube(pts, [0.04, 0.03, 0.025, 0.02], 8), skin, arm)
        fingers = []
        for f in range(4):
            a = math.radians(-30 + 20 * f)
            base = (0.05 * sx, -0.98, 0.16)
            fingers += tube([base, (base[0] + 0.03 * math.sin(a) * sx, -1.12, 0.17 + 0.03 * math.cos(a))],
                            [0.008, 0.004], 5)
        g.part("Claws" + side, fingers, skin, arm)
    return g


def table():
    """A kitchen table, 1.2 x 0.75 x 0.8 m."""
    g = Gltf("Table")
    root = g.node("Table")
    m = g.material("TableWood", image=texture("TableWood", wood(64, 64, "#9A7350", "#6E4D30", 13),
                                              "64x64 table top planks"))
    tris = cuboid((1.2, 0.04, 0.8), (0, 0.73, 0))
    for x in (-0.55, 0.55):
        for z in (-0.35, 0.35):
            tris += cuboid((0.05, 0.71, 0.05), (x, 0.355, z))
    tris += cuboid((1.1, 0.08, 0.03), (0, 0.67, 0.36)) + cuboid((1.1, 0.08, 0.03), (0, 0.67, -0.36))
    g.part("Table", tris, m, root)
    return g


def chair():
    """A wooden chair, seat at 0.45 m, its back towards -Z."""
    g = Gltf("Chair")
    root = g.node("Chair")
    m = g.material("TableWood", image="../textures/TableWood.png")
    tris = cuboid((0.42, 0.04, 0.42), (0, 0.45, 0))
    for x in (-0.18, 0.18):
        for z in (-0.18, 0.18):
            tris += cuboid((0.04, 0.43, 0.04), (x, 0.215, z))
        tris += cuboid((0.04, 0.5, 0.04), (x, 0.72, -0.18))
    for y in (0.62, 0.78, 0.94):
        tris += cuboid((0.36, 0.05, 0.02), (0, y, -0.18))
    g.part("Chair", tris, m, root)
    return g


def bed():
    """A single bed, 2 x 0.95 m: a dark frame, a mattress, a grey blanket and a pillow."""
    g = Gltf("Bed")
    root = g.node("Bed")
    frame = g.material("BedFrame", color("#4A3426"))
    sheet = g.material("Sheet", color("#D8D3C8"))
    c = Canvas(64, 64, "#6F7378")
    g_ = grain(21)
    c.shade(lambda x, y, old: tinted(old, 0.9 + 0.15 * g_(x // 2, y // 2)) if (x // 8 + y // 8) % 2
            else tinted(old, 0.8))
    blanket = g.material("Blanket", image=texture("Blanket", c, "64x64 blanket: a faded "
                                                  "woollen check"))
    tris = cuboid((0.95, 0.25, 2.0), (0, 0.2, 0))
    tris += cuboid((0.95, 0.9, 0.06), (0, 0.45, -1.0))
    tris += cuboid((0.95, 0.55, 0.06), (0, 0.275, 1.0))
    g.part("Frame", tris, frame, root)
    g.part("Mattress", cuboid((0.9, 0.16, 1.92), (0, 0.4, 0)), sheet, root)
    g.part("Blanket", cuboid((0.94, 0.04, 1.3), (0, 0.49, 0.3)), blanket, root)
    g.part("Pillow", cuboid((0.6, 0.1, 0.35), (0, 0.53, -0.7)), sheet, root)
    return g


def cabinet():
    """A tall wardrobe, 1 x 2 x 0.55 m, with two doors (their own nodes, hinged at the
    outer edges) and ring handles."""
    g = Gltf("Wardrobe")
    root = g.node("Wardrobe")
    m = g.material("WardrobeWood", image=texture("WardrobeWood",
                                                 wood(64, 128, "#5C4330", "#3E2C1E", 17, True),
                                                 "64x128 dark vertical grain"))
    brass = g.material("Brass", color("#B8912F"), roughness=0.3, metallic=0.8)
    g.part("Carcass", cuboid((1.0, 2.0, 0.53), (0, 1.0, -0.01)), m, root)
    for side, x in (("L", -0.5), ("R", 0.5)):
        s = 1 if x < 0 else -1
        d = g.part("Door" + side, cuboid((0.49, 1.9, 0.03), (s * 0.245, 0, 0)), m, root,
                   translation=(x, 1.02, 0.27))
        g.part("Ring" + side, move(rot_x(torus(0.02, 0.004, 10, 5), 90), (s * 0.45, 0, 0.02)),
               brass, d)
    return g


def models():
    return [door(), key(), flashlight(), creature(), table(), chair(), bed(), cabinet()]
