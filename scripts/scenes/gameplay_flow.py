"""The store's flow: coin display, pause panel, the guard and its hire button, the music box
with its purchase, its player and buttons, and the till sound."""

from common import prompt_rect, video_overlay_controller, video_overlay_ui
from scenelib import (OUTLINE, asset, box, button, call, comp, image, obj, panel, rect, ref, text)

GAMEPLAY = ref("GameplayManager", "GameplayManager")
GUARD_PRICE = 5500
MUSIC_BOX_PRICE = 4500
# Three tracks in play order. Only two music clips exist yet, so the third repeats the first.
TRACKS = ["audio/music_1.wav", "audio/music_2.wav", "audio/music_1.wav"]


def bottom(x, y, size=(220, 60), anchor=(0.5, 0)):
    return rect((x, y), size, anchor=anchor, pivot=(0.5, 0))


def message(name, y):
    """A text shown for 2 s after a purchase."""
    return text(name, "", rect((0, y), (700, 50), anchor=(0.5, 1), pivot=(0.5, 1)), size=30,
                color="#F2B33DFF", active=False, outline=OUTLINE)


def not_enough(name, what, closable=False):
    """Under the top bar, clear of the crosshair. The music box's panel stays until a purchase,
    so it has a close button of its own."""
    children = [text("Message", f"Not enough coins for {what}", rect((-20, 0), (480, 80)),
                     size=28)]
    if closable:
        children.append(button("Close", "X", rect((-12, 0), (56, 56), anchor=(1, 0.5),
                                                  pivot=(1, 0.5)),
                               [call(ref("Canvas/" + name), "SetActive", False)],
                               color="#455A64FF"))
    return panel(name, children, rect((0, -110), (600, 100), anchor=(0.5, 1), pivot=(0.5, 1)),
                 color="#7F1D1DE8", active=False)


def pause_panel():
    def entry(name, label, y, method):
        return button(name, label, rect((0, y), (320, 64)), [call(GAMEPLAY, method)])
    return panel("PausePanel", [
        text("Title", "Paused", rect((0, 200), (600, 80)), size=56),
        entry("Resume", "Resume", 90, "ResumeGame"),
        entry("Restart", "Restart", 10, "RestartGame"),
        entry("Home", "Home", -70, "GoToHome"),
        entry("WatchVideo", "Watch video +10", -150, "WatchVideo"),
    ], color="#101418E0", active=False)


def ui():
    return [
        image("Coins", "#00000080", rect((-24, -24), (260, 64), anchor=(1, 1), pivot=(1, 1)), [
            image("Icon", "#F2B33DFF", rect((32, 0), (40, 40), anchor=(0, 0.5))),
            text("Amount", "0.00", rect((24, 0), (-80, 0), anchor=(0, 0), anchor_max=(1, 1)),
                 size=32, align="MiddleRight"),
        ]),
        # The top bar: pause, orders (from the orders module), the two buys, the coins; the
        # bottom corners stay free for the touch stick and the hand buttons.
        button("PauseButton", "II", rect((24, -24), (110, 64), anchor=(0, 1), pivot=(0, 1)),
               [call(GAMEPLAY, "PauseGame")], color="#455A64FF", label_size=22),
        button("HireGuard", "Hire guard", rect((348, -24), (230, 64), anchor=(0, 1), pivot=(0, 1)),
               color="#1565C0FF", label_size=22, children=[
                   text("Price", "", rect((0, -4), (230, 30), anchor=(0.5, 0), pivot=(0.5, 1)),
                        size=20, outline=OUTLINE)]),
        button("BuyMusicBox", "Buy music box",
               rect((-300, -24), (250, 64), anchor=(1, 1), pivot=(1, 1)), color="#6A1B9AFF",
               label_size=22, children=[
                   text("Price", "", rect((0, -4), (250, 30), anchor=(0.5, 0), pivot=(0.5, 1)),
                        size=20, outline=OUTLINE)]),
        button("MusicButton", "Play music", prompt_rect((260, 64)), color="#6A1B9AFF",
               label_size=22),
        button("PrevMusic", "<", bottom(-180, 24, (110, 60)), color="#6A1B9AFF", active=False,
               label_size=22),
        button("MusicOff", "Music off", bottom(0, 24), color="#6A1B9AFF", active=False,
               label_size=22),
        button("NextMusic", ">", bottom(180, 24, (110, 60)), color="#6A1B9AFF", active=False,
               label_size=22),
        message("GuardMessage", -100),
        message("MusicBoxMessage", -160),
        not_enough("GuardNoCoins", "the guard"),
        not_enough("MusicBoxNoCoins", "the music box", closable=True),
        pause_panel(),
        video_overlay_ui(),
    ]


def add(scene):
    for element in ui():
        scene.add_ui(element)
    scene.add(video_overlay_controller())
    scene.add(obj("GameplayManager", [comp("GameplayManager", PausePanel=ref("Canvas/PausePanel"))]))
    scene.add(obj("Guard", [
        comp("MeshRenderer", mesh="Capsule", color="#263238FF"),
        comp("CapsuleCollider", height=1.8, radius=0.35),
    ], position=(-1.8, 0.9, -4), active=False))
    scene.add(obj("GuardHire", [
        comp("GuardHire", coinsText=ref("Canvas/Coins/Amount", "Text"),
             priceText=ref("Canvas/HireGuard/Price", "Text"),
             successMessageText=ref("Canvas/GuardMessage", "Text"),
             notEnoughCoinsPanel=ref("Canvas/GuardNoCoins"), hireButton=ref("Canvas/HireGuard", "Button"),
             guard=ref("Guard"), guardHirePrice=GUARD_PRICE),
    ]))
    # The music box stands at eye height on a table by the back wall.
    scene.add(box("MusicTable", (-4.5, 0.5, 4.2), (1.2, 1, 0.8), "#6D4C3DFF"))
    scene.add(box("MusicBox", (-4.5, 1.35, 4.2), (0.7, 0.7, 0.5), "#8E24AAFF", static=False,
                  layer="Interact", active=False))
    scene.add(obj("MusicBoxPurchase", [
        comp("MusicBoxPurchase", coinsText=ref("Canvas/Coins/Amount", "Text"),
             priceText=ref("Canvas/BuyMusicBox/Price", "Text"), musicBox=ref("MusicBox"),
             notEnoughCoinsPanel=ref("Canvas/MusicBoxNoCoins"),
             buyButton=ref("Canvas/BuyMusicBox", "Button"),
             successMessageText=ref("Canvas/MusicBoxMessage", "Text"), musicBoxPrice=MUSIC_BOX_PRICE),
    ]))
    scene.add(obj("Music", [
        comp("MusicController",
             musicTracks=[ref(f"Music/Track{i + 1}", "AudioSource") for i in range(len(TRACKS))],
             gameplayAudioSource=ref("BackgroundSound", "AudioSource"),
             musicButton=ref("Canvas/MusicButton", "Button"),
             nextMusicButton=ref("Canvas/NextMusic", "Button"),
             prevMusicButton=ref("Canvas/PrevMusic", "Button"),
             musicOffButton=ref("Canvas/MusicOff", "Button"),
             playerCamera=ref("Player/Camera"), raycastDistance=5, musicBoxLayer="Interact"),
    ], [
        obj(f"Track{i + 1}", [comp("AudioSource", clip=asset(clip), playOnAwake=False, volume=0.8)])
        for i, clip in enumerate(TRACKS)
    ]))
    # A fly that circles the player's head: the shop's one moving sound.
    scene.add(obj("Fly", [
        comp("AudioSource", clip=asset("audio/ambience_hum.wav"), loop=True, playOnAwake=True,
             volume=0.15, pitch=2.5, spatialBlend=1),
        comp("Audio3DMover", audioSource=ref("Fly", "AudioSource"), listener=ref("Player"),
             radius=1.5, speed=1.2),
    ]))
    scene.add(obj("Sounds", [
        comp("AudioManager", audioSource=ref("Sounds/Till", "AudioSource"),
             soundClip=asset("audio/till.wav")),
    ], [obj("Till", [comp("AudioSource", playOnAwake=False)])]))
