"""The "Main" scene: the menu with the coin balance, Play (with its own loading bar), the
rewarded video, the privacy page, more games and rate us."""

from common import video_overlay_controller, video_overlay_ui
from scenelib import button, call, canvas, comp, image, obj, panel, rect, ref, text

NAME = "Main"
MANAGER = ref("GameManager", "GameManager")


def menu_button(name, label, y, method, color="#2E7D32FF"):
    return button(name, label, rect((0, y), (360, 64)), [call(MANAGER, method)], color=color)


def objects():
    return [
        obj("Main Camera", [comp("Camera", clearFlags="SolidColor",
                                 backgroundColor="#101418FF")],
            tag="MainCamera", position=(0, 1, -10)),
        obj("EventSystem", [comp("EventSystem")]),
        canvas([
            image("Background", "#1B2A34FF"),
            text("Title", "Corner Store", rect((0, 250), (800, 100)), size=72),
            image("Coins", "#00000080", rect((-24, -24), (260, 64), anchor=(1, 1), pivot=(1, 1)), [
                image("Icon", "#F2B33DFF", rect((32, 0), (40, 40), anchor=(0, 0.5))),
                text("Amount", "0.00", rect((24, 0), (-80, 0), anchor=(0, 0), anchor_max=(1, 1)),
                     size=32, align="MiddleRight"),
            ]),
            menu_button("Play", "Play", 90, "Play"),
            menu_button("WatchVideo", "Watch video +10", 10, "WatchVideo", "#1565C0FF"),
            menu_button("Privacy", "Privacy", -70, "Privacy", "#455A64FF"),
            menu_button("MoreGames", "More games", -150, "MoreGames", "#455A64FF"),
            menu_button("RateUs", "Rate us", -230, "RateUs", "#455A64FF"),
            # The horror kit's own menu.
            button("NightShift", "Night shift", rect((0, -310), (360, 64)),
                   [call(ref("GameManager", "SceneLink"), "LoadScene", "KitMenu")], color="#B71C1CFF"),
            panel("LoadingPanel", [
                text("Loading", "Loading...", rect((0, 60), (600, 60)), size=40),
                image("Bar", "#0B1116FF", rect((0, -20), (640, 36)), [
                    image("Fill", "#F2B33DFF", fill=0),
                ]),
                text("Percentage", "0%", rect((0, -80), (200, 40)), size=30),
            ], color="#101418F0", active=False),
            video_overlay_ui(),
        ], fit=True),
        obj("GameManager", [
            comp("GameManager", loadingPanel=ref("Canvas/LoadingPanel"),
                 fillImage=ref("Canvas/LoadingPanel/Bar/Fill", "Image"),
                 percentageText=ref("Canvas/LoadingPanel/Percentage", "Text"),
                 CoinsText=ref("Canvas/Coins/Amount", "Text")),
            comp("SceneLink"),
        ]),
        video_overlay_controller(),
    ]
