"""Pieces that several store scenes share."""

from scenelib import button, call, comp, obj, panel, rect, ref, text


def video_overlay_ui():
    """The cover shown while a rewarded video plays (a child of the scene's "Canvas")."""
    return panel("VideoOverlay", [
        text("Countdown", "Video playing...", rect((0, 0), (800, 80)), size=44),
        button("Close", "X", rect((-24, -24), (64, 64), anchor=(1, 1), pivot=(1, 1)),
               [call(ref("RewardedVideo", "RewardedVideoOverlay"), "Skip")], color="#455A64FF"),
    ], color="#000000F0", active=False)


def video_overlay_controller():
    return obj("RewardedVideo", [
        comp("RewardedVideoOverlay", overlay=ref("Canvas/VideoOverlay"),
             countdownText=ref("Canvas/VideoOverlay/Countdown", "Text")),
    ])


# The store's panels, bottom to top where they overlap. Each one open frees the pointer; a key
# of the view (Escape to pause, F to place, a click on what the crosshair shows) waits while one
# is open, and Escape closes the topmost.
TOP_PANELS = ["Canvas/OrdersBoard", "Canvas/PausePanel", "Canvas/VideoOverlay"]
HUD_PANELS = ["Canvas/CounterPanel", "Canvas/MusicBoxNoCoins"]


# What the crosshair offers (the shop switch, the counter, the orders board, the stock, the
# music) shows in one row below the crosshair, clear of it and of the thing looked at; a shelf's
# place button (offered by where the pack lies, not by the look) in the row below that.
PROMPT_Y = 215
PLACE_Y = 135


def prompt_rect(size=(300, 64), y=PROMPT_Y):
    return rect((0, y), size, anchor=(0.5, 0), pivot=(0.5, 0))


def clear_of(element, things):
    """Keeps a prompt clear of the things it is offered for (paths of scene objects): where one
    reaches down over the prompt's row on the screen, as a sign does at close range, the prompt
    moves down below it (PromptPlacement)."""
    element["components"].append(
        comp("PromptPlacement", clearOf=[ref(path) for path in things], gap=12, lowest=8))
    return element


def above(path):
    """The panels drawn over the given one (for the blockers of its Escape)."""
    return TOP_PANELS[TOP_PANELS.index(path) + 1:] if path in TOP_PANELS else list(TOP_PANELS)
