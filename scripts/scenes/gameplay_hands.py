"""The player's hands: PickUpSystem on the player, the hold point in front of the camera, and on a
canvas of their own (under the HUD, so its buttons win where they overlap) the pick-up and drop
buttons and the touch controls: a move stick at the bottom left and a look pad over the right of
the view. The pick-up and drop buttons raise key E, the key PickUpSystem reads, so they work
under a finger and show the key on a desktop; the stick and the pad show only with touch
controls. The canvas is the counter view's "Cf2", hidden while the counter is served."""

from scenelib import canvas, comp, image, key_hint, obj, rect, ref, text

HOLD = (0, -0.35, 1.0)  # in front of and below the eyes, so the pack does not hide the view
# Dark plates with a light rim read on the bright floor and the walls alike.
PLATE = "#101418D8"
RIM = "#FFFFFFD0"


def hand_button(name, label):
    """Bottom right, clear of the HUD's top bar and of the context buttons in the middle."""
    return key_hint(obj(name, [rect((-40, 40), (230, 96), anchor=(1, 0), pivot=(1, 0)),
                               comp("Image", color=RIM),
                               comp("TouchButton", key="E")],
                        [image("Plate", PLATE, rect((0, 0), (-6, -6), anchor=(0, 0),
                                                    anchor_max=(1, 1)), raycast=False),
                         text("Label", label, rect((0, 0), (230, 96)), size=28)],
                        active=False), "E")


def move_stick():
    path = "HandControls/Touch/MoveStick"
    return obj("MoveStick", [rect((40, 40), (300, 300), anchor=(0, 0), pivot=(0, 0)),
                             comp("Image", color="#FFFFFF10"),
                             comp("TouchMoveStick", radius=90, deadZone=0.1, floating=False,
                                  knob=ref(path + "/Knob", "RectTransform"))], [
        image("Ring", "#101418A0", rect((0, 0), (200, 200)), raycast=False, children=[
            image("Rim", "#FFFFFF60", rect((0, 0), (-8, -8), anchor=(0, 0), anchor_max=(1, 1)),
                  raycast=False),
        ]),
        image("Knob", RIM, rect((0, 0), (90, 90)), raycast=False),
        text("Label", "Move", rect((0, -10), (200, 30), anchor=(0.5, 1), pivot=(0.5, 0)),
             size=20, outline="#000000D0"),
    ])


def look_pad():
    """The right of the view below the top bar; buttons of the HUD lie over it and win."""
    pad = obj("LookPad", [rect((0, 0), (0, 0), anchor=(0.4, 0.3), anchor_max=(1, 0.85)),
                          comp("Image", color="#FFFFFF00"),
                          comp("TouchLookPad", sensitivity=0.15)], [
        text("Label", "Drag to look", rect((-20, 10), (300, 30), anchor=(1, 0), pivot=(1, 0)),
             size=20, color="#FFFFFFB0", align="LowerRight", outline="#000000D0"),
    ])
    return pad


def touch_controls():
    touch = obj("Touch", [rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1)),
                          comp("TouchControls")], [look_pad(), move_stick()])
    return canvas([hand_button("PickUp", "Pick up"), hand_button("Drop", "Drop"), touch],
                  name="HandControls", order=-1, fit=True)


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def add(scene):
    player = find(scene.objects, "Player")
    camera = find(player["children"], "Camera")
    camera.setdefault("children", []).append(obj("Hold", position=HOLD))
    player["components"].append(comp(
        "PickUpSystem", equipPosition=ref("Player/Camera/Hold"), distance=10, pickupRange=5,
        pickupBtn=ref("HandControls/PickUp"), dropBtn=ref("HandControls/Drop")))
    scene.add(touch_controls())
