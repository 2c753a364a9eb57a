"""The first-visit guide, built on the level-task layer: four tasks (the orders board, a pack to its
shelf, the sign, the counter), each a group under "Guide" with a marker over its place and a
volume there that steps to the next task when the player walks in. The task line shows under the
top bar. "GuideProgress" puts the whole guide away once it has been finished, remembered under
GUIDE_KEY, so it is not shown again (also after a restart).

TaskHandeler puts the player at "Guide/PlayerSpawn" when it starts: that is where the shell's
player stands anyway, so a visit starts in the same place with or without the guide."""

from scenelib import OUTLINE, call, comp, image, obj, rect, ref, text

GUIDE_KEY = "GuideFinished"
SPAWN = (0, 0.95, -3)
MARKER = "#FFD600FF"
HANDLER = ref("Guide", "TaskHandeler")

# (description, where the player stands, the volume's size, the marker's place). The volumes
# reach only to the player's waist: look rays that take every layer (the shop sign's) pass above
# them from anywhere in the shop.
TASKS = [
    ("Go to the orders board", (-3.5, 0.6, -2.9), (2.0, 1.2, 1.0), (-3.5, 2.55, -4.6)),
    ("Take a pack to its shelf", (-4.3, 0.6, -1.3), (1.4, 1.2, 1.4), (-5.2, 2.45, -1.5)),
    ("Open the shop at the sign", (2.2, 0.6, -3.6), (2.0, 1.2, 1.6), (2.2, 2.6, -4.6)),
    ("Serve at the counter", (3.0, 0.6, 2.2), (3.0, 1.2, 1.2), (3.0, 1.9, 1.0)),
]


def task(i, description, at, size, marker):
    last = i == len(TASKS) - 1
    steps = [call(HANDLER, "StartNewTask", 0.0 if last else 1.0)]
    if last:
        # The list stops after its last task and leaves the line up: take it down, then put the
        # guide away for good.
        steps.append(call(ref("Guide", "LevelManager"), "ScreenUIDisable"))
        steps.append(call(ref("GuideProgress", "FirstVisit"), "Done"))
    return obj(f"Task{i}", children=[
        obj("Marker", [comp("MeshRenderer", mesh="Sphere", color=MARKER)], position=marker,
            scale=(0.22, 0.22, 0.22)),
        obj("Volume", [comp("BoxCollider", isTrigger=True, size=list(size)),
                       comp("TaskTriger", trigerEvent1=steps)],
            layer="Ignore Raycast", position=at),
    ], active=False)


def guide_line():
    return image("Guide", "#101418C8", rect((0, -128), (620, 48), anchor=(0.5, 1), pivot=(0.5, 1)), [
        text("Task", "", rect((0, 0), (600, 44)), size=24, color="#FFD600FF", outline=OUTLINE),
    ], active=False, raycast=False)


def add(scene):
    scene.add_ui(guide_line())
    scene.add(obj("Guide", [
        # Only what the guide uses is set: the one player, the task line and its text.
        comp("LevelManager", screenUi=ref("Canvas/Guide"), taskDisc=ref("Canvas/Guide/Task", "Text"),
             player=[ref("Player")], playerNumber=0),
        comp("TaskHandeler", levelTask=[
            {"TaskDiscription": d, "Tasks": ref(f"Guide/Task{i}")}
            for i, (d, _, _, _) in enumerate(TASKS)],
            playerNumber=0, playerSpawn=ref("Guide/PlayerSpawn"), delay=0),
    ], [obj("PlayerSpawn", position=SPAWN)]
        + [task(i, *t) for i, t in enumerate(TASKS)]))
    scene.add(obj("GuideProgress", [comp("FirstVisit", prefKey=GUIDE_KEY, target=ref("Guide"))]))
