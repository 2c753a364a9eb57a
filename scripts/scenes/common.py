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
