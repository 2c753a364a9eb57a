"""The "GamePlay" scene, assembled from modules. Each module adds its objects and its UI (the
children of the one "Canvas"); later work adds a module to MODULES rather than editing one big
file."""

import gameplay_counter
import gameplay_customers
import gameplay_flow
import gameplay_hands
import gameplay_orders
import gameplay_shelves
import gameplay_shell
from scenelib import canvas

NAME = "GamePlay"
MODULES = [gameplay_shell, gameplay_flow, gameplay_shelves, gameplay_orders, gameplay_hands,
           gameplay_customers, gameplay_counter]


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


def objects():
    scene = Scene()
    for module in MODULES:
        module.add(scene)
    hud = [e for e in scene.ui if e["name"] not in MODAL]
    modal = sorted((e for e in scene.ui if e["name"] in MODAL), key=lambda e: MODAL.index(e["name"]))
    return scene.objects + [canvas(hud + modal)]
