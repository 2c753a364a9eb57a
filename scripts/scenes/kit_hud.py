"""The horror kit's manager object "GAMEMANAGER" with its HUD, and what the HUD needs on the
player, shared by the kit's play scenes. Like the player (kit_player.py), they are written into
every scene rather than kept as template files, because they point at each other (the game
manager at the player, the player's registry and health at the game manager) and a template file
can only point inside itself. The small pieces the HUD clones at run time (an objective row, a
pushed notice, a notification line, a hint tip, a floating icon) are template files.

    GAMEMANAGER                  ConfigHandler, InputController, Drevik_GameManager,
                                 ObjectiveManager, FloatingIconManager
      HUD                        the canvas
        Main                     crosshair, health, objectives, notices, prompts, icons
        Pause                    Resume, Main Menu
        Dead                     Retry, Main Menu
"""

import kit_player
from scenelib import (asset, button, call, canvas, comp, image, obj, panel, rect, ref, stretch,
                      template_ref, text)

GM = "GAMEMANAGER"
HUD = f"{GM}/HUD"
MAIN = f"{HUD}/Main"
GAME_MANAGER = f"{GM}#Drevik_GameManager"
INPUT_CONTROLLER = f"{GM}#InputController"

SPRITES = "sprites/kit/"
HINT_FADE = "#000000B0"


def sprite(name):
    return asset(SPRITES + name)


def heart_beat():
    """The heart's beat: a quick double swell of its scale, one a second at speed 1."""
    return {"name": "Beat", "length": 1.0, "wrapMode": "Loop", "curves": [
        {"property": "localScale", "interpolation": "Smooth", "keys": [
            {"time": 0.0, "value": [1, 1, 1]}, {"time": 0.08, "value": [1.18, 1.18, 1]},
            {"time": 0.16, "value": [1, 1, 1]}, {"time": 0.26, "value": [1.12, 1.12, 1]},
            {"time": 0.36, "value": [1, 1, 1]}, {"time": 1.0, "value": [1, 1, 1]}]}],
        "events": [{"time": 0.0, "functionName": "PlayDelayed", "parameter": "0"}]}


def main_panel():
    health = obj("Health", [rect((24, 24), (220, 64), anchor=(0, 0), pivot=(0, 0))], [
        obj("Heart", [rect((32, 32), (48, 48), anchor=(0, 0)),
                      comp("Image", sprite=sprite("heart.png"), raycastTarget=False),
                      comp("AudioSource", clip=asset("audio/heartbeat.wav"), volume=0.3,
                           playOnAwake=False, spatialBlend=0),
                      comp("Animation", clip="Beat", animations=[heart_beat()], wrapMode="Loop"),
                      comp("HeartBeat", m_animation=f"{MAIN}/Health/Heart",
                           healthText=ref(f"{MAIN}/Health/HealthText", "Text"),
                           heartAnimation="Beat", beatSpeed=1,
                           heartBeatSpeeds=[{"health": 50, "speed": 1.5},
                                            {"health": 25, "speed": 2},
                                            {"health": 10, "speed": 3}])]),
        text("HealthText", "100", rect((70, 0), (140, 64), anchor=(0, 0), pivot=(0, 0)), size=40,
             align="MiddleLeft"),
    ])
    objectives = obj("Objectives", [
        rect((24, -24), (460, 240), anchor=(0, 1), pivot=(0, 1)),
        comp("VerticalLayoutGroup", spacing=4, childForceExpandHeight=False,
             childForceExpandWidth=False),
    ], active=False)
    pushes = obj("PushObjectives", [rect((0, -90), (600, 200), anchor=(0.5, 1), pivot=(0.5, 1))])
    notifications = obj("Notifications", [rect((-24, 120), (420, 300), anchor=(1, 0), pivot=(1, 0))], [
        obj("Lines", [stretch(), comp("VerticalLayoutGroup", spacing=6, childForceExpandHeight=False,
                                      childForceExpandWidth=False, childAlignment="LowerRight")]),
    ])
    hint = obj("HintNotification", [rect((0, 150), (640, 90), anchor=(0.5, 0)),
                                     comp("Image", color=HINT_FADE)], [
        text("HintText", "", stretch(10), size=24),
        obj("HintMessages", [rect((0, -70), (640, 40))], [
            obj("Tips", [stretch(), comp("HorizontalLayoutGroup", spacing=16,
                                         childForceExpandWidth=False,
                                         childAlignment="MiddleCenter")]),
        ]),
    ], active=False)
    examine = obj("ExamineNotification", [rect((0, 260), (640, 60), anchor=(0.5, 0)),
                                           comp("Image", color=HINT_FADE)], [
        text("ExamineText", "", stretch(8), size=24)], active=False)

    def prompt(name, x):
        return obj(name, [rect((x, 0), (160, 40), anchor=(0, 0.5), pivot=(0, 0.5))], [
            image("Key", "#FFFFFFFF", rect((20, 0), (36, 36), anchor=(0, 0.5))),
            text("Name", "", rect((100, 0), (120, 40), anchor=(0, 0.5)), size=20, align="MiddleLeft"),
        ], active=False)

    interact = obj("InteractUI", [rect((0, 60), (720, 44), anchor=(0.5, 0))], [
        prompt("Key1", 0), prompt("Key2", 180),
        text("Info", "", rect((200, 0), (300, 44), anchor=(0.5, 0.5)), size=22, active=False),
    ], active=False)
    examine_row = obj("DownExamineUI", [rect((0, 20), (720, 44), anchor=(0.5, 0))],
                      [prompt(f"Examine{i}", (i - 1) * 180) for i in range(1, 5)], active=False)
    grab_row = obj("DownGrabUI", [rect((0, 20), (540, 44), anchor=(0.5, 0))],
                   [prompt(f"Grab{i}", (i - 1) * 180) for i in range(1, 4)], active=False)
    save = obj("SaveNotification", [rect((-24, -24), (220, 44), anchor=(1, 1), pivot=(1, 1)),
                                    comp("CanvasGroup", alpha=0)], [
        text("Saved", "Game saved", stretch(), size=22)], active=False)
    return obj("Main", [stretch()], [
        obj("FloatingIcons", [stretch()]),
        obj("Crosshair", [rect((0, 0), (32, 32)),
                          comp("Image", sprite=sprite("crosshair.png"), raycastTarget=False)]),
        health, objectives, pushes, notifications, hint, examine, interact, examine_row, grab_row,
        save,
    ])


def pause_panel():
    return panel("Pause", [
        text("Title", "PAUSED", rect((0, 120), (600, 90)), size=64),
        button("Resume", "Resume", rect((0, 0), (320, 64)), [call(GAME_MANAGER, "Unpause")]),
        button("MainMenu", "Main Menu", rect((0, -90), (320, 64)),
               [call(GAME_MANAGER, "LoadScene", "KitMenu")], color="#37474FFF"),
    ], color="#00000070", active=False)


def dead_panel():
    return panel("Dead", [
        text("Title", "YOU DIED", rect((0, 120), (700, 100)), size=72, color="#C62828FF"),
        button("Retry", "Retry", rect((0, 0), (320, 64)), [call(GAME_MANAGER, "Retry")]),
        button("MainMenu", "Main Menu", rect((0, -90), (320, 64)),
               [call(GAME_MANAGER, "LoadScene", "KitMenu")], color="#37474FFF"),
    ], color="#200000C0", active=False)


def gamemanager(player, objectives, managers, icons=()):
    """The kit manager object; `player` is the player's path, `objectives` the scene's objective
    list (a data asset path), `managers` the level's other managers on it (configuration, input),
    `icons` the objects that may show a floating icon."""
    return obj(GM, [
        *managers,
        comp("Drevik_GameManager", Player=player, m_sceneLoader="KitLoading",
             colorGrading=ref(kit_player.CAMERA, "ColorGrading"),
             PauseGamePanel=f"{HUD}/Pause", MainGamePanel=MAIN, PlayerDeadPanel=f"{HUD}/Dead",
             reallyPause=True, useGreyscale=True, greyscaleFadeSpeed=3,
             NotificationsPanel=f"{MAIN}/Notifications",
             NotificationPanel=f"{MAIN}/Notifications/Lines",
             NotificationPrefab=template_ref("KitNotificationLine"),
             WarningSprite=sprite("icon_use.png"),
             SaveNotification=f"{MAIN}/SaveNotification", saveFadeSpeed=3,
             ExamineNotification=f"{MAIN}/ExamineNotification",
             ExamineTxt=ref(f"{MAIN}/ExamineNotification/ExamineText", "Text"),
             HintNotification=f"{MAIN}/HintNotification",
             HintMessages=f"{MAIN}/HintNotification/HintMessages",
             HintTipsPanel=f"{MAIN}/HintNotification/HintMessages/Tips",
             HintTipPrefab=template_ref("KitHintTip"),
             HintText=ref(f"{MAIN}/HintNotification/HintText", "Text"),
             Crosshair=f"{MAIN}/Crosshair",
             HealthText=ref(f"{MAIN}/Health/HealthText", "Text"),
             InteractUI=f"{MAIN}/InteractUI", InteractInfoUI=f"{MAIN}/InteractUI/Info",
             KeyboardButton1=f"{MAIN}/InteractUI/Key1", KeyboardButton2=f"{MAIN}/InteractUI/Key2",
             DownExamineUI=f"{MAIN}/DownExamineUI",
             ExamineButton1=f"{MAIN}/DownExamineUI/Examine1",
             ExamineButton2=f"{MAIN}/DownExamineUI/Examine2",
             ExamineButton3=f"{MAIN}/DownExamineUI/Examine3",
             ExamineButton4=f"{MAIN}/DownExamineUI/Examine4",
             DownGrabUI=f"{MAIN}/DownGrabUI", GrabButton1=f"{MAIN}/DownGrabUI/Grab1",
             GrabButton2=f"{MAIN}/DownGrabUI/Grab2", GrabButton3=f"{MAIN}/DownGrabUI/Grab3"),
        comp("ObjectiveManager", SceneObjectives=asset(objectives),
             ObjectivesUI=f"{MAIN}/Objectives", PushObjectivesUI=f"{MAIN}/PushObjectives",
             ObjectivePrefab=template_ref("KitObjectiveRow"),
             PushObjectivePrefab=template_ref("KitPushNotice"), CompleteTime=3,
             isUppercased=True, multipleObjectivesText="New objectives"),
        comp("FloatingIconManager", FloatingIcons=list(icons), Layer=["Default"],
             FloatingIconPrefab=template_ref("KitFloatingIcon"),
             FloatingIconUI=f"{MAIN}/FloatingIcons"),
    ], [
        obj("HUD", [comp("RectTransform"),
                    comp("Canvas", sortingOrder=10, uiScaleMode="ScaleWithScreenSize",
                         referenceResolution=[1280, 720], matchWidthOrHeight=0.5)],
            [main_panel(), pause_panel(), dead_panel()]),
    ])


def _find(node, name):
    for child in node.get("children", []):
        if child["name"] == name:
            return child
    raise KeyError(name)


def equip_player(player, root="Player"):
    """Adds what the HUD and health need to the player tree of kit_player.player(): the health
    manager and its damage sounds on the root, the blood on the lens, the blur and colour grading
    on the camera, a depth-only arms camera with its own blur, the registry's interface sound
    source and its blurs, and the weapon holder's sway."""
    holder_path = f"{root}/CameraShake/CameraHolder"
    camera_path = f"{holder_path}/CameraBob/FallEffect/MainCamera"
    player["components"] += [
        comp("AudioSource", playOnAwake=False, spatialBlend=0),
        comp("HealthManager", scriptManager=ref(holder_path, "ScriptManager"), Health=100,
             maximumHealth=200, lowHealth=15, maxRegenerateHealth=100, lowHealthSettings=True,
             lowWalkSpeed=2, lowRunSpeed=3, regeneration=False, painStopTime=0.3,
             maxPainAmount=0.9,
             DamageSounds=[asset("audio/hit_1.wav"), asset("audio/hit_2.wav")], Volume=1),
    ]
    holder = _find(_find(player, "CameraShake"), "CameraHolder")
    registry = holder["components"][0]
    registry.update(m_GameManager=GAME_MANAGER, MainCameraBlur=ref(camera_path, "Blur"),
                    ArmsCameraBlur=ref(camera_path + "/ArmsCamera", "Blur"),
                    SoundEffects=ref(holder_path, "AudioSource"))
    holder["components"].append(comp("AudioSource", playOnAwake=False, spatialBlend=0))
    camera = _find(_find(_find(holder, "CameraBob"), "FallEffect"), "MainCamera")
    camera["components"] += [
        comp("Blur", enabled=False, radius=6, iterations=2),
        comp("ColorGrading", saturation=1),
        comp("CameraBloodEffect", bloodTexture=sprite("blood.png"),
             bloodNormalMap=sprite("blood_normal.png"), distortion=1,
             bloodShader="Hidden/CameraBlood"),
    ]
    camera.setdefault("children", []).append(
        obj("ArmsCamera", [comp("Camera", clearFlags="Depth", depth=1, cullingMask="Nothing",
                                fieldOfView=60, nearClipPlane=0.01),
                           comp("Blur", enabled=False, radius=6, iterations=1)]))
    weapon = _find(_find(camera, "FallEffectWeap"), "WeaponHolder")
    weapon.setdefault("components", []).append(comp("DelayEffect"))
    return player


# --- the pieces the HUD clones ------------------------------------------------------------------

class _Template:
    def __init__(self, name, make):
        self.NAME = name
        self._make = make

    def root(self):
        return self._make()


def _objective_row():
    return obj("KitObjectiveRow", [rect((0, 0), (460, 34), anchor=(0, 1), pivot=(0, 1))], [
        text("Text", "", stretch(), size=24, align="MiddleLeft")])


def _notice(name, size, fade_to):
    return obj(name, [rect((0, 0), (size[0], size[1]), anchor=(0.5, 1), pivot=(0.5, 1)),
                      comp("Notification", Graphic=f"{name}/Graphic",
                           IconSprite=ref(f"{name}/Graphic/Icon", "Image"), FadeTo=fade_to),
                      comp("ObjectiveNotification")], [
        obj("Graphic", [rect((0, -40), (size[0], size[1])), comp("Image", color="#000000A0")], [
            obj("Icon", [rect((24, 0), (32, 32), anchor=(0, 0.5)),
                         comp("Image", enabled=False, raycastTarget=False)]),
            text("Text", "", rect((20, 0), (size[0] - 80, size[1]), anchor=(0.5, 0.5)), size=24),
        ]),
    ])


def _hint_tip():
    return obj("KitHintTip", [rect((0, 0), (200, 36)), comp("HintMessageKey",
               NormalKey="KitHintTip/Key", MouseKey="KitHintTip/Mouse",
               MessageText=ref("KitHintTip/Message", "Text"))], [
        obj("Key", [rect((-70, 0), (40, 32)), comp("Image", color="#FFFFFF40")], [
            text("Name", "", stretch(), size=18)]),
        image("Mouse", "#FFFFFFFF", rect((-70, 0), (32, 32)), active=False),
        text("Message", "", rect((30, 0), (140, 32)), size=20, align="MiddleLeft"),
    ])


def _floating_icon():
    return obj("KitFloatingIcon", [rect((0, 0), (48, 48)),
                                   comp("Image", sprite=sprite("icon_use.png"), raycastTarget=False,
                                        color="#FFFFFF00"),
                                   comp("FloatingIcon")])


TEMPLATES = [
    _Template("KitObjectiveRow", _objective_row),
    _Template("KitPushNotice", lambda: _notice("KitPushNotice", (520, 56), [0, 0, 0])),
    _Template("KitNotificationLine", lambda: _notice("KitNotificationLine", (400, 48), [0, 0, 0])),
    _Template("KitHintTip", _hint_tip),
    _Template("KitFloatingIcon", _floating_icon),
]
