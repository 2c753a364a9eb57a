#!/usr/bin/env python3
"""One visit to the shop in a real window, driven by real X input events (XTest through xdotool)
on an X server of the test's own (Xvfb): order milk on the board, pick a pack up, place its items
on the milk shelf, open the shop at the sign, serve the customer at the counter with the keyboard
on the calculator, pause with Escape and resume. The outcome is read from the data folder
(prefs.json) and from screenshots of the screen; the waits are for something to appear there or
in the game's log, walking aside.

    window_visit.py GAME [--skip REASON]   exit 0 passed, 1 failed, 77 skipped (no X server,
                                           or a build that says why it cannot play at a
                                           player's pace)
"""

import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

W, H = 1280, 720
FOCAL = H / 2 / math.tan(math.radians(30))  # pixels: the player camera's field of view is 60
DEG_PER_PIXEL = 0.1 * 2.0  # "Mouse X" per pixel x the motor's look speed


class Skip(Exception):
    pass


class Fail(Exception):
    pass


def wait_until(what, check, timeout=30.0, every=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(every)
    raise Fail("timed out waiting for " + what)


def start_xvfb():
    if not shutil.which("Xvfb") or not shutil.which("xdotool") or not shutil.which("import"):
        raise Skip("Xvfb, xdotool or ImageMagick's import is missing")
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", f"{W}x{H}x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    data = b""
    end = time.monotonic() + 10
    while not data.endswith(b"\n") and time.monotonic() < end:
        chunk = os.read(r, 16)
        if not chunk:
            break
        data += chunk
    os.close(r)
    if not data.strip():
        proc.kill()
        raise Skip("Xvfb did not start")
    display = ":" + data.decode().strip()
    env = dict(os.environ, DISPLAY=display)
    try:
        wait_until("the X server to answer", lambda: subprocess.run(
            ["xdotool", "getmouselocation"], env=env, capture_output=True).returncode == 0, 20)
    except Fail:
        proc.kill()
        raise Skip("Xvfb does not answer")
    return proc, display


class Visit:
    # The game's arguments beside its data folder: the scene the visit starts in.
    ARGS = ["--scene", "GamePlay"]

    def __init__(self, game, display, data_dir):
        self.env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
        self.env["SDL_VIDEODRIVER"] = "x11"  # this X server, never a fallback without one
        self.data = data_dir
        self.log_path = os.path.join(data_dir, "game.log")
        self.log = open(self.log_path, "w")
        # A busy X server sometimes turns the first connection away; the game then ends at once
        # saying so, and a second start finds it.
        for attempt in range(5):
            if attempt:
                time.sleep(1)  # let the server catch its breath before the next start
            self.game = subprocess.Popen(
                [game, "--mute", "--data-dir", data_dir,
                 "--documents-dir", os.path.join(data_dir, "Documents"), *self.args(data_dir)],
                env=self.env,
                stdout=self.log, stderr=subprocess.STDOUT)
            try:
                self.game.wait(3)
            except subprocess.TimeoutExpired:
                break
        self.window = None
        self.shots = 0

    def args(self, data_dir):
        return self.ARGS

    # --- the game's side ----------------------------------------------------------------
    def prefs(self):
        try:
            with open(os.path.join(self.data, "prefs.json"), encoding="utf-8") as f:
                return {k: v["value"] for k, v in json.load(f)["values"].items()}
        except (OSError, ValueError, KeyError):
            return {}

    def pref(self, key):
        return self.prefs().get(key)

    def logged(self, text):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return text in f.read()

    def alive(self):
        if self.game.poll() is not None:
            raise Fail("the game ended early with code %d" % self.game.returncode)

    # --- X input ------------------------------------------------------------------------
    def xdo(self, *args):
        self.alive()
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True).stdout

    def find_window(self):
        self.alive()
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Corner Store"],
                             env=self.env, capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def pointer(self):
        out = self.xdo("getmouselocation")
        parts = dict(p.split(":") for p in out.split())
        return int(parts["x"]), int(parts["y"])

    def key(self, *names):
        for n in names:
            # Down and up a few frames apart, as a finger on a key does.
            self.xdo("keydown", n)
            time.sleep(0.15)
            self.xdo("keyup", n)
            time.sleep(0.15)

    def press_until(self, what, key, check, tries=3, timeout=8):
        """Presses a key until what it does shows: two presses inside one slow frame count as
        one, so a press the game has not taken in after a generous time is pressed again."""
        for _ in range(tries):
            self.key(key)
            try:
                return wait_until(what, check, timeout)
            except Fail:
                pass
        raise Fail("timed out waiting for " + what)

    def click_at(self, x, y):
        self.xdo("mousemove", str(x), str(y))
        time.sleep(0.4)
        self.click()

    def click_until(self, what, x, y, check, tries=3, timeout=10):
        """Clicks at a pixel until the click shows; a press the game has not taken in after a
        generous time is pressed again."""
        for _ in range(tries):
            self.click_at(x, y)
            try:
                return wait_until(what, check, timeout)
            except Fail:
                pass
        raise Fail("timed out waiting for " + what)

    def free_pointer(self):
        """Waits until a panel has freed the pointer: it stays where it is put."""
        def stays():
            self.xdo("mousemove", "100", "100")
            time.sleep(0.3)
            return self.pointer() == (100, 100)
        wait_until("the pointer freed", stays, 10)

    def click(self):
        # Down and up a few frames apart, as a finger on a mouse does.
        self.xdo("mousedown", "1")
        time.sleep(0.25)
        self.xdo("mouseup", "1")
        time.sleep(0.25)

    def turn(self, yaw=0.0, pitch=0.0):
        """Turns the view (degrees, right and down positive) with the captured mouse, in
        steps small enough that the server's pointer acceleration leaves them as they are."""
        dx = round(yaw / DEG_PER_PIXEL)
        dy = round(pitch / DEG_PER_PIXEL)
        if not (dx or dy):
            return
        # A game stalled by a loaded machine shows the old view for a while: two alike grabs
        # then say nothing, so first wait for the view to start moving.
        before = png_pixels(self.grab_file(SETTLE_BOX))
        step = 3
        while dx or dy:
            sx = max(-step, min(step, dx))
            sy = max(-step, min(step, dy))
            self.xdo("mousemove_relative", "--", str(sx), str(sy))
            dx -= sx
            dy -= sy
        end = time.monotonic() + 5.0
        while time.monotonic() < end and png_pixels(self.grab_file(SETTLE_BOX)) == before:
            time.sleep(0.1)
        self.settle()

    def settle(self, timeout=10.0):
        """Waits until the view has taken the motion sent: a busy game reads it frames later.
        The middle of the screen alike in two grabs in a row says the view stands still (walking
        customers may keep it moving: then it goes on after the time-out)."""
        last = None
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pixels = png_pixels(self.grab_file(SETTLE_BOX))
            if pixels == last:
                return True
            last = pixels
            time.sleep(0.2)
        return False

    # --- the screen ---------------------------------------------------------------------
    def grab_file(self, box):
        """A part of the screen now, as a PNG file: (x0, y0, x1, y1) in pixels from the top-left."""
        x0, y0, x1, y1 = box
        path = os.path.join(self.data, "grab.png")
        subprocess.run(["import", "-window", "root", "-crop", f"{x1 - x0}x{y1 - y0}+{x0}+{y0}",
                        "+repage", "-strip", "PNG24:" + path], env=self.env, check=True)
        return path

    def grab(self, box):
        return read_png(self.grab_file(box))

    def wait_for_prompt(self, what, box, test, timeout=15):
        """Waits until the button the crosshair offers shows in its place on the screen."""
        wait_until(what, lambda: share(self.grab(box), (0, 0, box[2] - box[0],
                                                       box[3] - box[1]), test) > 0.5, timeout, 0.1)

    def aim(self, what, test, tries=4):
        """Turns the crosshair onto the middle of what `test` picks out on the screen (within
        the middle of the view), as a player's eye finds it; a few steps, each after the view
        stood still."""
        x0, y0 = 240, 120
        for _ in range(tries):
            rows = self.grab((x0, y0, W - x0, H - y0))
            hits = [(x, y) for y in range(0, len(rows), 2) for x in range(0, len(rows[0]), 2)
                    if test(rows[y][x])]
            if len(hits) < 4:
                raise Fail("no " + what + " in view")
            cx = x0 + sum(h[0] for h in hits) / len(hits) - W / 2
            cy = y0 + sum(h[1] for h in hits) / len(hits) - H / 2
            if abs(cx) < 6 and abs(cy) < 6:
                return
            self.turn(yaw=math.degrees(math.atan2(cx, FOCAL)),
                      pitch=math.degrees(math.atan2(cy, FOCAL)))

    def sweep(self, what, box, test, reach=6.0, step=1.5):
        """Looks for a prompt, turning a little further each way (up to `reach` degrees) until
        it shows."""
        offset = 0.0
        targets = [0.0]
        for i in range(1, int(reach / step + 1e-6) + 1):
            targets += [i * step, -i * step]
        for target in targets:
            self.turn(yaw=target - offset)
            offset = target
            try:
                self.wait_for_prompt(what, box, test, timeout=2)
                return
            except Fail:
                pass
        raise Fail("no " + what + " while looking round")

    def screenshot(self, name):
        path = os.path.join(self.data, f"{self.shots:02d}-{name}.png")
        self.shots += 1
        subprocess.run(["import", "-window", "root", "PNG24:" + path], env=self.env, check=True)
        return read_png(path)


# Where the pause panel covers the view (pixels from the top-left).
PAUSE_BOX = (400, 200, 880, 520)
# The middle of the view, watched to see it turn and stand still.
SETTLE_BOX = (480, 240, 800, 480)


def png_pixels(path):
    """The compressed pixel data of a PNG: alike for alike pictures, whatever the file's dates."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return idat


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: rows of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[color]
            if depth != 8:
                raise Fail("unexpected PNG depth")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows


# Where the prompts show (pixels from the top-left at 1280x720).
PICK_UP = (1060, 600, 1200, 612)     # the pick-up button's dark plate, above its label
PLACE = (560, 527, 720, 537)         # the place button's top band
CONTEXT = (560, 447, 720, 457)       # the shop switch's or the counter button's top band


MILK_COUNT = (410, 128, 446, 152)    # the milk row's count on the orders board


def changed(v, box):
    """A check that the part of the screen differs from what it is now."""
    before = png_pixels(v.grab_file(box))
    return lambda: png_pixels(v.grab_file(box)) != before


def sign_red(p):
    """The closed sign's dark red face."""
    return 22 <= p[0] <= 70 and p[1] < 18 and p[2] < 20 and p[0] > 2 * max(p[1], p[2])


def dark(p):
    return max(p) < 70


def near(p, color, tolerance=40):
    return all(abs(p[i] - color[i]) <= tolerance for i in range(3))


def share(rows, box, test):
    x0, y0, x1, y1 = box
    hits = total = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            total += 1
            hits += bool(test(rows[y][x]))
    return hits / max(1, total)


def project(point):
    """A world point's pixel in the counter view (camera at VIEW_AT looking at DISPLAY_AT)."""
    cam, look = (3.0, 2.35, 1.9), (3.0, 1.2, 0.7)
    f = [look[i] - cam[i] for i in range(3)]
    n = math.sqrt(sum(v * v for v in f))
    f = [v / n for v in f]
    right = [f[2], 0.0, -f[0]]
    n = math.sqrt(sum(v * v for v in right))
    right = [v / n for v in right]
    up = [f[1] * right[2] - f[2] * right[1], f[2] * right[0] - f[0] * right[2],
          f[0] * right[1] - f[1] * right[0]]
    d = [point[i] - cam[i] for i in range(3)]
    xc = sum(d[i] * right[i] for i in range(3))
    yc = sum(d[i] * up[i] for i in range(3))
    zc = sum(d[i] * f[i] for i in range(3))
    t = math.tan(math.radians(30))
    return round(W / 2 + xc / zc / t * H / 2), round(H / 2 - yc / zc / t * H / 2)


def place_shown(v):
    """Makes sure the place button shows: a walk that a slow frame let run on past the shelf's
    volume (sliding along the shelf into the gap beside it) backs up until it shows again."""
    def shown(timeout):
        try:
            v.wait_for_prompt("the place button", PLACE, lambda p: near(p, (0, 137, 123)), timeout)
            return True
        except Fail:
            return False
    if shown(3):
        return
    v.xdo("keydown", "s")
    try:
        if not shown(20):
            raise Fail("the place button did not show by the milk shelf")
    finally:
        v.xdo("keyup", "s")
    v.settle()
    if not shown(5):
        raise Fail("the place button went again by the milk shelf")


def play(v):
    v.window = wait_until("the game window", lambda: v.find_window(), 60)
    v.xdo("windowfocus", "--sync", v.window)
    wait_until("the store scene", lambda: v.logged("Mother camera setting"), 60)
    v.xdo("mousemove", str(W // 2), str(H // 2))
    time.sleep(1.0)

    # The controls card goes with Enter; the pointer is captured: the crosshair is up.
    v.key("Return")
    wait_until("the card remembered", lambda: v.pref("ControlsCardSeen") == 1)

    # 1. Three packs of milk on the orders board (Tab frees the pointer for its buttons).
    v.key("Tab")
    v.free_pointer()
    # The first press of a freed pointer only brings it onto the board (a click on its title).
    v.click_at(640, 200 - 130)
    # The milk row's "+" three times, each press seen in the row's count before the next one;
    # then its "Buy".
    for _ in range(3):
        v.click_until("the milk count to go up", 640 - 150, 360 - 220,
                      changed(v, MILK_COUNT))
    v.click_until("the milk order stored", 640 + 50, 360 - 220,
                  lambda: v.pref("MilkOrder_Amount") is not None)
    if v.pref("MilkOrder_Amount") != 3:
        raise Fail("the milk order is %r packs, not 3" % v.pref("MilkOrder_Amount"))
    if abs(v.pref("Cash") - 20) > 1e-3:
        raise Fail("Cash after the order is %r, not 20" % v.pref("Cash"))
    v.key("Tab")
    time.sleep(0.5)

    # 2. The first pack lies 2.7 to the left, on the floor: turn to it and take it with E.
    v.turn(yaw=-90, pitch=29.5)
    v.wait_for_prompt("the pick-up button", PICK_UP, dark)
    v.screenshot("pick-up-prompt")
    v.key("e")
    time.sleep(0.5)

    # 3. Into the milk shelf's volume: straight at the middle of the shelf's front, 5.3 away;
    # anywhere from 3.8 on is inside, and the shelf itself stops the walk.
    v.turn(yaw=90 - 73.5, pitch=-29.5)
    # Walk until the place button shows (a slow frame rate only makes the walk take longer),
    # then a little further in; the shelf stops the walk.
    v.xdo("keydown", "w")
    try:
        v.wait_for_prompt("the place button", PLACE, lambda p: near(p, (0, 137, 123)), 60)
        time.sleep(0.4)
    finally:
        v.xdo("keyup", "w")
    v.settle()
    place_shown(v)
    v.screenshot("place-prompt")
    # 4. Its four items onto the rack, one F each, each seen on the rack before the next.
    def on_rack():
        return sum(v.pref(f"MilkPrefabActive_{i}") == 1 for i in range(6))
    for placed in range(1, 5):
        place_shown(v)
        v.press_until(f"{placed} milk(s) on the rack", "f", lambda n=placed: on_rack() >= n)
    wait_until("four milks on the rack", lambda: all(
        v.pref(f"MilkPrefabActive_{i}") == 1 for i in range(4)), 10)
    v.key("e")  # the empty pack down

    # 5. The sign by the door, about 7.2 right and 3.3 back from here and 0.35 above the eyes;
    # a small sweep finds it wherever along the shelf the walk ended.
    yaw = math.degrees(math.atan2(7.2, -3.3)) - (-73.5)
    v.turn(yaw=yaw, pitch=-math.degrees(math.atan2(0.35, 7.9)))
    v.aim("closed sign", sign_red)
    v.sweep("the shop switch", CONTEXT, lambda p: near(p, (0, 105, 92)))
    v.screenshot("shop-switch")
    v.click()
    wait_until("the shop open", lambda: v.logged("Rotating door to open"), 10)
    # Towards the counter, 8 right and 2.5 ahead, its middle 1.15 below the eyes.
    yaw2 = math.degrees(math.atan2(8.05, 2.5)) - math.degrees(math.atan2(7.2, -3.3))
    v.turn(yaw=yaw2, pitch=math.degrees(math.atan2(0.35, 7.9)) + math.degrees(math.atan2(1.15, 8.4)))

    # 6. A milk customer takes one off the rack and waits at the counter with two goods.
    wait_until("a customer taking a milk off the rack", lambda: sum(
        v.pref(f"MilkPrefabActive_{i}") == 1 for i in range(6)) < 4, 90)
    wait_until("the goods on the counter", lambda: v.logged("Placing"), 90)
    # Customers queueing in the lane and behind it may stand between the shelf and the counter
    # (more of them the longer the wait took): the sweep looks past them along the counter's length.
    v.sweep("the counter button", CONTEXT, lambda p: near(p, (93, 64, 55)), reach=16, step=2)
    v.click()  # the counter button under the crosshair
    v.free_pointer()
    counter = v.screenshot("counter-view")
    # Each tap is seen taking effect (the good leaves the counter once its tap sound is over,
    # the card opens the calculator) and is tapped again when a slow frame swallowed it; a
    # good takes one tap only, so a second one changes nothing.
    for n, good in enumerate(((2.5, 1.1, 0.95), (3.3, 1.1, 0.95)), 1):
        x, y = project(good)
        v.click_until(f"good {n} taken off the counter", x, y,
                      changed(v, (x - 10, y - 10, x + 10, y + 10)))
    v.click_until("the card taken", *project((2.95, 1.02, 1.22)),
                  lambda: v.logged("clicked. Panel activated"))
    time.sleep(0.5)
    # 7. The amount due, 2 x 65.50, on the keyboard.
    v.key("1", "3", "1", "Return")
    wait_until("the checkout paid", lambda: abs((v.pref("Cash") or 0) - 151) < 1e-3, 10)
    v.key("Escape")  # back from the counter

    # 8. Escape pauses, Escape resumes: each press seen on the screen before the next (a press
    # the slow frame swallowed is pressed again).
    def paused_now():
        return share(v.grab(PAUSE_BOX), (0, 0, PAUSE_BOX[2] - PAUSE_BOX[0],
                                         PAUSE_BOX[3] - PAUSE_BOX[1]), dark) >= 0.5
    time.sleep(0.5)
    v.press_until("the pause panel over the view", "Escape", paused_now)
    paused = v.screenshot("paused")
    v.press_until("the pause panel gone", "Escape", lambda: not paused_now())
    resumed = v.screenshot("resumed")
    if share(paused, PAUSE_BOX, dark) < 0.5:
        raise Fail("the pause panel did not cover the view after Escape")
    if share(resumed, PAUSE_BOX, dark) > 0.5:
        raise Fail("the pause panel stayed after the second Escape")
    return counter


def run_in_window(make, play, prefix, passed, prepare=None):
    """Starts an X server of its own and the game on it (`make(display, data)`), plays
    `play(v)`, and says how it went: exit 0 passed, 1 failed, 77 skipped. Pictures and the
    game's log stay in the data folder."""
    try:
        xvfb, display = start_xvfb()
    except Skip as e:
        print("skipped:", e)
        return 77
    data = tempfile.mkdtemp(prefix=prefix)
    if prepare:
        prepare(data)
    v = None
    try:
        v = make(display, data)
        play(v)
        print("passed:", passed + "; pictures and log in", data)
        return 0
    except Fail as e:
        try:
            v.screenshot("at-failure")
        except Exception:  # the game may be gone
            pass
        print("FAILED:", e, "- pictures and log in", data)
        return 1
    finally:
        if v and v.game.poll() is None:
            v.game.terminate()
            try:
                v.game.wait(10)
            except subprocess.TimeoutExpired:
                v.game.kill()
        xvfb.terminate()
        xvfb.wait()


def fifty_coins(data):
    with open(os.path.join(data, "prefs.json"), "w", encoding="utf-8") as f:
        json.dump({"values": {"Cash": {"type": "float", "value": 50.0}}, "version": 1}, f)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    game = sys.argv[1]
    if len(sys.argv) > 3 and sys.argv[2] == "--skip":
        print("skipped:", sys.argv[3])
        return 77
    return run_in_window(lambda display, data: Visit(game, display, data), play,
                         "corner-window-visit-", "the visit played through", fifty_coins)


if __name__ == "__main__":
    sys.exit(main())
