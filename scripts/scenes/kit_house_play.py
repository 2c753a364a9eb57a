"""What makes "Demo_House" a play scene: its objectives and the triggers that give and complete
them, the objects that show a floating icon, and a shaft deep enough that a fall into it kills,
under a hole in room B's floor. kit_demo_house.py places these.

Objectives (assets/data/Objectives_Demo_House.json, IDs by position):
    0 "Find a light"          given on waking up at the spawn, completed at the lamp
    1 "Collect fuses {0}/{1}" given at the lamp; one step at each of the three fuses
    2 "Open the cellar", 3 "Go down"   for the later floors of the kit
"""

from scenelib import box, comp, obj

OBJECTIVES = "data/Objectives_Demo_House.json"

LAMP = "Play/Lamp"
FUSES = [("Fuse1", (-3.0, 4.0)), ("Fuse2", (4.0, -2.0)), ("Fuse3", (-6.0, 20.0))]

# The shaft in room B: 3 x 3, 30 deep (a fall of 30 costs far more than a full health).
SHAFT_X, SHAFT_Z, SHAFT_SIZE, SHAFT_DEPTH = 6.0, 31.0, 3.0, 30.0
T = 0.2


def trigger(name, position, size, objective_type, objective=0, ids=(), **extra):
    return obj(name, [comp("BoxCollider", isTrigger=True, size=list(size)),
                      comp("TriggerObjective", triggerType=objective_type, objective=objective,
                           objectivesID=list(ids), showTime=3, **extra)],
               layer="Ignore Raycast", position=position)


def title(name):
    """What the interaction prompt names the object and offers to do with it."""
    return comp("UIObjectInfo", objectTitle=name, useText="Take", isUppercased=True)


def icon_paths():
    return [LAMP] + [f"Play/{name}" for name, _ in FUSES]


def objects():
    parts = [
        trigger("WakeUp", (0, 1, 0.5), (4, 2, 4), "NewObjective", ids=[0]),
        box("Lamp", (3, 0.4, 6), (0.3, 0.8, 0.3), "#F2E6B3FF", static=False,
            extra=[title("Lamp")]),
        trigger("LampTrigger", (3, 1, 6), (2, 2, 2), "CompleteAndNew", objective=0, ids=[1]),
    ]
    # Each fuse box shows the icon; the trigger round it counts one step.
    for name, (x, z) in FUSES:
        parts.append(box(name, (x, 0.15, z), (0.3, 0.3, 0.3), "#D9A441FF", static=False,
                         extra=[title("Fuse")]))
        parts.append(trigger(name + "Trigger", (x, 1, z), (1.6, 2, 1.6), "Complete", objective=1))
    return [obj("Play", children=parts)]


def room_b_floor(floor, x0, x1, z0, z1, tag, color, wall, dark):
    """Room B's floor with the shaft's hole, the shaft's walls and its concrete bottom; `floor`
    and `wall` are the level's builders."""
    sx0, sx1 = SHAFT_X - SHAFT_SIZE / 2, SHAFT_X + SHAFT_SIZE / 2
    sz0, sz1 = SHAFT_Z - SHAFT_SIZE / 2, SHAFT_Z + SHAFT_SIZE / 2
    bottom = -SHAFT_DEPTH
    return [
        floor("FloorB", x0, x1, z0, sz0, tag, color),
        floor("FloorBNorth", x0, x1, sz1, z1, tag, color),
        floor("FloorBWest", x0, sx0, sz0, sz1, tag, color),
        floor("FloorBEast", sx1, x1, sz0, sz1, tag, color),
        floor("ShaftFloor", sx0 - T, sx1 + T, sz0 - T, sz1 + T, "Concrete", dark, top=bottom),
        wall("ShaftWallWest", sx0 - T, sx0, sz0 - T, sz1 + T, bottom, 0, dark),
        wall("ShaftWallEast", sx1, sx1 + T, sz0 - T, sz1 + T, bottom, 0, dark),
        wall("ShaftWallSouth", sx0, sx1, sz0 - T, sz0, bottom, 0, dark),
        wall("ShaftWallNorth", sx0, sx1, sz1, sz1 + T, bottom, 0, dark),
    ]
