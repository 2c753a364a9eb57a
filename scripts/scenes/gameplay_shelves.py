"""The store's shelves: one product shelf per kind of goods along the walls, each with its rack
positions, its trigger volume (on "Ignore Raycast", so look rays pass through it), its place
button and its notification text; the goods templates cloned onto the racks; and a crate that
fills by contact with avocado packs.

PRODUCTS is the one table of the goods; the order and hands modules read it too."""

import math

from common import PLACE_Y, prompt_rect
from scenelib import (OUTLINE, asset, button, call, comp, look, obj, rect, ref, template_ref,
                      text)


class Product:
    def __init__(self, key, field, label, shelf, pack_tag, item_tag, panel, price, items, color,
                 wall, slot, mesh="Cube"):
        self.key = key              # "Milk": names objects and templates
        self.field = field          # the shelf class's field stem: "milk" -> milkPrefab
        self.label = label          # for the UI
        self.shelf = shelf          # the shelf manager class
        self.pack_tag = pack_tag
        self.item_tag = item_tag
        self.panel = panel          # the order panel class
        self.price = price
        self.items = items          # items in one pack
        self.color = color
        self.wall = wall            # "left", "back" or "right"
        self.slot = slot            # along that wall
        self.mesh = mesh

    @property
    def shelf_path(self):
        return "Shelves/" + self.key + "Shelf"

    @property
    def pack_template(self):
        return self.key + "Pack"

    @property
    def item_template(self):
        return self.key + "Item"


# Milk first: its packs lie nearest the shop floor and one milk pack is within the first 50 coins.
PRODUCTS = [
    #       key          field      label         shelf class         pack tag     item tag
    #       panel class      price items colour       wall     slot  mesh
    Product("Milk",      "milk",    "Milk",       "MilkManager",      "Milk",      "MilkPack",
            "PriceManager",  10, 4, "#F5F5F5FF", "left",  -1.5, "Cylinder"),
    Product("Apple",     "apple",   "Apples",     "AppleManager",     "Apple",     "AppleChild",
            "PriceManger1",  12, 6, "#C62828FF", "left",   0.5, "Sphere"),
    Product("Banana",    "banana",  "Bananas",    "BananaManager",    "Banana",    "BananaChild",
            "PriceManger2",  12, 5, "#FDD835FF", "left",   2.5, "Capsule"),
    Product("Avocado",   "avocado", "Avocados",   "AvocadoManager",   "Avacado",   "Avacad",
            "PriceManger3",  15, 4, "#558B2FFF", "back",  -2.5, "Sphere"),
    Product("Orange",    "orange",  "Oranges",    "OrangeManager",    "Orange",    "Orang",
            "PriceManger4",  12, 6, "#FB8C00FF", "back",  -0.5, "Sphere"),
    Product("Pineapple", "pine",    "Pineapples", "PineappleManager", "Pineapple", "PineChild",
            "PriceManager5", 20, 4, "#F9A825FF", "back",   1.5, "Capsule"),
    Product("Egg",       "egg",     "Eggs",       "EggManager",       "Egg",       "EggChild",
            "PriceManager6",  8, 6, "#FFF3E0FF", "back",   3.5, "Sphere"),
    Product("Beer",      "beer",    "Beer",       "BeerManager",      "Beer",      "BeerBottle",
            "PriceManager7", 25, 6, "#6D4C41FF", "right", -1.0, "Cylinder"),
    # Talkies cannot be carried: their deliveries land inside the talkie shelf's volume.
    Product("Talkie",    "talkie",  "Talkies",    "TalkieManager",    "Talkie",    "Walkie",
            "PriceManager",  40, 4, "#37474FFF", "right", -3.0),
]

# How each product looks (models of assets/models, made by scripts/art/make_art.py): one piece
# as it is carried and sold, the size it is drawn at in a pack and on the counter, and the
# display that stands on each rack position.
LOOKS = {
    #            one piece      in a pack  on the counter  on the shelf    its size there
    "Milk":      ("MilkCarton",  0.35,      0.75,           "MilkRow",      1.0),
    "Apple":     ("Apple",       0.9,       1.8,            "AppleCrate",   1.0),
    "Banana":    ("Banana",      0.45,      1.0,            "BananaCrate",  1.0),
    "Avocado":   ("Avocado",     0.7,       1.5,            "AvocadoCrate", 1.0),
    "Orange":    ("Orange",      0.9,       2.0,            "OrangeCrate",  1.0),
    "Pineapple": ("Pineapple",   0.28,      0.75,           "PineappleDisplay", 1.0),
    "Egg":       ("Egg",         1.2,       2.4,            "EggBox",       1.5),
    "Beer":      ("BeerBottle",  0.3,       0.7,            "BeerRow",      1.0),
    "Talkie":    ("Talkie",      0.45,      0.9,            "TalkieDisplay", 1.5),
}

SHELF_COLOR = "#8D6E63FF"
BOARD_COLOR = "#A1887FFF"
# The shelf's frame: its back to the wall, local +z into the shop. Two tiers, three positions
# each; the volume covers the shelf and two units of floor in front of it.
RACK_X = (-0.5, 0.0, 0.5)
TIERS = ((0.7, 0.125), (1.4, -0.125))  # (top of the tier, local z of its positions)
ITEM_HEIGHT = 0.2
VOLUME_CENTER = (0, 1.0, 0.9)
VOLUME_SIZE = (1.8, 2.0, 2.2)


def shelf_pose(p):
    """World position and yaw of a product's shelf."""
    if p.wall == "left":
        return (-5.65, 0, p.slot), 90
    if p.wall == "right":
        return (5.65, 0, p.slot), 270
    return (p.slot, 0, 4.65), 180


def to_world(p, local):
    """A point of the shelf's frame in the world (for the order module's talkie spots)."""
    (x0, y0, z0), yaw = shelf_pose(p)
    a = math.radians(yaw)
    lx, ly, lz = local
    return (round(x0 + lx * math.cos(a) + lz * math.sin(a), 4), y0 + ly,
            round(z0 - lx * math.sin(a) + lz * math.cos(a), 4))


def rack_positions(p):
    points = []
    for top, z in TIERS:
        for x in RACK_X:
            points.append(obj(f"Pos{len(points)}", position=(x, top + ITEM_HEIGHT / 2, z)))
    return points


def shelf(p):
    position, yaw = shelf_pose(p)
    n = len(RACK_X) * len(TIERS)
    path = p.shelf_path
    fields = {
        "placeButton": ref(f"Canvas/PlaceButtons/{p.key}", "Button"),
        p.field + "Prefab": template_ref(p.item_template),
        p.field + "PrefabPositions": [ref(f"{path}/Rack/Pos{i}") for i in range(n)],
        "notificationText": ref(f"Canvas/ShelfNotices/{p.key}", "Text"),
    }
    # The colliders are the shelf's two blocks; the model draws it (boards, frame, sign board).
    unit = obj("Unit", [comp("BoxCollider", size=[1, 1, 1])],
               position=(0, 0.35, 0), scale=(1.6, 0.7, 0.5), static=True, layer="Shelf")
    back = obj("Back", [comp("BoxCollider", size=[1, 1, 1])],
               position=(0, 1.05, -0.125), scale=(1.6, 0.7, 0.25), static=True, layer="Shelf")
    art = look("Shelf", name="Art", static=True, layer="Shelf")
    sign = obj("Sign", [comp("TextMesh", text=p.label.upper(), characterSize=0.05, fontSize=48,
                             anchor="MiddleCenter", alignment="Center", color="#3E2723FF")],
               position=(0, 1.86, -0.18), rotation=(0, 180, 0))
    return obj(p.key + "Shelf", [
        comp("BoxCollider", isTrigger=True, center=list(VOLUME_CENTER), size=list(VOLUME_SIZE)),
        comp(p.shelf, **fields),
    ], [unit, back, art, sign, obj("Rack", children=rack_positions(p))],
        layer="Ignore Raycast", position=position, rotation=(0, yaw, 0))


# --- the contact rack ----------------------------------------------------------------------

CRATE = "AvocadoCrate"
APPLE_RACK = "AppleRack"
CRATE_SLOTS = 3


def contact_rack(name, component, good, color, position, size, rotation=None, extra=None):
    """A rack that fills by contact: a delivered body of its kind that touches it is used up
    whole and the next layer of goods in it appears."""
    w, h, d = size
    layers = []
    for i in range(CRATE_SLOTS):
        goods = [obj(f"{good}{j}", tag="Apple", active=False,
                     position=(round(-w / 3 + w / 3 * j, 3), 0.1 + 0.12 * i, 0),
                     scale=(0.14, 0.14, 0.14),
                     children=[look(good, (0.14, 0.14, 0.14), (0, -0.06, 0), 1.6)])
                 for j in range(3)]
        layers.append(obj(f"Layer{i}", children=goods, active=False))
    fields = dict(rackObjects=[ref(f"{name}/Layer{i}") for i in range(CRATE_SLOTS)],
                  messageText=ref("Canvas/RackMessage", "Text"))
    fields.update(extra or {})
    return obj(name, [
        comp("MeshRenderer", mesh="Cube", color="#795548FF"),
        comp("BoxCollider", size=[w, h, d], center=[0, h / 2, 0]),
        comp("AudioSource", playOnAwake=False),
        comp(component, **fields),
    ], layers, position=position, rotation=rotation, static=True)


def crate():
    """A crate by the back wall, filled by avocado packs dropped on it."""
    return contact_rack(CRATE, "AvacadoCollision", "Avocado", "#558B2FFF", (-4.9, 0, 4.45), (1.2, 0.6, 0.7))


def apple_rack():
    """A smaller rack beside the crate, against the left wall. It takes bodies tagged "baby"
    (no delivery is one yet) and knocks when anything else bumps it. It shares the crate's stored
    layers, index by index, as the two rack kinds do."""
    return contact_rack(APPLE_RACK, "AppleCollision", "Apple", "#C62828FF", (-5.3, 0, 3.7),
                        (0.7, 0.5, 0.5), rotation=(0, 90, 0),
                        extra={"collisionSound": asset("audio/beep_low.wav")})


# --- templates -----------------------------------------------------------------------------

class Template:
    def __init__(self, name, root):
        self.NAME = name
        self._root = root

    def root(self):
        return self._root


def item_template(p):
    """What stands on the rack: a look, no collider, tagged for counting. Its origin is the
    middle of the rack position, the display stands on the tier below it."""
    _, _, _, display, size = LOOKS[p.key]
    return Template(p.item_template, obj(p.item_template, tag=p.key + "Stock",
                                         children=[look(display, at=(0, -ITEM_HEIGHT / 2, 0),
                                                        size=size)]))


TEMPLATES = [item_template(p) for p in PRODUCTS]


# --- scene ---------------------------------------------------------------------------------

def ui():
    buttons = [button(p.key, "Place " + p.label.lower(),
                      prompt_rect(y=PLACE_Y),
                      [call(ref(p.shelf_path, p.shelf), "OnPlaceButtonPressed")],
                      color="#00897BFF", active=False)
               for p in PRODUCTS]
    notices = [notice(p.key, -230, "#FFEB3BFF") for p in PRODUCTS]
    return [
        obj("PlaceButtons", [rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1))], buttons),
        obj("ShelfNotices", [rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1))], notices),
        notice("RackMessage", -290, "#FF7043FF", active=False),
    ]


def notice(name, y, color, active=None):
    """A message over the view; it lets clicks through to what lies below."""
    t = text(name, "", rect((0, y), (700, 50), anchor=(0.5, 1), pivot=(0.5, 1)), size=30,
             color=color, active=active, outline=OUTLINE)
    t["components"][1]["raycastTarget"] = False
    return t


def add(scene):
    scene.add(obj("Shelves", children=[shelf(p) for p in PRODUCTS]))
    scene.add(crate())
    scene.add(apple_rack())
    # Under the other modules' panels (pause, videos), which must cover the view.
    scene.ui[0:0] = ui()
