"""The "GamePlay" scene, assembled from modules. Each module adds its objects and its UI (the
children of the one "Canvas"); later work adds a module to MODULES rather than editing one big
file."""

import gameplay_controls
import gameplay_counter
import gameplay_customers
import gameplay_flow
import gameplay_guide
import gameplay_hands
import gameplay_orders
import gameplay_shelves
import gameplay_shell
from scenelib import canvas, comp

NAME = "GamePlay"
# The controls module comes last: it gives the other modules' buttons their keys.
MODULES = [gameplay_shell, gameplay_flow, gameplay_shelves, gameplay_orders, gameplay_hands,
           gameplay_customers, gameplay_counter, gameplay_guide, gameplay_controls]


class Scene:
    def __init__(self):
        self.objects = []
        self.ui = []

    def add(self, o):
        self.objects.append(o)

    def add_ui(self, element):
        self.ui.append(element)


# Panels that cover the game go over every other element, whatever module added it: a look
# prompt (the shop switch, the counter button) must never catch a tap meant for an open board.
# Listed bottom to top.
MODAL = ["OrdersBoard", "PausePanel", "VideoOverlay"]
# While the counter is served only its own UI shows: the rest of the HUD steps aside (drawn and
# hit no more, still active for the components that switch it). Pause stays at hand.
COUNTER_VIEW = "Canvas/CounterPanel"
STAYS_IN_COUNTER_VIEW = {"CounterPanel", "PauseButton", "Coins"}


def objects():
    scene = Scene()
    for module in MODULES:
        module.add(scene)
    hud = [e for e in scene.ui if e["name"] not in MODAL]
    for e in hud:
        if e["name"] not in STAYS_IN_COUNTER_VIEW:
            e["components"].append(comp("HideWhileActive", whileActive=[COUNTER_VIEW]))
    modal = sorted((e for e in scene.ui if e["name"] in MODAL), key=lambda e: MODAL.index(e["name"]))
    return scene.objects + [canvas(hud + modal, fit=True)]
