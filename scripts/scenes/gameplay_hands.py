"""The player's hands: PickUpSystem on the player, the hold point in front of the camera, and the
on-screen pick-up and drop controls (touch buttons that raise key E) on a canvas of their own."""

from scenelib import canvas, comp, obj, rect, ref, text

HOLD = (0, -0.35, 1.0)  # in front of and below the eyes, so the pack does not hide the view


def touch_button(name, label, x, active=False):
    return obj(name, [rect((x, 40), (200, 90), anchor=(1, 0), pivot=(1, 0)),
                      comp("Image", color="#FFFFFF40"),
                      comp("TouchButton", key="E")],
               [text("Label", label, rect((0, 0), (200, 90)), size=28)], active=active)


def touch_controls():
    controls = canvas([touch_button("PickUp", "Pick up", -260), touch_button("Drop", "Drop", -260)],
                      name="HandControls", order=10)
    controls["components"].append(comp("TouchControls"))
    return controls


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
