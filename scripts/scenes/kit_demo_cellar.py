"""The kit's second level, "Demo_Cellar": a dark cellar under the house, reached from Demo_House
through the loading screen. The later floors of the kit fill it; for now it is the room, the
kit manager object with the HUD, and the player."""

import kit_hud
import kit_menu
import kit_player
from scenelib import box, canvas, comp, obj

NAME = "Demo_Cellar"
OBJECTIVES = "data/Objectives_Demo_Cellar.json"

CONCRETE = "#55534EFF"
BRICK = "#4A3A33FF"
T = 0.2
W, D, H = 12.0, 16.0, 3.0  # the cellar's inside: width (x), depth (z), height

SPAWN = (0, 1.05, -6)


def room():
    floor = box("Floor", (0, -T / 2, 0), (W, T, D), CONCRETE)
    floor["tag"] = "Concrete"
    parts = [
        floor,
        box("Ceiling", (0, H + T / 2, 0), (W, T, D), CONCRETE),
        box("WallWest", (-W / 2 - T / 2, H / 2, 0), (T, H, D), BRICK),
        box("WallEast", (W / 2 + T / 2, H / 2, 0), (T, H, D), BRICK),
        box("WallSouth", (0, H / 2, -D / 2 - T / 2), (W + 2 * T, H, T), BRICK),
        box("WallNorth", (0, H / 2, D / 2 + T / 2), (W + 2 * T, H, T), BRICK),
        box("Shelf", (-5, 0.9, 3), (1.2, 1.8, 3), "#3B2E25FF"),
        box("Boiler", (4.5, 1.0, 6), (1.4, 2.0, 1.4), "#2F3A3AFF"),
    ]
    return obj("Cellar", children=parts)


def objects():
    return [
        obj("Environment", [comp("SceneRenderSettings", ambientLight="#0A0B0EFF",
                                 fog=True, fogColor="#020203FF", fogDensity=0.08)]),
        room(),
        obj("BareBulb", [comp("Light", color="#FFC98AFF", intensity=0.6, range=6)],
            position=(0, 2.6, -4)),
        kit_hud.gamemanager(kit_player.ROOT, OBJECTIVES, kit_menu.option_managers(kit_player.CAMERA)),
        kit_hud.equip_player(kit_player.player(SPAWN, kit_hud.INPUT_CONTROLLER)),
        obj("EventSystem", [comp("EventSystem")]),
        canvas([kit_menu.options_panel("GAMEMANAGER", back_to=None)]),
    ]
