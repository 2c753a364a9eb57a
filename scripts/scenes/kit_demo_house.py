"""The kit's first level, "Demo_House": a hall with the places that show the player's moves.

    z
    35  +---------------- room B (carpet) ----------------+
    27  +-------------------+  tunnel  +-------------------+   the crawl space: 1.7 high, 1.2 wide
    24  |                                                  |
        |                                 loft (3 high)    |   ladder on its west face,
        |                                 steep slope down |   the slope (55 degrees) down its
    12  |  pit (9 deep)                                    |   south face
     8  |  ladder on its south wall                        |
        |                    spawn            crates       |
    -4  +--------------------------------------------------+
       x=-10                  0                          10

Floors carry the tags footsteps sound by ("Wood", "Concrete", "Carpet"). Walls and floors are
lit primitives; the furniture and props are models of the art pipeline (assets/models).
"""

import math

import kit_hud
import kit_house_play
import kit_menu
import kit_player
from scenelib import box, canvas, comp, look, obj

NAME = "Demo_House"

WOOD = "#7A5C45FF"
CONCRETE = "#8A8A85FF"
CARPET = "#6B3A3AFF"
WALL = "#C9BBA5FF"
DARK_WALL = "#77705FFF"
CRATE = "#A0784AFF"
RUNG = "#4E3B2CFF"

WALL_HEIGHT = 7.0
T = 0.2  # floor and wall thickness

# The pit: 4 x 4, its floor 9 below the hall's.
PIT_X, PIT_Z, PIT_SIZE, PIT_DEPTH = -7.0, 10.0, 4.0, 9.0
# The loft: 6 x 6, 3 high, against the east wall.
LOFT_X, LOFT_Z, LOFT_SIZE, LOFT_HEIGHT = 7.0, 17.0, 6.0, 3.0
SLOPE_ANGLE = 55.0  # steeper than the player's 45 degree slope limit
# The crawl space through the wall between the hall and room B.
TUNNEL_WIDTH, TUNNEL_HEIGHT, TUNNEL_Z0, TUNNEL_Z1 = 1.2, 1.7, 24.0, 27.0

SPAWN = (0, 1.05, 0)


def floor(name, x0, x1, z0, z1, tag, color, top=0.0):
    """A floor slab whose walking surface is at `top`."""
    o = box(name, ((x0 + x1) / 2, top - T / 2, (z0 + z1) / 2), (x1 - x0, T, z1 - z0), color)
    o["tag"] = tag
    return o


def wall(name, x0, x1, z0, z1, y0=0.0, y1=WALL_HEIGHT, color=WALL):
    return box(name, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (x1 - x0, y1 - y0, z1 - z0),
               color)


def ladder(name, x, z, bottom, top, face, rungs_color=RUNG):
    """A ladder standing against a wall face: the volume tagged "Ladder" in front of it (reaching
    1.5 above the top, so the climber is over the edge before letting go) and rungs to look at.
    `face` is the direction out of the wall, (1, 0), (-1, 0), (0, 1) or (0, -1)."""
    fx, fz = face
    depth, width = 0.8, 1.0
    cx, cz = x + fx * depth / 2, z + fz * depth / 2
    size = (depth if fx else width, top + 1.5 - bottom, width if fx else depth)
    rungs = []
    y = bottom + 0.3
    i = 0
    while y < top:
        rungs.append(box(f"Rung{i}", (x + fx * 0.05, y, z + fz * 0.05),
                         (0.1 if fx else width, 0.06, width if fx else 0.1), rungs_color,
                         collider=False))
        y += 0.35
        i += 1
    cy = (top + 1.5 + bottom) / 2
    return obj(name, [comp("BoxCollider", isTrigger=True, size=list(size))], [
        obj("Rungs", children=rungs, position=(-cx, -cy, -cz))
    ], tag="Ladder", layer="Ignore Raycast", position=(cx, cy, cz))


def hall():
    px0, px1 = PIT_X - PIT_SIZE / 2, PIT_X + PIT_SIZE / 2
    pz0, pz1 = PIT_Z - PIT_SIZE / 2, PIT_Z + PIT_SIZE / 2
    pit_bottom = -PIT_DEPTH
    parts = [
        # Hall floor round the pit.
        floor("FloorSouth", -10, 10, -4, pz0, "Wood", WOOD),
        floor("FloorNorth", -10, 10, pz1, TUNNEL_Z0, "Wood", WOOD),
        floor("FloorPitWest", -10, px0, pz0, pz1, "Wood", WOOD),
        floor("FloorPitEast", px1, 10, pz0, pz1, "Wood", WOOD),
        # Outer walls of the hall.
        wall("WallSouth", -10 - T, 10 + T, -4 - T, -4),
        wall("WallWest", -10 - T, -10, -4, TUNNEL_Z0),
        wall("WallEast", 10, 10 + T, -4, TUNNEL_Z0),
        # The pit: walls down to its concrete floor.
        floor("PitFloor", px0 - T, px1 + T, pz0 - T, pz1 + T, "Concrete", CONCRETE, top=pit_bottom),
        wall("PitWallWest", px0 - T, px0, pz0 - T, pz1 + T, pit_bottom, 0, DARK_WALL),
        wall("PitWallEast", px1, px1 + T, pz0 - T, pz1 + T, pit_bottom, 0, DARK_WALL),
        wall("PitWallSouth", px0, px1, pz0 - T, pz0, pit_bottom, 0, DARK_WALL),
        wall("PitWallNorth", px0, px1, pz1, pz1 + T, pit_bottom, 0, DARK_WALL),
        ladder("PitLadder", PIT_X, pz0, pit_bottom, 0, (0, 1)),
    ]
    return obj("Hall", children=parts)


def loft():
    lx0 = LOFT_X - LOFT_SIZE / 2
    lz0 = LOFT_Z - LOFT_SIZE / 2
    loft_box = box("Loft", (LOFT_X, LOFT_HEIGHT / 2, LOFT_Z), (LOFT_SIZE, LOFT_HEIGHT, LOFT_SIZE),
                   WOOD)
    loft_box["tag"] = "Wood"
    # The slope runs from the loft's south edge down to the hall floor; its top face passes
    # through both edges.
    a = math.radians(SLOPE_ANGLE)
    run = LOFT_HEIGHT / math.tan(a)
    length = math.hypot(run, LOFT_HEIGHT) + 0.3
    normal = (0.0, math.cos(a), -math.sin(a))
    mid = (LOFT_X, LOFT_HEIGHT / 2, lz0 - run / 2)
    centre = tuple(round(m - n * T / 2, 4) for m, n in zip(mid, normal))
    slope = obj("Slope", [comp("MeshRenderer", mesh="Cube", color=CONCRETE),
                          comp("BoxCollider", size=[1, 1, 1])],
                tag="Concrete", static=True, position=centre, rotation=(-SLOPE_ANGLE, 0, 0),
                scale=(LOFT_SIZE, T, round(length, 4)))
    return obj("LoftCorner", children=[
        loft_box, slope, ladder("LoftLadder", lx0, LOFT_Z, 0, LOFT_HEIGHT, (-1, 0)),
    ])


def crawl_space():
    w = TUNNEL_WIDTH / 2
    z0, z1 = TUNNEL_Z0, TUNNEL_Z1
    return obj("CrawlSpace", children=[
        floor("TunnelFloor", -w, w, z0, z1, "Concrete", CONCRETE),
        wall("BlockWest", -10 - T, -w, z0, z1),
        wall("BlockEast", w, 10 + T, z0, z1),
        wall("Lintel", -w, w, z0, z1, TUNNEL_HEIGHT),
    ])


def room_b():
    return obj("RoomB", children=[
        *kit_house_play.room_b_floor(floor, -10, 10, TUNNEL_Z1, 35, "Carpet", CARPET, wall,
                                     DARK_WALL),
        wall("WallWestB", -10 - T, -10, TUNNEL_Z1, 35),
        wall("WallEastB", 10, 10 + T, TUNNEL_Z1, 35),
        wall("WallNorthB", -10 - T, 10 + T, 35, 35 + T),
    ])


def crates():
    def crate(name, x, z, size, mass):
        return obj(name, [comp("MeshRenderer", mesh="Cube", color=CRATE),
                          comp("BoxCollider", size=[1, 1, 1]),
                          comp("Rigidbody", mass=mass)],
                   position=(x, size / 2, z), scale=(size, size, size))
    return obj("Crates", children=[
        crate("Crate1", 6, 2, 0.8, 4),
        crate("Crate2", 7.5, 4, 0.6, 2),
        crate("Crate3", 5.5, 6, 0.7, 3),
    ])


def furniture():
    """The house's furniture from the art pipeline, against the walls and out of the player's
    ways: looks only, so nothing of the level's play changes. (The key and the flashlight are
    models too, but a prop that looks like a pick-up and is none would mislead; the kit floors
    that make them pick-ups place them.)"""
    def prop(name, model, position, yaw=0):
        return obj(name, children=[look(model, yaw=yaw, static=True)], position=position, static=True)
    return obj("Furniture", children=[
        prop("Table", "Table", (-3, 0, -2.6)),
        prop("ChairWest", "Chair", (-3.8, 0, -2.6), 90),
        prop("ChairEast", "Chair", (-2.2, 0, -2.6), -90),
        prop("Wardrobe", "Wardrobe", (-9.6, 0, 3), 90),
        prop("Door", "Door", (9.94, 0, 2), -90),
        prop("Bed", "Bed", (-8.9, 0, 32.5), 0),
        prop("WardrobeB", "Wardrobe", (8.6, 0, 34.6), 180),
    ])


def lights():
    return obj("Lights", children=[
        obj("Moonlight", [comp("Light", lightType="Directional", color="#B8C4E0FF",
                               intensity=0.45)], rotation=(55, -35, 0)),
        obj("HallLamp", [comp("Light", color="#FFE2B0FF", intensity=1.4, range=16)],
            position=(0, 5, 6)),
        obj("LoftLamp", [comp("Light", color="#FFE2B0FF", intensity=1.2, range=10)],
            position=(6, 6, 15)),
        obj("PitLamp", [comp("Light", color="#E0F0FFFF", intensity=1.0, range=11)],
            position=(PIT_X, -2, PIT_Z)),
        obj("RoomBLamp", [comp("Light", color="#FFD8A8FF", intensity=1.2, range=12)],
            position=(0, 4, 31)),
    ])


INPUT_CONTROLLER = "GAMEMANAGER#InputController"


def gamemanager():
    """The kit manager object: the configuration, the input bindings and the options menu beside
    them (the input controller stops at its start without it), driving an options screen of the
    same make as the kit menu's, hidden until the pause menu opens it."""
    return obj("GAMEMANAGER", kit_menu.option_managers(kit_player.CAMERA))


def objects():
    return [
        obj("House", children=[hall(), loft(), crawl_space(), room_b(), crates(), furniture(),
                               lights()]),
        kit_hud.gamemanager(kit_player.ROOT, kit_house_play.OBJECTIVES,
                            gamemanager()["components"], kit_house_play.icon_paths()),
        kit_hud.equip_player(kit_player.player(SPAWN, INPUT_CONTROLLER)),
        *kit_house_play.objects(),
        obj("EventSystem", [comp("EventSystem")]),
        canvas([kit_menu.options_panel("GAMEMANAGER", back_to=None)]),
    ]
