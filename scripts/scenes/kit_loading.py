"""The kit's loading screen "KitLoading": for now a shell with its title and an empty progress bar;
the scene loader that fills it and switches scenes comes with the kit's scene loading."""

from scenelib import canvas, comp, image, obj, rect, text

NAME = "KitLoading"


def objects():
    return [
        obj("Main Camera", [comp("Camera", clearFlags="SolidColor", backgroundColor="#000000FF")],
            tag="MainCamera", position=(0, 1, -10)),
        obj("EventSystem", [comp("EventSystem")]),
        canvas([
            image("Background", "#050607FF"),
            text("Title", "Loading...", rect((0, 60), (800, 80)), size=48),
            image("Bar", "#1A1D22FF", rect((0, -40), (640, 24)), [
                image("Fill", "#C62828FF", fill=0),
            ]),
        ]),
    ]
