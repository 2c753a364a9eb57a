"""The store's shell: floor, walls, counter and lights, the player, the background sound and
the event system. The intro cut-scene flies over the same shop."""

from scenelib import asset, box, comp, look, obj

FLOOR = "#8D7B68FF"
WALL = "#D9CBB5FF"

# The shop is 12 x 10 with its door in the front wall (z = -5); walls are 3 high.
WIDTH, DEPTH, HEIGHT, THICK = 12.0, 10.0, 3.0, 0.2
DOOR = 2.0


def shop(colliders=True):
    """The shop's geometry; the floor is the walkable ground of the nav mesh."""
    w, d, h, t = WIDTH, DEPTH, HEIGHT, THICK
    side = (w - DOOR) / 2
    return obj("Store", children=[
        box("Floor", (0, -t / 2, 0), (w, t, d), FLOOR, colliders, walkable=True),
        box("Ceiling", (0, h + t / 2, 0), (w, t, d), WALL, colliders),
        box("BackWall", (0, h / 2, d / 2), (w, h, t), WALL, colliders),
        box("LeftWall", (-w / 2, h / 2, 0), (t, h, d), WALL, colliders),
        box("RightWall", (w / 2, h / 2, 0), (t, h, d), WALL, colliders),
        box("FrontWallLeft", (-(DOOR + side) / 2, h / 2, -d / 2), (side, h, t), WALL, colliders),
        box("FrontWallRight", ((DOOR + side) / 2, h / 2, -d / 2), (side, h, t), WALL, colliders),
        counter(colliders),
        # The front: windows on the walls' inner faces, a frame round the doorway, and the
        # street outside (its own brick face on the walls' outer side).
        obj("WindowLeft", children=[look("ShopWindow", static=True)], position=(-3.5, 1.55, -d / 2 + t / 2 + 0.03),
            static=True),
        obj("WindowRight", children=[look("ShopWindow", static=True)], position=(3.5, 1.55, -d / 2 + t / 2 + 0.03),
            static=True),
        obj("DoorFrame", children=[look("DoorFrame", static=True)], position=(0, 0, -d / 2), static=True),
        obj("Street", children=[look("Street", static=True)], position=(0, 0, -d / 2 - t / 2), static=True),
        # Daylight through the shop window, and two lamps under the ceiling that shine down in
        # wide cones and throw soft shadows of the shelves and the counter ("lightType" is the
        # light's kind in scene files, since "type" names the component).
        obj("Daylight", [comp("Light", lightType="Directional", color="#FFF4E0FF", intensity=0.6)],
            rotation=(50, -30, 0)),
        obj("CeilingLightFront", [comp("Light", lightType="Spot", color="#FFF8E8FF",
                                       intensity=1.6, range=9, spotAngle=140,
                                       innerSpotAngle=90, shadows="Soft")],
            position=(0, h - 0.3, -2), rotation=(90, 0, 0)),
        obj("CeilingLightBack", [comp("Light", lightType="Spot", color="#FFF8E8FF",
                                      intensity=1.6, range=9, spotAngle=140,
                                      innerSpotAngle=90, shadows="Soft")],
            position=(0, h - 0.3, 2.5), rotation=(90, 0, 0)),
    ])


def counter(colliders=True):
    """The counter's block (its collider is the shop's), drawn by the counter model."""
    size = (3, 1, 0.8)
    comps = [comp("BoxCollider", size=[1, 1, 1])] if colliders else []
    return obj("Counter", comps, [look("Counter", size, (0, -0.5, 0), static=True)], position=(3, 0.5, 1),
               scale=size, static=True)


def add(scene):
    scene.add(shop())
    scene.add(obj("Player", [
        comp("CharacterController", height=1.8, radius=0.35, center=[0, 0, 0]),
        comp("StorePlayerMotor", speed=3.5, lookSpeed=2.0),
    ], [
        obj("Camera", [comp("Camera", fieldOfView=60, nearClipPlane=0.05),
                       comp("AudioListener")], tag="MainCamera", position=(0, 0.7, 0)),
    ], tag="Player", layer="Player", position=(0, 0.95, -3)))
    scene.add(obj("BackgroundSound", [
        comp("AudioSource", clip=asset("audio/ambience_hum.wav"), loop=True, playOnAwake=True,
             volume=0.5),
    ]))
    scene.add(obj("EventSystem", [comp("EventSystem")]))
