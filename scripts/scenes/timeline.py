"""The "Timeline" scene: a short intro cut-scene, a camera move over the shop with captions,
then the menu; the Skip button leaves at once."""

import gameplay_shell
from scenelib import button, canvas, comp, image, obj, rect, ref, text

NAME = "Timeline"
CAMERA = "Main Camera"


def key(time, position, rotation):
    return {"time": time, "position": list(position), "rotation": list(rotation)}


def caption(start, end, words):
    return {"start": start, "end": end, "text": words}


def objects():
    return [
        gameplay_shell.shop(colliders=False),
        obj(CAMERA, [comp("Camera", fieldOfView=60), comp("AudioListener")], tag="MainCamera",
            position=(0, 2.6, -9)),
        obj("EventSystem", [comp("EventSystem")]),
        canvas([
            image("CaptionBand", "#00000099",
                  rect((0, 40), (1000, 70), anchor=(0.5, 0), pivot=(0.5, 0)), [
                      text("Caption", "", rect((0, 0), (980, 60)), size=30),
                  ]),
            button("Skip", "Skip", rect((-24, -24), (160, 56), anchor=(1, 1), pivot=(1, 1)),
                   color="#455A64FF"),
        ]),
        obj("Intro", [comp("Timeline", playOnAwake=True, duration=9,
            transformTracks=[{
                "target": ref(CAMERA), "interpolation": "Smooth",
                "keys": [
                    key(0, (0, 2.6, -9), (10, 0, 0)),
                    key(3, (0, 2.2, -4.5), (15, 0, 0)),
                    key(6, (3.5, 2.0, -1.5), (20, -40, 0)),
                    key(9, (-2, 2.4, 1), (25, -120, 0)),
                ]}],
            captionTracks=[{
                "target": ref("Canvas/CaptionBand/Caption"),
                "captions": [
                    caption(0.5, 3.0, "Grandpa's corner store is yours now."),
                    caption(3.5, 6.0, "Stock the shelves, serve the customers."),
                    caption(6.5, 9.0, "Keep the till ringing... and the lights on."),
                ]}])]),
        obj("TimelineSceneLoader", [
            comp("TimelineSceneLoader", timeline=ref("Intro", "Timeline"), sceneName="Main",
                 skipButton=ref("Canvas/Skip", "Button")),
        ]),
    ]
