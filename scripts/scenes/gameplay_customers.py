"""Customers: the shop door with its open and closed signs and the switch button, the spawner
with its stock read-out, the customers' routes through the shop (door, their shelf, the queue
along the counter, the counter, the exit), the volumes along them, and the customer templates.

Path customers ride a spline route; their templates are bodies that walk, and the scene copies of
the templates ("Customers/Kinds/...", inactive) add what names scene objects: the goods they put
on the counter and the counter's places. The agent customer walks the nav mesh between waypoints
with "Pickup", "Idle" and "destroy" volumes.

Layout (the shop's floor is 12 x 10, door at z = -5, counter at x 1.5..4.5, z 0.6..1.4): the
customers come in at the door, walk to their shelf's volume (which hands them one item), come
back along the queue lane in front of the counter (z = -0.6), stop in the counter volume, and
leave through the door to the exit volume outside."""

from common import clear_of, prompt_rect
from gameplay_shelves import PRODUCTS, to_world
from scenelib import (OUTLINE, asset, box, button, comp, look, obj, rect, ref, template_ref,
                      text)
from gameplay_shelves import Template

BODY_HEIGHT = 1.8
BODY_RADIUS = 0.3
WALK_SPEED = 1.4

# Where everyone appears and leaves: outside the door, on a patch of pavement.
# The exit lies to the left of the spawn point: the agent customer's look rays turn right, and a
# ray that meets the exit volume ("destroy") ends the customer.
SPAWN = (1.2, 0.0, -8.6)
EXIT = (-1.9, 0.0, -8.1)
DOOR_IN = (0.0, 0.0, -4.0)
LANE_START = (0.0, 0.0, -0.6)
COUNTER_STOP = (3.0, 0.0, -0.6)
LANE_INNER = ((1.0, 0.0, -0.6), (2.0, 0.0, -0.6))
AFTER_COUNTER = (3.2, 0.0, -1.8)
TOWARDS_DOOR = (1.6, 0.0, -4.2)
DOOR_OUT = (0.6, 0.0, -4.9)
# Back-wall customers go round the left of the counter, clear of the agent's counter spot.
BACK_CORNERS = ((-1.2, 0.0, -0.2), (-1.2, 0.0, 2.0))

# Products a customer may come for: the counter goods exist for these eight.
CUSTOMER_PRODUCTS = [p for p in PRODUCTS if p.key != "Talkie"]


def product(key):
    return next(p for p in PRODUCTS if p.key == key)


def shelf_stop(p):
    """A point in front of the product's shelf, well inside its volume."""
    return to_world(p, (0.0, 0.0, 1.1))


def shelf_approach(p):
    """A point two units out from the shelf, where the customer turns towards it."""
    return to_world(p, (0.0, 0.0, 2.4))


def route_points(p):
    """Door, the shelf, the lane, the counter, the door, the exit. Routes keep clear of the other
    shelves' volumes, which would hand the customer an item of theirs."""
    stop, approach = shelf_stop(p), shelf_approach(p)
    points = [SPAWN, DOOR_IN]
    if p.wall == "back":
        # Round the left end of the counter to the back wall and back again.
        points += [*BACK_CORNERS, approach, stop, approach, *reversed(BACK_CORNERS)]
    elif p.wall == "right":
        # Into the lane from below, not along it against the queue.
        points += [(3.4, 0.0, -2.4), stop, (3.2, 0.0, -2.4), (-0.2, 0.0, -1.7)]
    else:
        points += [(-2.0, 0.0, p.slot - 0.5), approach, stop, approach]
    # The lane is one straight line for every route (the points before and after each of its
    # inner segments are the same on all routes), so a customer's look-ahead always meets the one
    # in front and never walks up beside it into the counter stop.
    points += [LANE_START, *LANE_INNER, COUNTER_STOP, AFTER_COUNTER, TOWARDS_DOOR, DOOR_OUT, EXIT]
    return points


def routes():
    return obj("Routes", children=[
        obj(p.key, [comp("SplinePath")],
            [obj(f"P{i}", position=pt) for i, pt in enumerate(route_points(p))])
        for p in CUSTOMER_PRODUCTS
    ])


def volume(name, position, size, components, tag=None):
    """A trigger volume on "Ignore Raycast", so the player's look rays pass through it."""
    return obj(name, [comp("BoxCollider", isTrigger=True, size=list(size))] + components,
               tag=tag, layer="Ignore Raycast", position=position)


# --- templates -----------------------------------------------------------------------------

def body(p, extra=(), tag="Customer", center_y=BODY_HEIGHT / 2, figure=None):
    """A customer's body: a kinematic capsule (so volumes see it), a figure and a basket in the
    product's colour."""
    if figure is None:
        figure = PRODUCTS.index(p)
    return [
        comp("CapsuleCollider", height=BODY_HEIGHT, radius=BODY_RADIUS, center=[0, center_y, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
    ] + list(extra), [
        # The figure stands on the capsule's foot; its clothes vary from customer to customer.
        look("Customer%d" % (1 + figure % 4), at=(0, center_y - BODY_HEIGHT / 2, 0),
             name="Figure"),
        obj("Basket", [comp("MeshRenderer", mesh="Cube", color=p.color)],
            position=(0.32, center_y - 0.15, 0.1), scale=(0.18, 0.18, 0.28)),
    ]


def path_customer_template(p):
    comps, children = body(p, [
        comp("SplineWalker", pathName="Routes/" + p.key, speed=WALK_SPEED, lookForward=True,
             upright=True, mode="Once"),
        # Queue zones switch the look-ahead on.
        comp("CustomerMovementController", enabled=False, detectionDistance=5,
             rayHeightOffset=1),
    ])
    name = p.key + "Customer"
    return Template(name, obj(name, comps, children, tag="Customer"))


AGENT = "AppleAgentCustomer"
# The agent's origin rides one unit above the mesh so its look rays meet the player's body.
AGENT_OFFSET = 1.0


def agent_customer_template():
    p = product("Apple")
    comps, children = body(p, [
        comp("NavMeshAgent", speed=3, acceleration=8, angularSpeed=360, stoppingDistance=0.1,
             radius=BODY_RADIUS, height=BODY_HEIGHT, baseOffset=AGENT_OFFSET),
        comp("Animator", controller=asset("animation/Customer.controller.json")),
    ], center_y=BODY_HEIGHT / 2 - AGENT_OFFSET, figure=3)
    return Template(AGENT, obj(AGENT, comps, children, tag="Customer"))


TEMPLATES = [path_customer_template(p) for p in CUSTOMER_PRODUCTS] + [agent_customer_template()]


# --- scene copies of the templates ---------------------------------------------------------

GOODS_FLAG = {"Milk": "milk", "Apple": "apple", "Avocado": "avocado", "Beer": "beer",
              "Egg": "Egg", "Pineapple": "pineapple", "Banana": "banana", "Orange": "orange"}


def goods_path(p):
    return "Counter/Goods/" + p.key


def path_customer(p):
    flag = GOODS_FLAG[p.key]
    fields = {flag + "Customer": True, flag + "Prefab": ref(goods_path(p)),
              "position1": ref("Counter/Place1"), "position2": ref("Counter/Place2")}
    return obj(p.key + "Customer", [comp("CustomerItem", **fields)],
               template=p.key + "Customer", active=False)


AGENT_WAYPOINTS = [
    # In front of the apple shelf (its volume hands over an apple; "Pickup" is around it).
    shelf_stop(product("Apple")),
    # At the counter's left end, out of the path customers' lane and counter volume.
    (1.05, 0.0, 1.0),
    # Outside, in the exit volume.
    EXIT,
]


def agent_customer():
    return obj(AGENT, [comp(
        "AICharacterControl",
        waypoints=[ref(f"Customers/AgentRoute/W{i}") for i in range(len(AGENT_WAYPOINTS))],
        waypointSpeed=2.2, raycastDistance=5, appleCustomer=True,
        applePrefab=ref(goods_path(product("Apple"))),
        position1=ref("Counter/Place1"), position2=ref("Counter/Place2"),
        AtmCard=ref("Counter/ATMCard"))], template=AGENT, active=False)


def customers():
    kinds = [path_customer(p) for p in CUSTOMER_PRODUCTS] + [agent_customer()]
    lane_mid_x = (LANE_START[0] + COUNTER_STOP[0]) / 2
    return obj("Customers", children=[
        obj("Spawn", position=SPAWN),
        obj("Kinds", children=kinds, active=True),
        volume("Exit", (EXIT[0], 1.0, EXIT[2]), (2.2, 2.0, 1.4),
               [comp("DestroyCustomer", customerTag="Customer")], tag="destroy"),
        # Customers stop a moment just inside the door, then walk on.
        volume("DoorWait", (DOOR_IN[0], 1.0, DOOR_IN[2]), (0.8, 2.0, 0.4),
               [comp("TriggerWait", pauseDuration=3, resumeDelay=2)]),
        # The queue lane in front of the counter: customers here stop behind the one in front.
        volume("QueueZone", (lane_mid_x, 1.0, LANE_START[2]), (COUNTER_STOP[0] + 1.2, 2.0, 1.0),
               [comp("CustomerEnabler")]),
        volume("CounterStop", (COUNTER_STOP[0] + 0.2, 1.0, COUNTER_STOP[2]), (0.8, 2.0, 0.5),
               [comp("TriggerPause")]),
        obj("AgentRoute", children=[obj(f"W{i}", position=w)
                                    for i, w in enumerate(AGENT_WAYPOINTS)]),
        volume("AgentPickup", (AGENT_WAYPOINTS[0][0], 1.0, AGENT_WAYPOINTS[0][2]),
               (2.4, 2.0, 2.4), [], tag="Pickup"),
        volume("AgentCounter", (AGENT_WAYPOINTS[1][0], 1.0, AGENT_WAYPOINTS[1][2]),
               (1.2, 2.0, 1.2), [comp("TriggerEnterHandler")], tag="Idle"),
    ])


def spawner():
    managers = {"milk": "Milk", "apple": "Apple", "avocado": "Avocado", "beer": "Beer",
                "banana": "Banana", "orange": "Orange", "pineapple": "Pineapple", "egg": "Egg"}
    fields = {"cubeSwitcher": ref("Shop/Switch", "CubeSwitcher")}
    for field, key in managers.items():
        p = product(key)
        fields[field + "Manager"] = ref(p.shelf_path, p.shelf)
    fields["infoText"] = ref("Canvas/StockInfo", "Text")
    for field, key in managers.items():
        kinds = [ref("Customers/Kinds/" + key + "Customer")]
        if key == "Apple":
            kinds.append(ref("Customers/Kinds/" + AGENT))
        fields[field + "CustomerPrefabs"] = kinds
    fields["spawnTransform"] = ref("Customers/Spawn")
    fields["maxCustomers"] = 5
    return obj("Spawner", [comp("InfoManager", **fields)])


# --- door and signs ------------------------------------------------------------------------

DOOR_WIDTH = 2.0


def shop():
    sign_at = (2.2, 2.0, -4.85)
    return obj("Shop", children=[
        # The hinge stands at the door's left post; the leaf swings into the shop.
        obj("Door", children=[
            # Not static: the nav mesh is built with the door shut and must keep the doorway.
            box("Leaf", (DOOR_WIDTH / 2, 1.1, 0), (DOOR_WIDTH, 2.2, 0.08), "#5D4037FF",
                static=False),
            box("Handle", (DOOR_WIDTH - 0.2, 1.0, -0.07), (0.12, 0.05, 0.05), "#FFD54FFF",
                collider=False, static=False),
        ], position=(-DOOR_WIDTH / 2, 0, -5.0)),
        obj("OpenSign", [comp("MeshRenderer", mesh="Cube", color="#2E7D32FF"),
                         comp("BoxCollider", size=[1, 1, 1])],
            [obj("Label", [comp("TextMesh", text="OPEN", characterSize=0.07, fontSize=40,
                                anchor="MiddleCenter", color="#FFFFFFFF")],
                 position=(0, 0, 0.6), rotation=(0, 180, 0), scale=(1 / 1.2, 1 / 0.5, 1 / 0.08))],
            tag="Open", position=sign_at, scale=(1.2, 0.5, 0.08), active=False),
        obj("CloseSign", [comp("MeshRenderer", mesh="Cube", color="#C62828FF"),
                          comp("BoxCollider", size=[1, 1, 1])],
            [obj("Label", [comp("TextMesh", text="CLOSED", characterSize=0.055, fontSize=40,
                                anchor="MiddleCenter", color="#FFFFFFFF")],
                 position=(0, 0, 0.6), rotation=(0, 180, 0), scale=(1 / 1.2, 1 / 0.5, 1 / 0.08))],
            tag="Close", position=sign_at, scale=(1.2, 0.5, 0.08)),
        obj("Switch", [comp("CubeSwitcher", raycastDistance=10, openCube=ref("Shop/OpenSign"),
                            closeCube=ref("Shop/CloseSign"),
                            switchButton=ref("Canvas/ShopSwitch", "Button"),
                            shopDoor=ref("Shop/Door"))]),
        # The stock board by the door: looking at it offers a refresh of the read-out.
        box("StockBoard", (-5.85, 1.6, -3.8), (0.06, 0.8, 1.2), "#263238FF",
            extra=[comp("CanvasRaycastHandler", yourButton=ref("Canvas/RefreshStock", "Button"),
                        distance=100)]),
        # Pavement outside the door, walkable, so the agent customer can leave the shop.
        box("Pavement", (0.0, -0.1, -7.5), (6.0, 0.2, 5.0), "#9E9E9EFF", walkable=True),
    ])


def stock_info():
    """The read-out: a debug overlay at the top left, shown with F3; it lets the pointer through
    to the boards under it."""
    info = text("StockInfo", "", rect((24, -150), (900, 70), anchor=(0, 1), pivot=(0, 1)),
                size=20, align="UpperLeft", active=False, outline=OUTLINE)
    info["components"][1]["raycastTarget"] = False
    return info


def ui():
    return [
        # Wide enough for "Open / close shop  [Click]" on one line.
        clear_of(button("ShopSwitch", "Open / close shop", prompt_rect((380, 64)),
                        color="#00695CFF", active=False), ["Shop/OpenSign", "Shop/CloseSign"]),
        clear_of(button("RefreshStock", "Stock", prompt_rect((200, 64)),
                        [{"target": "Spawner#InfoManager", "method": "UpdateInfoText"}],
                        color="#37474FFF", active=False), ["Shop/StockBoard"]),
    ]


def add(scene):
    scene.add(shop())
    scene.add(routes())
    scene.add(customers())
    scene.add(spawner())
    # The read-out is drawn first, under every panel and board.
    scene.ui.insert(0, stock_info())
    for element in ui():
        scene.add_ui(element)
