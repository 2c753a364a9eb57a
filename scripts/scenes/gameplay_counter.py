"""The counter: the look-at button that switches to the counter view and a Back button to leave
it, the counter's two places for the goods, the amount-due text, the customer's ATM card, the
change calculator, the goods templates ("ItemC") with their scene copies that know the price
sliders and texts, and the price tags on the shelves with their set-price buttons and sliders.

The shop's counter (the shell's "Store/Counter", x 1.5..4.5, z 0.6..1.4, 1 high) stays as it is;
"Counter/Hitbox" is a collider around it tagged "Counter" for the look ray."""

import math

from gameplay_shelves import LOOKS, PRODUCTS, Template, shelf_pose, to_world
from common import prompt_rect
from scenelib import (OUTLINE, asset, button, call, comp, image, look, obj, panel, rect, ref,
                      text)

COUNTER_CENTER = (3.0, 0.5, 1.0)
COUNTER_SIZE = (3.0, 1.0, 0.8)
TOP = COUNTER_CENTER[1] + COUNTER_SIZE[1] / 2
GOOD_SIZE = 0.18
PLACES = ((2.5, TOP + GOOD_SIZE / 2 + 0.01, 0.95), (3.3, TOP + GOOD_SIZE / 2 + 0.01, 0.95))
CARD_AT = (2.95, TOP + 0.02, 1.22)
TILL_AT = (3.72, TOP, 1.05)
TERMINAL_AT = (2.22, TOP, 1.08)
# The counter view: just behind the counter, looking down at the goods. It stays in front of the
# customers who walk behind the counter to the back-wall shelves, so they never hide the goods.
# The amount due stands on a small display at the counter's front edge. The view's centre rests on
# that display, so the counter button's look ray (which follows the main camera) meets the display,
# not the counter, while the counter view is up.
DISPLAY_AT = (3.0, TOP + 0.2, 0.7)
VIEW_AT = (3.0, 2.35, 1.9)
VIEW_LOOK = DISPLAY_AT

CALC = ref("Counter/Calculator", "Calculator")
DETECTOR = ref("Counter/Detector", "RaycastTagDetection")

# The eight price-tag handlers: class, the tag it answers to, its slider's field and UI name.
HANDLERS = [
    ("ApplePriceHandler", "AppleP", "AppleSlider", "Apple"),
    ("AvocadoPriceHandler", "AvocadoP", "AvocadoPriceSlider", "Avocado"),
    ("BnanaPriceHandler", "BnanaP", "BnanaPriceSlider", "Banana"),
    ("EggPriceHandler", "EggP", "EggSlider", "Egg"),
    ("MilkPriceHandler", "MilkP", "MilkSlider", "Milk"),
    ("OrangePriceHandler", "OrangeP", "OrangeSlider", "Orange"),
    ("PineApplePriceHandler", "PineAppleP", "PineSlider", "Pineapple"),
    # Answers to the egg tag as well; its slider prices the beer.
    ("WinePriceHandler", "EggP", "WineSlider", "Wine"),
]
TAG_OF = {name: tag for _, tag, _, name in HANDLERS if name != "Wine"}

# ItemClickHandler's product stems, in its flag order, and the slider each one moves with.
GOODS = [("apple", "Apple", "Apple"), ("avocado", "Avocado", "Avocado"), ("milk", "Milk", "Milk"),
         ("beer", "Beer", "Wine"), ("egg", "Egg", "Egg"), ("pineapple", "Pineapple", "Pineapple"),
         ("orange", "Orange", "Orange"), ("banana", "Banana", "Banana")]


def product(key):
    return next(p for p in PRODUCTS if p.key == key)


def look_rotation(at, target):
    dx, dy, dz = (target[i] - at[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (round(pitch, 3), round(yaw, 3), 0)


def label3d(value, size=0.1, color="#FFFFFFFF", position=(0, 0, 0), rotation=(0, 180, 0),
            scale=None, name="Price"):
    """A 3D text readable from the shop side of the object it sits on."""
    return obj(name, [comp("TextMesh", text=value, characterSize=size, fontSize=48,
                           anchor="MiddleCenter", alignment="Center", color=color)],
               position=position, rotation=rotation, scale=scale)


# --- goods templates -----------------------------------------------------------------------

def good_template(key):
    p = product(key)
    single, _, size = LOOKS[key][:3]
    g = (GOOD_SIZE, GOOD_SIZE, GOOD_SIZE)
    return Template(key + "Good", obj(key + "Good", [
        comp("BoxCollider", size=[1, 1, 1]),
    ], [look(single, g, (0, -GOOD_SIZE / 2, 0), size)], tag="ItemC", scale=g))


TEMPLATES = [good_template(key) for _, key, _ in GOODS]


def good(stem, key):
    fields = {"autoSumText": ref("Counter/AmountDue", "TextMesh"),
              "audioSource": ref("Counter/TapSound", "AudioSource")}
    for s, k, slider in GOODS:
        fields[s + "Slider"] = ref("Canvas/PriceSliders/" + slider, "Slider")
    for s, k, _ in GOODS:
        fields[s + "PriceText"] = ref(f"PriceTags/{k}/Price", "TextMesh")
    fields["is" + stem[0].upper() + stem[1:]] = True
    fields["atmCard"] = ref("Counter/ATMCard")
    return obj(key, [comp("ItemClickHandler", **fields)], template=key + "Good", active=False)


# --- the counter ---------------------------------------------------------------------------

def counter():
    return obj("Counter", children=[
        obj("Hitbox", [comp("BoxCollider", size=[1, 1, 1])], tag="Counter",
            position=COUNTER_CENTER, scale=tuple(s + 0.02 for s in COUNTER_SIZE)),
        obj("Place1", position=PLACES[0]),
        obj("Place2", position=PLACES[1]),
        obj("Display", [comp("MeshRenderer", mesh="Cube", color="#212121FF"),
                        comp("BoxCollider", size=[1, 1, 1])],
            position=DISPLAY_AT, scale=(0.44, 0.36, 0.04)),
        # The amount due, on the display's face towards the counter view.
        obj("AmountDue", [comp("TextMesh", text="", characterSize=0.036, fontSize=48,
                               anchor="MiddleCenter", alignment="Center", color="#FFEB3BFF"),
                          comp("AutoSumText", sumText=ref("Counter/AmountDue", "TextMesh"))],
            position=(DISPLAY_AT[0], DISPLAY_AT[1], DISPLAY_AT[2] + 0.03), rotation=(0, 180, 0)),
        obj("ATMCard", [comp("BoxCollider", size=[1, 1, 1]),
                        comp("ObjectClickHandler", panelToActivate=ref("Canvas/CounterPanel/Calculator"),
                             ATM=ref("Counter/ATMCard"),
                             audioSource=ref("Counter/TapSound", "AudioSource"))],
            [look("BankCard", (0.34, 0.02, 0.22), (0, -0.01, 0), 4.0)],
            position=CARD_AT, scale=(0.34, 0.02, 0.22), active=False),
        # The till beside the goods' places and the card terminal on the other side, both
        # facing the cashier; they are looks only (the display above is the till's screen).
        obj("Till", children=[look("Till", yaw=-15, static=True)], position=TILL_AT, static=True),
        obj("CardTerminal", children=[look("CardTerminal", yaw=20, static=True)], position=TERMINAL_AT,
            static=True),
        # Anything set down over the card's place covers it.
        obj("CardCover", [comp("BoxCollider", isTrigger=True, size=[0.5, 0.3, 0.4]),
                          comp("ATMCardManager", atmCard=ref("Counter/ATMCard"))],
            layer="Ignore Raycast", position=(CARD_AT[0], TOP + 0.2, CARD_AT[2])),
        obj("CounterCamera", [comp("Camera", fieldOfView=60, nearClipPlane=0.05),
                              comp("AudioListener")],
            tag="MainCamera", position=VIEW_AT, rotation=look_rotation(VIEW_AT, VIEW_LOOK),
            active=False),
        obj("TapSound", [comp("AudioSource", clip=asset("audio/beep.wav"), playOnAwake=False)]),
        obj("Detector", [comp("RaycastTagDetection", distance=10,
                              counterButton=ref("Canvas/CounterButton"), Player=ref("Player"),
                              CounterCamera=ref("Counter/CounterCamera"),
                              panel=ref("Canvas/CounterPanel"), Cf2=ref("HandControls"))]),
        obj("Calculator", [comp(
            "Calculator", autoSumText=ref("Counter/AmountDue", "AutoSumText"),
            CalculatorPanel=ref("Canvas/CounterPanel/Calculator"),
            CoinsText=ref("Canvas/CounterPanel/Calculator/Coins", "Text"),
            displayText=ref("Canvas/CounterPanel/Calculator/Display", "Text"),
            targetAmountText=ref("Counter/AmountDue", "TextMesh"),
            messageText=ref("Canvas/CounterPanel/Calculator/Message", "Text"))]),
        # No scene event reports destroyed objects yet, so nothing calls it; kept for the card.
        obj("Destruction", [comp("DestructionManager", atmCard=ref("Counter/ATMCard"))]),
        obj("Goods", children=[good(stem, key) for stem, key, _ in GOODS]),
    ])


# --- price tags ----------------------------------------------------------------------------

def price_tags():
    tags = []
    for p in PRODUCTS:
        if p.key == "Talkie":
            continue
        _, yaw = shelf_pose(p)
        tags.append(obj(p.key, [comp("MeshRenderer", mesh="Cube", color="#FFFDE7FF"),
                                comp("BoxCollider", size=[1, 1, 1])],
                        [label3d("", size=0.03, color="#212121FF", position=(0, -0.22, 0.7),
                                 scale=(1 / 0.34, 1 / 0.16, 1 / 0.02)),
                         label3d(p.label, size=0.022, color="#5D4037FF", position=(0, 0.27, 0.7),
                                 scale=(1 / 0.34, 1 / 0.16, 1 / 0.02), name="Label")],
                        tag=TAG_OF.get(p.key), position=to_world(p, (0.55, 0.45, 0.27)),
                        rotation=(0, yaw, 0), scale=(0.34, 0.16, 0.02)))
    handlers = [obj(cls, [comp(cls, button=ref("Canvas/SetPrice/" + name),
                               raycastDistance=10, **{field: ref("Canvas/PriceSliders/" + name,
                                                                 "Slider")})])
                for cls, _, field, name in HANDLERS]
    return [obj("PriceTags", children=tags), obj("PriceHandlers", children=handlers)]


# --- UI ------------------------------------------------------------------------------------

def slider(name, y):
    return obj(name, [rect((-24, y), (360, 44), anchor=(1, 1), pivot=(1, 1)),
                      comp("Image", color="#263238E0"),
                      comp("Slider", fillRect=ref(f"Canvas/PriceSliders/{name}/Fill", "RectTransform"),
                           minValue=0, maxValue=1)], [
        image("Fill", "#66BB6AFF", rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1)),
              raycast=False),
        text("Label", name + " price", rect((8, 0), (-16, 0), anchor=(0, 0), anchor_max=(1, 1)),
             size=20, align="MiddleLeft"),
        # The handler reveals the slider and never hides it: this puts it away again.
        button("Close", "X", rect((-6, 0), (44, 44), anchor=(0, 0.5), pivot=(1, 0.5)),
               [call(ref("Canvas/PriceSliders/" + name), "SetActive", False)], color="#455A64FF",
               label_size=22),
    ], active=False)


def calculator_ui():
    keys = []
    layout = [["7", "8", "9"], ["4", "5", "6"], ["1", "2", "3"], [".", "0", "C"]]
    for r, row in enumerate(layout):
        for c, key in enumerate(row):
            at = rect((-90 + 90 * c, 60 - 70 * r), (80, 60))
            if key == ".":
                keys.append(button("Point", ".", at, [call(CALC, "OnDecimalButtonClicked")],
                                   color="#546E7AFF"))
            elif key == "C":
                keys.append(button("Clear", "C", at, [call(CALC, "OnClearButtonClicked")],
                                   color="#8D6E63FF"))
            else:
                keys.append(button("Digit" + key, key, at,
                                   [call(CALC, "OnDigitButtonClicked", key)], color="#455A64FF"))
    keys.append(button("OK", "OK", rect((0, -230), (260, 60)), [call(CALC, "OnOkButtonClicked")],
                       color="#2E7D32FF"))
    # The wallet sits apart from the display and says what it is, so it never reads as the
    # calculator's own figure.
    return panel("Calculator", [
        text("CoinsLabel", "Your coins", rect((-60, 238), (160, 30)), size=18, color="#B0BEC5FF",
             align="MiddleLeft"),
        text("Coins", "", rect((70, 238), (140, 30)), size=20, color="#F2B33DFF",
             align="MiddleRight"),
        image("Screen", "#C5E1A5FF", rect((0, 190), (290, 54)), raycast=False),
        text("Display", "", rect((0, 190), (270, 50)), size=36, color="#1B2A10FF",
             align="MiddleRight"),
        text("Message", "", rect((0, 145), (300, 36)), size=22),
    ] + keys, rect((-40, 0), (320, 540), anchor=(1, 0.5), pivot=(1, 0.5)), color="#101418E8",
        active=False)


def hint():
    """A line at the top of the counter view; the pointer passes through it."""
    line = text("Hint", "Tap the goods, then the card; type the amount due",
                rect((0, -30), (800, 40), anchor=(0.5, 1), pivot=(0.5, 1)), size=26,
                outline=OUTLINE)
    line["components"][1]["raycastTarget"] = False
    return line


def ui():
    set_price = [button(name, "Set " + name.lower() + " price",
                        rect((-532 + 152 * i, 450), (148, 70), anchor=(0.5, 0), pivot=(0.5, 0)),
                        color="#F9A825FF", label_size=16, active=False)
                 for i, (_, _, _, name) in enumerate(HANDLERS)]
    sliders = [slider(name, -100 - 52 * i) for i, (_, _, _, name) in enumerate(HANDLERS)]
    return [
        button("CounterButton", "Counter", prompt_rect((240, 64)), color="#5D4037FF",
               active=False),
        obj("CounterPanel", [rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1))], [
            button("Back", "Back", rect((24, -190), (160, 64), anchor=(0, 1), pivot=(0, 1)),
                   [call(DETECTOR, "OnBackButtonClick")], color="#455A64FF"),
            button("SendOn", "Send on", rect((24, 150), (200, 64), anchor=(0, 0), pivot=(0, 0)),
                   [call(ref("Customers/AgentCounter", "TriggerEnterHandler"), "resume")],
                   color="#6D4C41FF"),
            hint(),
            calculator_ui(),
        ], active=False),
        obj("SetPrice", [rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1))], set_price),
        obj("PriceSliders", [rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1))], sliders),
    ]


def add(scene):
    scene.add(counter())
    for o in price_tags():
        scene.add(o)
    for element in ui():
        scene.add_ui(element)
