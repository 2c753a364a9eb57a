"""Delivery orders: the orders board (one panel per product, opened from the "Orders" button),
the delivery bay by the front wall where the packs appear, and the pack templates: a body, a
collider and the product's items as tagged children.

Each panel's component sits on its own object under "Orders" (always active, so deliveries are
restored at scene start even while the board is closed); the object's name is the panel's key
prefix, so every name is unique. The board's rows are the panels' texts and buttons."""

from common import clear_of, prompt_rect
from gameplay_shelves import LOOKS, PRODUCTS, Template, to_world
from scenelib import (button, call, comp, image, look, obj, panel, rect, ref, template_ref,
                      text)

SPOTS = 4
PACK_SIZE = (0.3, 0.25, 0.3)
# Packs rest on the floor; a spot is where a pack's centre starts, just above it.
SPOT_Y = round(PACK_SIZE[1] / 2 + 0.01, 3)
# The bay: four rows along the front wall, two products a row, four spots each. Milk lies in the
# row nearest the shop, its first spot nearest the door.
ROW_Z = (-3.1, -3.6, -4.1, -4.6)
BLOCK_X = (-2.7, -4.3)
SPOT_STEP = 0.4


def spots(index, p):
    """The delivery spots of the index-th product."""
    if p.key == "Talkie":
        # In front of the talkie shelf, inside its volume.
        return [to_world(p, (0.6 - SPOT_STEP * k, SPOT_Y, 1.2)) for k in range(SPOTS)]
    z = ROW_Z[index // 2]
    x0 = BLOCK_X[index % 2]
    return [(round(x0 - SPOT_STEP * k, 3), SPOT_Y, z) for k in range(SPOTS)]


def order_name(p):
    return p.key + "Order"


def bay():
    groups = []
    for i, p in enumerate(PRODUCTS):
        groups.append(obj(p.key, children=[obj(f"Spot{k}", position=s)
                                           for k, s in enumerate(spots(i, p))]))
    return obj("DeliveryBay", children=groups)


# --- templates -----------------------------------------------------------------------------

def pack_template(p):
    """A delivered pack: carried by its body, found by its tag, unpacked item by item."""
    w, h, d = PACK_SIZE
    cols = 3 if p.items > 4 else 2
    items = []
    for k in range(p.items):
        row, col = divmod(k, cols)
        x = (col - (cols - 1) / 2) * 0.09
        z = (row - 0.5) * 0.1
        single, size = LOOKS[p.key][0], LOOKS[p.key][1]
        items.append(obj(f"Item{k}", tag=p.item_tag,
                         position=(round(x, 3), h / 2 + 0.04, round(z, 3)),
                         children=[look(single, at=(0, -0.035, 0), size=size)]))
    return Template(p.pack_template, obj(p.pack_template, [
        comp("BoxCollider", size=list(PACK_SIZE)),
        comp("Rigidbody", mass=1),
    ], [look(p.key + "Pack", name="Box")] + items, tag=p.pack_tag, layer="Pickup"))


TEMPLATES = [pack_template(p) for p in PRODUCTS]


# --- panels and the board ------------------------------------------------------------------

ROW_H = 58
BOARD_W, BOARD_H = 1160, 660


def row_path(p, part=None):
    path = "Canvas/OrdersBoard/Rows/" + p.key
    return path + "/" + part if part else path


def cell(x, w):
    return rect((x, 0), (w, ROW_H - 8))


def row(i, p):
    # The buttons get their handlers from the panel at scene start, not from the scene.
    small = 22
    return obj(p.key, [rect((0, BOARD_H / 2 - 110 - i * ROW_H), (BOARD_W - 40, ROW_H - 4))], [
        image("Band", "#FFFFFF14", raycast=False),
        text("Name", p.label, cell(-470, 150), size=24, align="MiddleLeft"),
        text("UnitPrice", "", cell(-345, 90), size=small),
        button("Minus", "-", cell(-270, 50), label_size=28),
        text("Amount", "0", cell(-210, 60), size=24),
        button("Plus", "+", cell(-150, 50), label_size=28),
        text("Total", "", cell(-55, 110), size=small),
        button("Buy", "Buy", cell(50, 90), color="#1565C0FF", label_size=22),
        text("Coins", "", cell(150, 100), size=small, color="#F2B33DFF"),
        text("Success", "", cell(370, 330), size=18, color="#A5D6A7FF", active=False),
        text("Maximum", "", cell(370, 330), size=18, color="#FFCC80FF", active=False),
        panel("NotEnough", [text("Message", "Not enough coins", stretch_small(), size=18)],
              cell(370, 330), color="#7F1D1DE0", active=False),
    ])


def stretch_small():
    return rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1))


def board():
    header = [
        text("Title", "Orders", rect((0, BOARD_H / 2 - 40), (600, 60)), size=40),
        button("Close", "X", rect((-16, -16), (56, 56), anchor=(1, 1), pivot=(1, 1)),
               [call(ref("Canvas/OrdersBoard"), "SetActive", False)], color="#455A64FF"),
    ]
    rows = obj("Rows", [stretch_small()], [row(i, p) for i, p in enumerate(PRODUCTS)])
    return panel("OrdersBoard", header + [rows, premium_line()], rect((0, 0), (BOARD_W, BOARD_H)),
                 color="#101418F0", active=False)


def order_panel(i, p):
    fields = dict(
        unitPriceText=ref(row_path(p, "UnitPrice"), "Text"),
        amountText=ref(row_path(p, "Amount"), "Text"),
        totalPriceText=ref(row_path(p, "Total"), "Text"),
        successMessageText=ref(row_path(p, "Success"), "Text"),
        maxAmountMessageText=ref(row_path(p, "Maximum"), "Text"),
        plusButton=ref(row_path(p, "Plus"), "Button"),
        minusButton=ref(row_path(p, "Minus"), "Button"),
        buyButton=ref(row_path(p, "Buy"), "Button"),
        notEnoughCoinsPanel=ref(row_path(p, "NotEnough")),
        objectToActivate=template_ref(p.pack_template),
        positions=[ref(f"DeliveryBay/{p.key}/Spot{k}") for k in range(SPOTS)],
        unitPrice=p.price,
    )
    # The listening group spells its balance text "CoinsText", the keeping group "coinsText".
    keeping = p.panel in ("PriceManager5", "PriceManager6", "PriceManager7")
    fields["coinsText" if keeping else "CoinsText"] = ref(row_path(p, "Coins"), "Text")
    return obj(order_name(p), [comp(p.panel, **fields)])


# The board on the front wall above the bay, where a player walks to order; looking at it offers
# the board's prompt. The bay's floor is marked so the packs' place is plain to see.
WALL_BOARD_AT = (-3.5, 1.7, -4.86)
BAY_CENTER = (-4.1, 0.006, -3.85)
BAY_SIZE = (3.4, 0.01, 2.0)

# Goods the wallet must have earned first: ProductManager locks their Buy buttons until the
# balance at scene start reaches its threshold.
PREMIUM = ["Pineapple", "Talkie"]
UNLOCK_THRESHOLD = 5000


def wall_board():
    return obj("OrdersBoardSign", [
        comp("MeshRenderer", mesh="Cube", color="#1565C0FF"),
        comp("BoxCollider", size=[1, 1, 1]),
        # Looking at it (in reach) offers the board's prompt.
        comp("CanvasRaycastHandler", yourButton=ref("Canvas/OrdersPrompt", "Button"), distance=6),
    ], [obj("Label", [comp("TextMesh", text="ORDERS", characterSize=0.06, fontSize=40,
                           anchor="MiddleCenter", color="#FFFFFFFF")],
            position=(0, 0, 0.6), rotation=(0, 180, 0), scale=(1 / 1.4, 1 / 0.8, 1 / 0.06))],
        position=WALL_BOARD_AT, scale=(1.4, 0.8, 0.06))


def bay_marker():
    """A painted patch on the floor under the delivery spots, with its name on the wall."""
    return obj("BayMarker", [comp("MeshRenderer", mesh="Cube", color="#FBC02D80")], [
        obj("Label", [comp("TextMesh", text="DELIVERIES", characterSize=0.05, fontSize=40,
                           anchor="MiddleCenter", color="#FBC02DFF")],
            position=(0, 0.6 / BAY_SIZE[1], 0.5), rotation=(0, 180, 0),
            scale=(1 / BAY_SIZE[0], 1 / BAY_SIZE[1], 1 / BAY_SIZE[2])),
    ], position=BAY_CENTER, scale=BAY_SIZE)


def premium_line():
    """ProductManager's coins and its message on the board, under the rows."""
    return obj("Premium", [rect((0, 6), (BOARD_W - 40, 40), anchor=(0.5, 0), pivot=(0.5, 0))], [
        text("Note", f"Pineapples and talkies unlock from {UNLOCK_THRESHOLD} coins at the start of a day",
             rect((-200, 0), (700, 40)), size=18, color="#B0BEC5FF", align="MiddleLeft"),
        text("Coins", "", rect((330, 0), (200, 40)), size=18, color="#F2B33DFF"),
        # Over the board's title line, right of the title.
        text("Message", "", rect((300, BOARD_H - 46), (460, 44)), size=22, color="#FFCC80FF",
             active=False),
    ])


def add(scene):
    scene.add(bay())
    scene.add(bay_marker())
    scene.add(wall_board())
    scene.add(obj("Orders", children=[order_panel(i, p) for i, p in enumerate(PRODUCTS)]))
    scene.add(obj("PremiumProducts", [comp(
        "ProductManager", coinsText=ref("Canvas/OrdersBoard/Premium/Coins", "Text"),
        unlockMessageText=ref("Canvas/OrdersBoard/Premium/Message", "Text"),
        unlockThreshold=UNLOCK_THRESHOLD,
        buyButtons=[ref(row_path(p, "Buy"), "Button") for p in PRODUCTS if p.key in PREMIUM])]))
    # The button sits with the other HUD controls, under every panel; the board, while open,
    # covers everything.
    scene.ui.insert(0, button("OrdersButton", "Orders",
                              rect((146, -24), (190, 64), anchor=(0, 1), pivot=(0, 1)),
                              [call(ref("Canvas/OrdersBoard"), "SetActive", True)],
                              color="#1565C0FF", label_size=22))
    scene.add_ui(clear_of(button("OrdersPrompt", "Orders board", prompt_rect(),
                                 [call(ref("Canvas/OrdersBoard"), "SetActive", True)],
                                 color="#1565C0FF", active=False), ["OrdersBoardSign"]))
    scene.add_ui(board())
