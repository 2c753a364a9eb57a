"""Desktop controls of the store: the pointer captured in play with a crosshair (freed by any open
panel), the controls card shown on the first visit, the debug overlay on F3, and the keys that
the HUD's buttons answer. Key names are KeyCode names; the buttons show them on their faces.

PANELS lists every panel that frees the pointer; Escape closes the topmost of them and pauses
when none is open."""

from common import HUD_PANELS, TOP_PANELS, above
from gameplay_counter import HANDLERS
from scenelib import button, call, comp, image, obj, panel, rect, ref, shortcut, text

# Panels that take the pointer while open. A price slider counts: its handle is dragged.
PANELS = TOP_PANELS + HUD_PANELS + ["Canvas/PriceSliders/" + name for _, _, _, name in HANDLERS]

CONTROLS = ("WASD  walk      Mouse  look\n"
            "E  pick up or drop a pack\n"
            "F  place an item on the shelf\n"
            "Click  use what the crosshair shows\n"
            "Tab  orders      Esc  pause\n"
            "Hold Alt  free the mouse")
# The same card under a finger: the stick, the look pad and the buttons the touch layout has.
TOUCH_CONTROLS = ("Stick, bottom left  walk\n"
                  "Drag on the right  look\n"
                  "Pick up / Drop  carry a pack\n"
                  "Place  put an item on the shelf\n"
                  "Tap the button the view offers\n"
                  "Orders, II  at the top")

CARD_SEEN_KEY = "ControlsCardSeen"


def on_device(element, device):
    """Shows the element only on that device: "Touch" while the touch controls show, "Desktop"
    while they do not."""
    element["components"].append(comp("TouchControls", device=device))
    return element


def crosshair():
    """A dot with a dark rim in the middle of the view; the pointer passes through it. Not under
    the touch layout: a finger aims with the look pad (the view's rays still go through the
    middle of the screen)."""
    dot = image("Crosshair", "#000000B0", rect((0, 0), (10, 10)), [
        image("Dot", "#FFFFFFFF", rect((0, 0), (4, 4)), raycast=False),
    ], raycast=False)
    return on_device(dot, "Desktop")


def controls_card():
    """At the right of the view, clear of the crosshair, the prompts, the task line and, under
    the touch layout, of the move stick and the hand buttons: the player may walk and look while
    reading it. Enter (or its button, with a free pointer or a finger) puts it away for good."""
    got_it = button("GotIt", "Got it", rect((0, 20), (200, 54), anchor=(0.5, 0), pivot=(0.5, 0)),
                    [call(ref("ControlsCardSeen", "FirstVisit"), "Done")], label_size=22)
    shortcut(got_it, "Return", TOP_PANELS)
    texts = [
        text("Title", "Controls", rect((0, -14), (380, 40), anchor=(0.5, 1), pivot=(0.5, 1)),
             size=28),
        on_device(text("Keys", CONTROLS, rect((0, 14), (390, 150)), size=18,
                       align="MiddleLeft"), "Desktop"),
        on_device(text("Touch", TOUCH_CONTROLS, rect((0, 14), (390, 150)), size=18,
                       align="MiddleLeft"), "Touch"),
    ]
    # The card lies over the look pad: a finger on it still turns the view.
    for t in texts:
        next(c for c in t["components"] if c["type"] == "Text")["raycastTarget"] = False
    return image("ControlsCard", "#101418E0",
                 rect((-24, 37), (420, 270), anchor=(1, 0.5), pivot=(1, 0.5)),
                 texts + [got_it], raycast=False)


def keys():
    """Every key a HUD button answers: (path under the canvas, key, blocked by, show on face)."""
    world = PANELS  # a key of the view waits while any panel is open
    table = [
        ("PauseButton", "Escape", PANELS, True),
        ("PausePanel/Resume", "Escape", above("Canvas/PausePanel"), True),
        ("VideoOverlay/Close", "Escape", [], False),
        ("OrdersButton", "Tab", world, True),
        ("OrdersBoard/Close", "Tab", above("Canvas/OrdersBoard"), False),
        ("OrdersBoard/Close", "Escape", above("Canvas/OrdersBoard"), False),
        ("MusicBoxNoCoins/Close", "Escape", TOP_PANELS, False),
        ("CounterPanel/Back", "Escape", TOP_PANELS, True),
        ("HireGuard", "G", world, True),
        ("BuyMusicBox", "B", world, True),
        ("MusicButton", "Mouse0", world, True),
        ("MusicOff", "M", world, True),
        ("PrevMusic", "Comma", world, True),
        ("NextMusic", "Period", world, True),
        ("ShopSwitch", "Mouse0", world, True),
        ("CounterButton", "Mouse0", world, True),
        ("RefreshStock", "Mouse0", world, True),
        ("OrdersPrompt", "Mouse0", world, True),
    ]
    for _, _, _, name in HANDLERS:
        table.append(("SetPrice/" + name, "Mouse0", world, True))
        table.append(("PriceSliders/" + name + "/Close", "Escape", TOP_PANELS, False))
    return table


def find_ui(scene, path):
    first, *rest = path.split("/")
    node = next(e for e in scene.ui if e["name"] == first)
    for name in rest:
        node = next(c for c in node.get("children", []) if c["name"] == name)
    return node


def add(scene):
    for path, key, blocked, face in keys():
        shortcut(find_ui(scene, path), key, blocked, face)
    place = find_ui(scene, "PlaceButtons")
    for b in place["children"]:
        shortcut(b, "F", PANELS)
    scene.add_ui(crosshair())
    scene.add_ui(controls_card())
    scene.add(obj("PlayControls", [
        comp("PointerCapture", panels=PANELS, crosshair=ref("Canvas/Crosshair")),
        # The spawner's read-out is a debug line: hidden until F3.
        comp("KeyToggle", key="F3", target=ref("Canvas/StockInfo")),
    ]))
    scene.add(obj("ControlsCardSeen", [
        comp("FirstVisit", prefKey=CARD_SEEN_KEY, target=ref("Canvas/ControlsCard")),
    ]))
