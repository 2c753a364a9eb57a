"""The kit's loading screen "KitLoading": the scene loader reads "LevelToLoad", shows the level's
name, description and a spinner with rotating tips, loads the level in the background and, once
it is ready, asks for a key; the fade panel goes black before the switch."""

from scenelib import canvas, comp, image, obj, rect, ref, text

NAME = "KitLoading"

TIPS = [
    "Crouch to get through low gaps, and lie down to crawl under even lower ones.",
    "A long fall hurts: climb down ladders instead of jumping.",
    "Press Escape to pause; the game waits for you.",
    "Objectives show at the top left. Some count the pieces you still need.",
    "When your health runs low the screen bleeds and your heart races. Take it slow.",
]

SCENE_INFOS = [
    {"SceneName": "Demo_House", "SceneDescription": "An empty house at night. Somewhere in it "
     "there must be a light.", "Background": None},
    {"SceneName": "Demo_Cellar", "SceneDescription": "Under the house, where the light from the "
     "stairs does not reach.", "Background": None},
]


def fade_clip(name, start, end):
    return {"name": name, "length": 0.6, "wrapMode": "Once", "curves": [
        {"property": "CanvasGroup.alpha", "keys": [{"time": 0, "value": [start]},
                                                   {"time": 0.6, "value": [end]}]}]}


def objects():
    ui = "Canvas"
    return [
        obj("Main Camera", [comp("Camera", clearFlags="SolidColor", backgroundColor="#000000FF")],
            tag="MainCamera", position=(0, 1, -10)),
        obj("EventSystem", [comp("EventSystem")]),
        obj("SceneLoader", [comp("SceneLoader",
                                 sceneInfos=SCENE_INFOS,
                                 fadeController=ref(f"{ui}/Fade", "FadePanelControl"),
                                 tipsManager=ref(f"{ui}/Tips", "TipsManager"),
                                 SpinnerGO=f"{ui}/Spinner",
                                 sceneName=ref(f"{ui}/SceneName", "Text"),
                                 sceneDescription=ref(f"{ui}/SceneDescription", "Text"),
                                 backgroundImg=ref(f"{ui}/Background", "Image"),
                                 manuallySwitchText=f"{ui}/PressAnyKey",
                                 SwitchManually=True, threadPriority="High", timeBeforeLoad=4)]),
        canvas([
            image("Background", "#050607FF"),
            text("Title", "Loading...", rect((0, 200), (800, 80)), size=48),
            text("SceneName", "", rect((0, 120), (900, 60)), size=40, color="#C62828FF"),
            text("SceneDescription", "", rect((0, 60), (900, 60)), size=24, color="#B0B0B0FF"),
            obj("Spinner", [rect((0, -60), (64, 64))], [
                obj("Icon", [rect((0, 0), (64, 64)),
                             comp("Image", sprite="asset:sprites/kit/spinner.png",
                                  raycastTarget=False),
                             comp("Spinner", RotateSpeed=240)]),
            ]),
            text("PressAnyKey", "Press any key to continue", rect((0, -60), (800, 50)), size=30,
                 active=False),
            obj("Tips", [rect((0, -200), (1000, 60)),
                         comp("TipsManager", Tips=TIPS, TipsText=ref(f"{ui}/Tips/TipText", "Text"),
                              TipPrefix="Tip", TipTime=2)], [
                text("TipText", "", rect((0, 0), (1000, 60)), size=24, color="#D0D0D0FF"),
            ]),
            obj("Fade", [rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1)),
                         comp("FadePanelControl", fadePanel=ref(f"{ui}/Fade/Black", "Image"),
                              FadeIn="FadeIn", FadeOut="FadeOut", speed=1)], [
                obj("Black", [rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1)),
                              comp("Image", color="#000000FF", raycastTarget=False),
                              comp("CanvasGroup", alpha=0, blocksRaycasts=False),
                              comp("Animation", clip="FadeIn", playAutomatically=False,
                                   animations=[fade_clip("FadeIn", 0, 1),
                                               fade_clip("FadeOut", 1, 0)])]),
            ]),
        ]),
    ]
