"""The shop around the goods: shelves, the counter with its till and card terminal, the bank
card laid down to pay, the front with its windows and door frame, the street outside, and the
customers."""

from gltf import Gltf, color
from paint import Canvas, grain, rgba, texture, tinted, wood
from shapes import cuboid, cylinder, lathe, move, rot_x, sphere_profile, tube


def _wood_material(g, name="Wood", light="#B08A5E", dark="#8A6640", seed=3):
    return g.material(name, image=texture(
        name if name != "Wood" else "ShelfWood", wood(64, 64, light, dark, seed),
        "64x64 planks: sine-bent grain between two browns"))


# --- shelves --------------------------------------------------------------------------------

def shelf():
    """A shop shelf, 1.6 m wide: a base cabinet 0.7 m high and 0.5 m deep, a second tier at
    1.4 m on a 0.25 m upper case, a back board, and a sign board on top for the goods' name
    (the scene writes the name on it)."""
    g = Gltf("Shelf")
    root = g.node("Shelf")
    woodm = _wood_material(g)
    trim = g.material("Trim", color("#5D4632"))
    sign = g.material("SignBoard", color("#F4EBD0"))
    w = 1.6
    base = cuboid((w, 0.04, 0.5), (0, 0.68, 0))            # the lower tier's board
    base += cuboid((w - 0.08, 0.6, 0.02), (0, 0.34, 0.24))  # the cabinet front
    base += cuboid((w, 1.75, 0.03), (0, 0.875, -0.235))     # the back board
    base += cuboid((w, 0.04, 0.25), (0, 1.38, -0.125))      # the upper tier's board
    base += cuboid((w, 0.03, 0.25), (0, 1.05, -0.125))      # a middle rail of the upper case
    g.part("Boards", base, woodm, root)
    sides = []
    for x in (-w / 2 + 0.02, w / 2 - 0.02):
        sides += cuboid((0.04, 0.7, 0.5), (x, 0.35, 0))
        sides += cuboid((0.04, 1.05, 0.25), (x, 1.225, -0.125))
    sides += cuboid((w, 0.08, 0.46), (0, 0.04, 0.01))       # the kick board
    sides += cuboid((w, 0.03, 0.03), (0, 0.715, 0.245))     # the lip of the lower tier
    g.part("Frame", sides, trim, root)
    g.part("Sign", cuboid((1.0, 0.22, 0.03), (0, 1.86, -0.2)), sign, root)
    return g


# --- the counter ----------------------------------------------------------------------------

def counter():
    """The shop counter, 3 x 1 x 0.8 m: a wooden cabinet with a darker top that overhangs on
    the customers' side, panelled fronts and a kick board."""
    g = Gltf("Counter")
    root = g.node("Counter")
    woodm = _wood_material(g, "CounterWood", "#8A5A3C", "#6A4029", seed=5)
    top = g.material("CounterTop", color("#3E2D24"), roughness=0.35)
    kick = g.material("Kick", color("#2A211C"))
    g.part("Cabinet", cuboid((2.96, 0.9, 0.76), (0, 0.47, 0)), woodm, root)
    panels = []
    for k in range(5):
        x = -1.2 + 0.6 * k
        panels += cuboid((0.5, 0.6, 0.02), (x, 0.5, -0.39))
    g.part("Panels", panels, woodm, root)
    g.part("Top", cuboid((3.0, 0.05, 0.86), (0, 0.975, -0.03)), top, root)
    g.part("Kick", cuboid((2.9, 0.06, 0.72), (0, 0.03, 0.01)), kick, root)
    return g


def keypad(width, height, keys, rows, cols, base="#2B2B2B", key="#E0E0E0", ink="#202020",
           accents=()):
    """Keys in a grid with their labels; accents: (index, colour) for coloured keys."""
    c = Canvas(width, height, base)
    kw, kh = width // cols, height // rows
    colours = dict(accents)
    for i, label in enumerate(keys):
        r, col = divmod(i, cols)
        x0, y0 = col * kw + 2, r * kh + 2
        c.rect(x0, y0, x0 + kw - 4, y0 + kh - 4, colours.get(i, key))
        c.centered(label, y0 + (kh - 4) / 2, 1, ink, cx=x0 + (kw - 4) / 2)
    return c


def till_screen():
    c = Canvas(64, 32, "#0E1A12")
    c.text("0.00", 14, 14, 2, "#7CFC8A")
    c.text("TOTAL", 3, 4, 1, "#3FA34D")
    return c


def till():
    """A cash register, 36 cm wide: a cash drawer in the base, a sloped keypad facing the
    cashier (+Z), a small screen on a post and a receipt roll."""
    g = Gltf("Till")
    root = g.node("Till")
    body = g.material("TillBody", color("#D8D4CC"), roughness=0.5)
    dark = g.material("TillDark", color("#3A3A3A"))
    keys = g.material("TillKeys", image=texture("TillKeys", keypad(
        64, 64, ["7", "8", "9", "+", "4", "5", "6", "-", "1", "2", "3", "*", "0", ".", "C", "#"],
        4, 4, accents=((3, "#4CAF50"), (14, "#E53935"), (15, "#1E88E5"))),
        "64x64 till keypad: sixteen keys in a 4x4 grid, digits and signs in the block font, "
        "green, red and blue function keys"))
    screen = g.material("TillScreen", image=texture("TillScreen", till_screen(),
                                                    "64x32 till screen: TOTAL 0.00 in green "
                                                    "on black"))
    g.part("Drawer", cuboid((0.36, 0.08, 0.32), (0, 0.04, 0)), body, root)
    g.part("DrawerFront", cuboid((0.3, 0.05, 0.005), (0, 0.04, 0.1625)), dark, root)
    g.part("Body", cuboid((0.34, 0.06, 0.2), (0, 0.11, -0.05)), body, root)
    pad = rot_x(cuboid((0.22, 0.012, 0.14), (0, 0, 0), faces={"top": (0, 0, 1, 1)}), 18)
    g.part("Keypad", move(pad, (0, 0.12, 0.08)), keys, root)
    g.part("Post", cylinder(0.012, 0.12, 8, 0.14), dark, root, translation=(0.0, 0, -0.1))
    scr = rot_x(cuboid((0.16, 0.08, 0.02), (0, 0, 0)), -15)
    g.part("Screen", move(scr, (0, 0.29, -0.1)), screen, root)
    g.part("Roll", move(rot_x(cylinder(0.03, 0.08, 10, -0.04), 90), (-0.12, 0.17, -0.1)),
           g.material("Paper", color("#FAFAFA")), root)
    return g


def terminal_screen():
    c = Canvas(32, 32, "#1B2A38")
    c.text("PAY", 7, 6, 1, "#FFFFFF")
    c.rect(4, 18, 28, 26, "#4FC3F7")
    return c


def card_terminal():
    """A card terminal on the counter, 8 x 17 cm: a screen over a twelve-key pad, a card slot
    at its foot, tilted towards the customer on a little stand."""
    g = Gltf("CardTerminal")
    root = g.node("CardTerminal")
    case = g.material("TerminalCase", color("#263238"), roughness=0.4)
    screen = g.material("TerminalScreen", image=texture("TerminalScreen", terminal_screen(),
                                                        "32x32 terminal screen: PAY over a "
                                                        "blue bar"))
    pad = g.material("TerminalKeys", image=texture("TerminalKeys", keypad(
        48, 64, ["1", "2", "3", "4", "5", "6", "7", "8", "9", "<", "0", "+"], 4, 3,
        base="#263238", key="#B0BEC5", accents=((9, "#E53935"), (11, "#43A047"))),
        "48x64 terminal keypad: twelve grey keys, red and green ones for cancel and OK"))
    stand = g.material("Stand", color("#111111"))
    g.part("Stand", cuboid((0.08, 0.03, 0.09), (0, 0.015, 0)), stand, root)
    tilt = -25
    body = rot_x(cuboid((0.08, 0.17, 0.025), (0, 0.085, 0)), tilt)
    g.part("Case", move(body, (0, 0.02, -0.02)), case, root)
    face = rot_x(cuboid((0.066, 0.05, 0.002), (0, 0.13, 0.013)), tilt)
    g.part("Screen", move(face, (0, 0.02, -0.02)), screen, root)
    keys = rot_x(cuboid((0.066, 0.08, 0.002), (0, 0.055, 0.013)), tilt)
    g.part("Keys", move(keys, (0, 0.02, -0.02)), pad, root)
    return g


def bank_card_print():
    c = Canvas(86, 54, "#1565C0")
    c.shade(lambda x, y, old: tinted(old, 0.8 + 0.4 * x / 86))
    c.rect(10, 18, 24, 29, "#D4AF37")        # the chip
    c.frame(10, 18, 24, 29, "#9C7C20")
    c.text("4000 1234", 8, 36, 1, "#FFFFFF")
    c.text("BANK", 56, 6, 1, "#FFFFFF")
    return c


def bank_card():
    """A bank card, 8.6 x 5.4 cm, blue with a chip and its number, lying flat."""
    g = Gltf("BankCard")
    root = g.node("BankCard")
    m = g.material("CardPrint", image=texture("BankCard", bank_card_print(),
                                              "86x54 bank card: blue shading, gold chip, "
                                              "number and BANK"))
    g.part("Card", cuboid((0.086, 0.002, 0.054), (0, 0.001, 0),
                          faces={"top": (0, 0, 1, 1)}), m, root)
    return g


# --- the front and the street ---------------------------------------------------------------

def brick():
    c = Canvas(64, 64, "#9E4B36")
    g_ = grain(11)
    for y in range(64):
        for x in range(64):
            row = y // 8
            xo = (x + (8 if row % 2 else 0)) % 16
            if y % 8 == 7 or xo == 15:
                c.px[y][x] = rgba("#CFC4B4")
            else:
                c.px[y][x] = tinted(rgba("#9E4B36"), 0.85 + 0.3 * g_(x // 16 + row * 7, row))
    return c


def facade():
    c = Canvas(128, 128, "#B9A88F")
    for row in range(3):
        for col in range(3):
            x0, y0 = 10 + col * 40, 10 + row * 40
            c.rect(x0, y0, x0 + 28, y0 + 30, "#EDE6D6")
            c.rect(x0 + 3, y0 + 3, x0 + 25, y0 + 27, "#2E4A66" if (row + col) % 3 else "#F2D98A")
            c.rect(x0 + 13, y0 + 3, x0 + 15, y0 + 27, "#EDE6D6")
    return c


def road():
    c = Canvas(64, 64, "#4A4A4C")
    g_ = grain(5)
    c.shade(lambda x, y, old: tinted(old, 0.85 + 0.3 * g_(x, y)))
    c.rect(30, 0, 34, 36, "#E8E4D8")          # the dashed centre line (runs along v)
    return c


def paving():
    c = Canvas(64, 64, "#A7A39A")
    c.shade(lambda x, y, old: rgba("#8E8A82") if x % 32 == 0 or y % 32 == 0 else old)
    return c


def window_frame(width=2.2, height=1.4):
    """A shop window for the inside of a front wall: a white frame with a mullion, a sill
    and a pane of pale sky-blue glass."""
    g = Gltf("ShopWindow")
    root = g.node("ShopWindow")
    frame = g.material("WindowFrame", color("#F2F2EE"), roughness=0.4)
    glass = g.material("Glass", color("#9FC3D9"), roughness=0.05)
    t = 0.07
    tris = cuboid((width, t, 0.06), (0, height / 2 - t / 2, 0))
    tris += cuboid((width, t, 0.06), (0, -height / 2 + t / 2, 0))
    for x in (-width / 2 + t / 2, width / 2 - t / 2, 0.0):
        tris += cuboid((t, height, 0.06), (x, 0, 0))
    tris += cuboid((width + 0.1, 0.04, 0.16), (0, -height / 2 - 0.02, 0.05))
    g.part("Frame", tris, frame, root)
    g.part("Pane", cuboid((width - 0.05, height - 0.05, 0.01), (0, 0, -0.01)), glass, root)
    return g


def door_frame(width=2.0, height=3.0):
    """The frame round the shop's doorway: two posts, a lintel at 2.3 m and a transom panel
    with the shop's name above it, facing the street (-Z)."""
    g = Gltf("DoorFrame")
    root = g.node("DoorFrame")
    frame = g.material("DoorFrameWood", color("#2E4A3A"), roughness=0.5)
    c = Canvas(128, 32, "#2E4A3A")
    c.centered("CORNER STORE", 16, 1, "#F5E6B8")
    name = g.material("ShopName", image=texture("ShopName", c, "128x32 transom: CORNER STORE in "
                                                "cream on green"))
    t = 0.1
    tris = []
    for x in (-width / 2 + t / 2, width / 2 - t / 2):
        tris += cuboid((t, height, 0.3), (x, height / 2, 0))
    tris += cuboid((width, 0.1, 0.3), (0, 2.35, 0))
    g.part("Frame", tris, frame, root)
    g.part("Transom", cuboid((width - 2 * t, height - 2.4, 0.06), (0, (height + 2.4) / 2, 0)),
           name, root)
    return g


def street():
    """Outside the shop's front (the front wall's outer face at z = 0 of this model, the street
    towards -Z): a paved walk, a kerb, the road and a row of houses across it, with lamps."""
    g = Gltf("Street")
    root = g.node("Street")
    pave = g.material("Paving", image=texture("Paving", paving(), "64x64 paving slabs with "
                                              "grey joints"))
    tar = g.material("Road", image=texture("Road", road(), "64x64 road: grained tarmac with a "
                                           "dashed white centre line"))
    kerb = g.material("Kerb", color("#8C8C88"))
    bricks = g.material("Brick", image=texture("Brick", brick(), "64x64 brick bond with pale "
                                               "mortar, each brick a shade of its own"))
    front = g.material("Facade", image=texture("Facade", facade(), "128x128 house front: nine "
                                               "windows with white frames, a few lit"))
    lamp = g.material("LampPost", color("#263238"))
    bulb = g.material("LampGlass", color("#FFF3C4"))
    g.part("Pavement", cuboid((40, 0.02, 6), (0, -0.011, -3)), pave, root)
    g.part("Kerb", cuboid((40, 0.15, 0.2), (0, -0.075, -6.1)), kerb, root)
    g.part("Road", cuboid((40, 0.02, 8), (0, -0.17, -10.2)), tar, root)
    g.part("FarPavement", cuboid((40, 0.02, 3), (0, -0.011, -15.7)), pave, root)
    # The shop's own front, either side of its 2 m doorway, just proud of the walls.
    g.part("ShopFront", cuboid((5.2, 3.3, 0.06), (-3.6, 1.65, -0.03)) +
           cuboid((5.2, 3.3, 0.06), (3.6, 1.65, -0.03)), bricks, root)
    houses = []
    for k in range(5):
        houses += cuboid((7.6, 7 + (k % 2) * 1.5, 0.5), (-16 + 8 * k, 3.5 + (k % 2) * 0.75,
                                                        -17.5))
    g.part("Houses", houses, front, root)
    posts = move(cylinder(0.06, 4.2, 8), (-9, 0, -5.6)) + move(cylinder(0.06, 4.2, 8),
                                                               (9, 0, -5.6))
    bulbs = (move(lathe(sphere_profile(0.18, 6), 10), (-9, 4.3, -5.6)) +
             move(lathe(sphere_profile(0.18, 6), 10), (9, 4.3, -5.6)))
    g.part("LampPosts", posts, lamp, root)
    g.part("LampGlass", bulbs, bulb, root)
    return g


# --- customers ------------------------------------------------------------------------------

CUSTOMERS = [  # (shirt, trousers, skin, hair)
    ("#C62828", "#37474F", "#E8B796", "#3B2A1E"),
    ("#2E7D32", "#5D4037", "#8D5A3B", "#111111"),
    ("#F9A825", "#283593", "#F1CCB0", "#B07A3A"),
    ("#6A1B9A", "#424242", "#C68A62", "#7A7A7A"),
]


def customer(index):
    """A customer, 1.8 m from sole to crown, standing on the origin facing +Z. The parts that
    walk and reach are their own nodes with their joints at the node's origin: Hips (the
    legs hang from it), LegL/LegR from the hip joints, Torso, Head from the neck, ArmL/ArmR
    from the shoulders."""
    shirt_c, trousers_c, skin_c, hair_c = CUSTOMERS[index]
    g = Gltf("Customer%d" % (index + 1))
    root = g.node("Customer")
    shirt = g.material("Shirt", color(shirt_c))
    trousers = g.material("Trousers", color(trousers_c))
    skin = g.material("Skin", color(skin_c), roughness=0.6)
    hair = g.material("Hair", color(hair_c))
    shoes = g.material("Shoes", color("#1B1B1B"))
    hips = g.node("Hips", parent=root, translation=(0, 0.95, 0))
    g.part("Pelvis", cuboid((0.34, 0.16, 0.2), (0, 0, 0)), trousers, hips)
    for side, x in (("L", 0.09), ("R", -0.09)):
        leg = g.node("Leg" + side, parent=hips, translation=(x, -0.05, 0))
        g.part("Thigh" + side, tube([(0, 0, 0), (0, -0.45, 0.01), (0, -0.82, 0)],
                                    [0.075, 0.06, 0.05], 8), trousers, leg)
        g.part("Shoe" + side, cuboid((0.1, 0.08, 0.24), (0, -0.86, 0.04)), shoes, leg)
    torso = g.node("Torso", parent=root, translation=(0, 1.03, 0))
    chest = lathe([(0, 0), (0.17, 0), (0.19, 0.25), (0.2, 0.42), (0.12, 0.5), (0, 0.5)], 12)
    g.part("Chest", [((p[0], p[1], p[2] * 0.6), n, uv) for p, n, uv in chest], shirt, torso)
    head = g.node("Head", parent=torso, translation=(0, 0.5, 0))
    g.part("Neck", cylinder(0.05, 0.08, 8), skin, head)
    g.part("Face", move(lathe(sphere_profile(0.1, 8, 1.15), 12), (0, 0.18, 0)), skin, head)
    g.part("Hair", move(lathe(sphere_profile(0.105, 8, 0.9)[4:], 12), (0, 0.205, -0.01)), hair,
           head)
    g.part("Nose", cuboid((0.03, 0.04, 0.03), (0, 0.17, 0.105)), skin, head)
    for side, x in (("L", 0.23), ("R", -0.23)):
        arm = g.node("Arm" + side, parent=torso, translation=(x, 0.44, 0))
        g.part("Sleeve" + side, tube([(0, 0, 0), (0.02 if x > 0 else -0.02, -0.3, 0)],
                                     [0.06, 0.05], 8), shirt, arm)
        g.part("Forearm" + side, tube([(0.02 if x > 0 else -0.02, -0.3, 0),
                                       (0.025 if x > 0 else -0.025, -0.58, 0.03)],
                                      [0.045, 0.04], 8), skin, arm)
        g.part("Hand" + side, move(lathe(sphere_profile(0.05, 6, 1.2), 8),
                                   (0.025 if x > 0 else -0.025, -0.66, 0.03)), skin, arm)
    return g


def models():
    return [shelf(), counter(), till(), card_terminal(), bank_card(), window_frame(),
            door_frame(), street()] + [customer(i) for i in range(len(CUSTOMERS))]
