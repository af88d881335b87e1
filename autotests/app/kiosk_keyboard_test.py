#!/usr/bin/env python3
"""Kiosk mode's on-screen keyboard, typed into with real pointer events under Xvfb.

The keyboard does not run on the offscreen platform, so this test starts a display of its
own. Each tap is a press and a release with a real gap between them, as a finger makes.

Every run has its own display (a number no other server holds), its own runtime, home and
temp folders, so that runs side by side cannot meet. After a tap the test waits for what the tap
should bring about (the focus, the text, the window's place, the display at rest) rather than
for a fixed time, with a bound generous enough for a heavily loaded machine; quorin's
standard error is kept and shown when anything fails.

Usage: kiosk_keyboard_test.py QUORIN_BINARY
"""
import json
import os
import queue
import struct
import subprocess
import sys
import tempfile
import threading
import time

# How long anything may take on a loaded machine before the test gives up on it; once one
# wait has run out, the rest are short, so that the failure is reported within ctest's time.
BOUND_S = 60.0
AFTER_A_TIMEOUT_S = 5.0
# The keyboard counts as at rest when nothing on its rows changed for this long.
REST_S = 1.0
# The top row of the keyboards on the 800 x 480 display (each is about 250 rows high).
KEYBOARD_TOP = 240


class TestAborted(Exception):
    pass


def start_display(framebuffer_dir, log):
    """Starts Xvfb on a display number no other server holds, and gives it once it answers.

    Xvfb's own choice of number looks only at the lock files, and a server that another run
    is starting or stopping at that moment can still own the socket; so the test picks a
    number with neither a lock file nor a socket, lets Xvfb take the lock (it fails when it
    loses that race), and checks that the display answers before it counts as its own. The
    server does not reset when that check's connection closes, so quorin finds it ready.
    """
    first = 100 + os.getpid() % 800
    for attempt in range(50):
        number = 100 + (first - 100 + attempt * 7) % 800
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-displayfd", str(write_fd), "-screen", "0", "800x480x24",
                                 "-nolisten", "tcp", "-noreset", "-fbdir", framebuffer_dir], pass_fds=(write_fd,), stderr=log)
        os.close(write_fd)
        ready = b""
        while not ready.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            ready += chunk
        os.close(read_fd)
        display = f":{number}"
        answers = ready.endswith(b"\n") and xvfb.poll() is None and subprocess.run(
            ["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL).returncode == 0
        if answers:
            return xvfb, display
        xvfb.terminate()
        xvfb.wait()
    raise TestAborted("Xvfb found no free display")


def own_folders(root):
    """The environment that keeps a run's runtime, home, settings, caches and temp files apart."""
    folders = {}
    for var, name in (("XDG_RUNTIME_DIR", "runtime"), ("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                      ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"), ("TMPDIR", "tmp")):
        path = os.path.join(root, name)
        os.mkdir(path, 0o700)
        folders[var] = path
    return folders


def wait_for(probe):
    """Polls probe until it gives something true or the bound passes; gives its last value."""
    global BOUND_S
    deadline = time.monotonic() + BOUND_S
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            BOUND_S = AFTER_A_TIMEOUT_S
            return value
        time.sleep(0.05)


class Program:
    def __init__(self, binary, env, stderr_path):
        self.env = env
        self.stderr_path = stderr_path
        with open(stderr_path, "wb") as err:
            self.proc = subprocess.Popen([binary, "--fullscreen", "--automation"], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=err, env=env)
        self.replies = queue.Queue()
        threading.Thread(target=self._read_replies, daemon=True).start()

    def _read_replies(self):
        for line in self.proc.stdout:
            self.replies.put(line)
        self.replies.put(None)

    def stderr(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def request(self, **fields):
        try:
            self.proc.stdin.write((json.dumps(fields) + "\n").encode())
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise TestAborted(f"quorin took no more requests ({fields}), exit status {self.proc.poll()}")
        try:
            line = self.replies.get(timeout=BOUND_S)
        except queue.Empty:
            raise TestAborted(f"quorin gave no reply to {fields} within {BOUND_S:.0f} s")
        if line is None:
            raise TestAborted(f"quorin ended without a reply to {fields}, exit status {self.proc.wait(timeout=BOUND_S)}")
        reply = json.loads(line)
        if not reply.get("ok"):
            raise TestAborted(f"quorin refused {fields}: {reply}")
        return reply

    def top(self):
        return self.request(op="state")["windows"][-1]

    def control(self, cid):
        return next(c for c in self.top()["controls"] if c["id"] == cid)

    def tap(self, x, y):
        # One xdotool run for the press and the release keeps the gap as set on a busy machine.
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1", "sleep", "0.15", "mouseup", "1"],
                       env=self.env, check=True)


class Display:
    def __init__(self, framebuffer_dir):
        self.path = os.path.join(framebuffer_dir, "Xvfb_screen0")

    def image(self):
        with open(self.path, "rb") as f:
            return f.read()

    def pixel(self, x, y, data=None):
        """The colour shown at x, y, read from the display's frame buffer (an XWD image)."""
        data = data or self.image()
        header = struct.unpack(">25I", data[:100])
        header_size, bytes_per_line, colours = header[0], header[12], header[19]
        at = header_size + colours * 12 + y * bytes_per_line + x * 4
        blue, green, red = data[at], data[at + 1], data[at + 2]
        return red, green, blue

    def rows(self, data, top):
        """The image's pixels from row top down to the bottom of the display."""
        header = struct.unpack(">25I", data[:100])
        header_size, bytes_per_line, colours = header[0], header[12], header[19]
        return data[header_size + colours * 12 + top * bytes_per_line:]

    def at_rest(self):
        """Waits until nothing changes on the keyboard's part of the display for a while (the
        keyboard drawn, the screen moved); true once it is so within the bound. The rows
        above the keyboard are left out: the focused field's cursor blinks there."""
        global BOUND_S
        deadline = time.monotonic() + BOUND_S
        last = self.rows(self.image(), KEYBOARD_TOP)
        still_since = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = self.rows(self.image(), KEYBOARD_TOP)
            if now != last:
                last, still_since = now, time.monotonic()
            elif time.monotonic() - still_since >= REST_S:
                return True
        BOUND_S = AFTER_A_TIMEOUT_S
        return False


passes = []
failures = []


def check(what, condition):
    print(("ok   " if condition else "FAIL ") + what)
    (passes if condition else failures).append(what)


def top_when(q, condition):
    """The top window once condition holds for it (None if it never does within the bound)."""
    return wait_for(lambda: (lambda top: top if condition(top) else None)(q.top()))


def tap_and_wait(q, screen, x, y, condition, keyboard=True):
    """Taps, waits for condition to hold for the top window and, where the tap brings up the
    keyboard, for the keyboard to come to rest; gives the top window then (None if the
    condition never held)."""
    q.tap(x, y)
    top = top_when(q, condition)
    if keyboard:
        screen.at_rest()
    return top and q.top()


def type_keys(q, screen, field, keys):
    """Taps each key (x, y, the field's text after it) in turn, the next once the field shows
    the text before it; gives the field's text at the end or where it went wrong."""
    for x, y, expected in keys:
        q.tap(x, y)
        if not wait_for(lambda: q.control(field)["text"] == expected):
            return q.control(field)["text"]
    screen.at_rest()
    return q.control(field)["text"]


def run(q, screen):
    q.request(op="wait", ms=8000)
    # The main menu after the start-up, however long the start-up takes on this machine.
    if not top_when(q, lambda top: any(c["id"] == 1083 for c in top["controls"])):
        raise TestAborted(f"no main menu: {q.top()}")
    q.request(op="click", id=1083)
    q.request(op="select_rows", id=1217, rows=[0])
    q.request(op="click", id=1)
    q.request(op="wait", ms=1000)  # a second of the program's own on the new screen, then idle
    check("no field holds the focus when the test screen appears", q.top()["focus"] == 0)
    # Sample SN (1133) sits at 388,388 on the 800 x 480 display; the number pad comes up
    # below it and the screen moves up to keep the field above the pad.
    top = tap_and_wait(q, screen, 388, 388, lambda t: t["focus"] == 1133 and t["rect"][1] < 0)
    check("a tap on Sample SN gives it the focus", q.top()["focus"] == 1133)
    if not top:
        raise TestAborted(f"the screen did not move up for the number pad: {q.top()['rect']}")
    shifted = top["rect"][1]
    # The number pad's keys, with the screen moved up: backspace, 2, 5.
    typed = type_keys(q, screen, 1133, ((492, 263, ""), (369, 389, "2"), (369, 327, "25")))
    check(f"Sample SN typed through the keyboard reads 25 ({typed!r})", typed == "25")
    # A digits-only field's pad has no decimal point and no space: where the stock pad has
    # them the keyboard's bare background shows, as beside the pad, while a key shows its cap.
    image = screen.image()
    background = screen.pixel(250, 300, image)
    bare = [screen.pixel(x, y, image) for x, y in ((430, 437), (492, 314))]
    key = screen.pixel(369, 437, image)  # the 0 key, above its digit
    check(f"the number pad offers digits only ({bare} beside {background}, key {key})",
          all(p == background for p in bare) and key != background)
    tap_and_wait(q, screen, 492, 385, lambda t: t["rect"][1] == 0, keyboard=False)  # the pad's hide key
    # The header's keyboard button brings it back, the field keeps the focus.
    tap_and_wait(q, screen, 740, 20, lambda t: t["rect"][1] == shifted)
    check("the keyboard button leaves the focus on the field", q.top()["focus"] == 1133)
    typed = type_keys(q, screen, 1133, ((369, 450, "250"),))  # 0 on the pad shown again
    check(f"typing goes on after the keyboard button ({typed!r})", typed == "250")
    # A small dialog moves up with the letter keys below it, its caption still on the
    # display; the letters' hide key gives back the dialog where it was, with OK and Cancel.
    q.request(op="close")  # the test screen, back to the main menu
    q.request(op="click", id=1081)  # RECORD
    q.request(op="click", id=1179)  # Query: Input Condition
    wx, wy = q.top()["rect"][:2]
    x, y, w, h = q.control(1133)["rect"]
    # Sample SN, below the caption
    top = tap_and_wait(q, screen, wx + x + w // 2, wy + y + h // 2 + 24,
                       lambda t: t["focus"] == 1133 and t["rect"][1] != wy)
    moved = (top or q.top())["rect"][1]
    check(f"the dialog moves up, its caption on the display ({wy} to {moved})", 0 <= moved < wy)
    back = tap_and_wait(q, screen, 638, 447, lambda t: t["rect"][1] == wy, keyboard=False)  # the letters' hide key
    check("the letters' hide key puts the dialog back", back is not None)
    q.request(op="close")
    q.request(op="close")
    # The hospital name on System Setting, through the letter keys: "City lab".
    q.request(op="click", id=1082)  # SYSTEM
    q.request(op="click", id=1209)  # System Setting
    q.request(op="click", id=1086)  # Edit
    x, y, w, h = q.control(1118)["rect"]
    tap_and_wait(q, screen, x + w // 2, y + h // 2, lambda t: t["focus"] == 1118)
    keys = {"C": (320, 389), "i": (599, 266), "t": (359, 266), "y": (439, 266), " ": (400, 447),
            "l": (717, 327), "a": (82, 327), "b": (479, 389)}
    word = "City lab"
    typed = type_keys(q, screen, 1118, [(*keys[c], word[:i + 1]) for i, c in enumerate(word)])
    check(f"the hospital name typed through the keyboard reads City lab ({typed!r})", typed == word)
    q.request(op="quit")
    q.proc.wait(timeout=BOUND_S)


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="quorin-kiosk-") as root:
        framebuffer = os.path.join(root, "framebuffer")
        os.mkdir(framebuffer)
        xvfb_log_path = os.path.join(root, "xvfb.log")
        q = None
        aborted = None
        with open(xvfb_log_path, "wb") as xvfb_log:
            xvfb, display = start_display(framebuffer, xvfb_log)
        try:
            env = dict(os.environ, DISPLAY=display, **own_folders(root))
            env.pop("QT_QPA_PLATFORM", None)
            q = Program(binary, env, os.path.join(root, "quorin.stderr"))
            run(q, Display(framebuffer))
        except (TestAborted, subprocess.SubprocessError) as e:
            aborted = str(e)
            print(f"FAIL {aborted}")
        finally:
            if q and q.proc.poll() is None:
                q.proc.kill()
                q.proc.wait()
            xvfb.terminate()
            xvfb.wait()
            if aborted or failures:
                if q:
                    print("--- quorin's standard error ---\n" + q.stderr())
                with open(xvfb_log_path, errors="replace") as f:
                    print("--- Xvfb's standard error ---\n" + f.read())
    print(f"{len(passes)} passed, {len(failures)} failed" + (", aborted" if aborted else ""))
    return 1 if failures or aborted else 0


if __name__ == "__main__":
    sys.exit(main())
