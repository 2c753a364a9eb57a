#!/usr/bin/env python3
"""Mouse look in Demo_House in a real window, driven by real relative mouse motion (XTest through
xdotool) on an X server of the test's own (Xvfb). The captured pointer turns the view: a turn to
the right and the same turn back give the first picture again; pitching far up stops at the limit
(more motion up changes nothing), likewise far down. Escape pauses: the pointer is freed, and
motion then turns nothing; Escape again resumes and the captured pointer turns the view again.

The outcome is read from screenshots of the screen, compared with each other; no figure of the
game's is read, so the test sees what a player sees. The one figure it assumes is the look's
speed on a fresh data folder: 3 degrees a pixel (0.1 of "Mouse X" a pixel, the component's
sensitivity of 15 at the camera's 60 degree view).

    kit_look_window.py GAME        exit 0 passed, 1 failed, 77 skipped (no X server)
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_visit import Fail, Visit, read_png, run_in_window, wait_until  # noqa: E402

# The middle of the view, clear of the HUD's corners and of the crosshair.
VIEW = (320, 140, 960, 580)
# Pixels of relative motion per step: small enough that the server's pointer acceleration
# leaves them as they are.
STEP = 4
DEGREES_PER_PIXEL = 3
PITCH_LIMIT = 60


class Look(Visit):
    """The store's window visit's X input and screen, with the game started in Demo_House."""

    def args(self, data_dir):
        return ["--scene", "Demo_House"]

    def move(self, dx, dy):
        while dx or dy:
            sx = max(-STEP, min(STEP, dx))
            sy = max(-STEP, min(STEP, dy))
            self.xdo("mousemove_relative", "--", str(sx), str(sy))
            dx -= sx
            dy -= sy
        time.sleep(0.3)

    def shot(self, name):
        """The middle of the screen now, at a quarter of its size."""
        path = os.path.join(self.data, f"{self.shots:02d}-{name}.png")
        self.shots += 1
        x0, y0, x1, y1 = VIEW
        subprocess.run(["import", "-window", "root", "-crop", f"{x1 - x0}x{y1 - y0}+{x0}+{y0}",
                        "+repage", "-resize", "25%", "PNG24:" + path], env=self.env, check=True)
        return read_png(path)

    def view(self, name, timeout=30):
        """The view once it has settled: two pictures running show the same (a loaded machine
        may take a while to draw the frames that the motion asked for)."""
        previous = [self.shot(name)]

        def settled():
            time.sleep(0.3)
            now = self.shot(name)
            same = difference(previous[0], now) < 1.0
            previous[0] = now
            return now if same else None
        return wait_until("the view of " + name + " to settle", settled, timeout, 0)

    def steady(self, name, timeout=60):
        """The view once it has stood still for a second: a fade that a slow frame rate draws
        in steps can look settled between two of its frames."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            first = self.view(name)
            time.sleep(1.0)
            second = self.view(name)
            if difference(first, second) < 1.0:
                return second
        raise Fail("the view of " + name + " did not stand still")


def difference(a, b):
    """Mean absolute difference per channel, 0..255."""
    total = count = 0
    for ra, rb in zip(a, b):
        for pa, pb in zip(ra, rb):
            total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
            count += 3
    return total / max(1, count)


def play(v):
    v.window = wait_until("the game window", v.find_window, 60)
    v.xdo("windowfocus", "--sync", v.window)
    # The level is up when its picture stops changing (the first frames fade and settle).
    v.view("settling", 90)
    start = v.view("start")
    if max(max(p) for row in start for p in row) < 30:
        raise Fail("the view is black")

    v.move(40, 0)
    right = v.view("turned-right")
    turn = difference(start, right)
    if turn < 8:
        raise Fail("40 pixels of motion to the right left the view as it was (%.1f)" % turn)
    v.move(-40, 0)
    back = v.view("turned-back")
    if difference(start, back) > turn / 4:
        raise Fail("turning back by the same motion did not give the first view (%.1f vs %.1f)"
                   % (difference(start, back), turn))

    # Pitch: far up is held at the limit, so the motion of the limit alone brings the view back
    # level; likewise far down. Without the limit the view would stay pitched far off.
    limit = PITCH_LIMIT // DEGREES_PER_PIXEL
    v.move(0, -200)
    up = v.view("up")
    v.move(0, limit)
    level = v.view("level-from-up")
    v.move(0, 200)
    down = v.view("down")
    v.move(0, -limit)
    level2 = v.view("level-from-down")
    swing = difference(up, down)
    if swing < 8:
        raise Fail("looking up and down gave the same view (%.1f)" % swing)
    for what, picture in (("upper", level), ("lower", level2)):
        if difference(start, picture) > swing / 4:
            raise Fail("the pitch went on past its %s limit: the limit's motion back is not level "
                       "(%.1f vs %.1f)" % (what, difference(start, picture), swing))

    # Escape pauses and frees the pointer: it now stays where it is put, and motion turns nothing.
    v.key("Escape")
    time.sleep(0.5)

    def freed():
        v.xdo("mousemove", "200", "200")
        time.sleep(0.3)
        return v.pointer() == (200, 200)
    wait_until("the pointer freed by the pause", freed, 10)

    # The pause panel and the greyed, blurred view fade in over frames that come late on a
    # loaded machine: the paused picture is taken once the panel's Resume button shows and the
    # whole picture has stood still for a second.
    def panel_up():
        shot = v.shot("pause-panel")
        return sum(1 for row in shot for p in row if p[1] > 120 and p[0] < 90 and p[2] < 90) > 40
    wait_until("the pause panel's Resume button", panel_up, 60, 0.3)
    paused = v.steady("paused")
    v.move(40, 0)
    if difference(paused, v.steady("paused-moved")) > swing / 4:
        raise Fail("the view turned while paused")
    # Escape again resumes: the pointer is captured and turns the view once more.
    v.key("Escape")
    time.sleep(0.5)
    resumed = v.view("resumed")
    v.move(40, 0)
    if difference(resumed, v.view("resumed-turned")) < 8:
        raise Fail("the view does not turn after resuming")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    return run_in_window(lambda display, data: Look(sys.argv[1], display, data), play,
                         "corner-kit-look-", "the look turned and clamped")


if __name__ == "__main__":
    sys.exit(main())
