"""The loading scene (build index 0): a bar that fills to 80% in about 2 s, then the intro on
the very first run and the menu afterwards."""

from scenelib import canvas, comp, image, obj, rect, ref, text

NAME = "Loading"
# LoadingManager stops at 0.8: at 0.4 a second the bar takes 2 s.
FILL_SPEED = 0.4


def objects():
    return [
        obj("Main Camera", [comp("Camera", clearFlags="SolidColor",
                                 backgroundColor="#101418FF")],
            tag="MainCamera", position=(0, 1, -10)),
        obj("EventSystem", [comp("EventSystem")]),
        canvas([
            image("Background", "#1B2A34FF"),
            text("Title", "Corner Store", rect((0, 120), (800, 100)), size=64),
            image("LoadingBar", "#0B1116FF", rect((0, -120), (640, 36)), [
                image("Fill", "#F2B33DFF", fill=0),
            ]),
            text("Percentage", "0%", rect((0, -180), (200, 40)), size=30),
        ]),
        obj("LoadingManager", [
            comp("LoadingManager", loadingPanelImage=ref("Canvas/LoadingBar/Fill", "Image"),
                 percentageText=ref("Canvas/Percentage", "Text"), fillSpeed=FILL_SPEED),
        ]),
    ]
