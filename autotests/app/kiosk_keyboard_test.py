#!/usr/bin/env python3
"""Kiosk mode's on-screen keyboard, typed into with real pointer events under Xvfb.

The keyboard does not run on the offscreen platform, so this test starts a display of its
own. Each tap is a press and a release with a real gap between them, as a finger makes.

Usage: kiosk_keyboard_test.py QUORIN_BINARY
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import time


def start_display(framebuffer_dir):
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "800x480x24", "-nolisten", "tcp",
                             "-fbdir", framebuffer_dir], pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


class Program:
    def __init__(self, binary, display):
        env = dict(os.environ, DISPLAY=display)
        env.pop("QT_QPA_PLATFORM", None)
        self.env = env
        self.proc = subprocess.Popen([binary, "--fullscreen", "--automation"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)

    def request(self, **fields):
        self.proc.stdin.write((json.dumps(fields) + "\n").encode())
        self.proc.stdin.flush()
        return json.loads(self.proc.stdout.readline())

    def top(self):
        return self.request(op="state")["windows"][-1]

    def control(self, cid):
        return next(c for c in self.top()["controls"] if c["id"] == cid)

    def tap(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"], env=self.env, check=True)
        time.sleep(0.15)
        subprocess.run(["xdotool", "mouseup", "1"], env=self.env, check=True)
        time.sleep(0.6)


def display_pixel(framebuffer_dir, x, y):
    """The colour shown at x, y, read from the display's frame buffer (an XWD image)."""
    with open(os.path.join(framebuffer_dir, "Xvfb_screen0"), "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    header_size, bytes_per_line, colours = header[0], header[12], header[19]
    at = header_size + colours * 12 + y * bytes_per_line + x * 4
    blue, green, red = data[at], data[at + 1], data[at + 2]
    return red, green, blue


failures = []


def check(what, condition):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def main():
    binary = sys.argv[1]
    framebuffer = tempfile.TemporaryDirectory()
    xvfb, display = start_display(framebuffer.name)
    try:
        q = Program(binary, display)
        q.request(op="wait", ms=8000)
        q.request(op="click", id=1083)
        q.request(op="select_rows", id=1217, rows=[0])
        q.request(op="click", id=1)
        time.sleep(1.0)
        check("no field holds the focus when the test screen appears", q.top()["focus"] == 0)
        # Sample SN (1133) sits at 388,388 on the 800 x 480 display; the number pad comes up
        # below it and the screen moves up to keep the field above the pad.
        q.tap(388, 388)
        check("a tap on Sample SN gives it the focus", q.top()["focus"] == 1133)
        # The number pad's keys, with the screen moved up: backspace, 2, 5.
        for x, y in ((492, 263), (369, 389), (369, 327)):
            q.tap(x, y)
        check("Sample SN typed through the keyboard reads 25", q.control(1133)["text"] == "25")
        # A digits-only field's pad has no decimal point and no space: where the stock pad has
        # them the keyboard's bare background shows, as beside the pad, while a key shows its cap.
        background = display_pixel(framebuffer.name, 250, 300)
        bare = [display_pixel(framebuffer.name, x, y) for x, y in ((430, 437), (492, 314))]
        key = display_pixel(framebuffer.name, 369, 437)  # the 0 key, above its digit
        check(f"the number pad offers digits only ({bare} beside {background}, key {key})",
              all(p == background for p in bare) and key != background)
        q.tap(492, 385)  # the pad's hide key
        q.tap(740, 20)   # the header's keyboard button brings it back, the field keeps the focus
        check("the keyboard button leaves the focus on the field", q.top()["focus"] == 1133)
        q.tap(369, 450)  # 0 on the pad shown again
        check("typing goes on after the keyboard button", q.control(1133)["text"] == "250")
        # A small dialog moves up with the letter keys below it, its caption still on the
        # display; the letters' hide key gives back the dialog where it was, with OK and Cancel.
        q.request(op="close")  # the test screen, back to the main menu
        q.request(op="click", id=1081)  # RECORD
        q.request(op="click", id=1179)  # Query: Input Condition
        wx, wy = q.top()["rect"][:2]
        x, y, w, h = q.control(1133)["rect"]
        q.tap(wx + x + w // 2, wy + y + h // 2 + 24)  # Sample SN, below the caption
        moved = q.top()["rect"][1]
        check(f"the dialog moves up, its caption on the display ({wy} to {moved})", 0 <= moved < wy)
        q.tap(638, 447)  # the letters' hide key
        check("the letters' hide key puts the dialog back", q.top()["rect"][1] == wy)
        q.request(op="close")
        q.request(op="close")
        # The hospital name on System Setting, through the letter keys: "City lab".
        q.request(op="click", id=1082)  # SYSTEM
        q.request(op="click", id=1209)  # System Setting
        q.request(op="click", id=1086)  # Edit
        x, y, w, h = q.control(1118)["rect"]
        q.tap(x + w // 2, y + h // 2)
        keys = {"C": (320, 389), "i": (599, 266), "t": (359, 266), "y": (439, 266), " ": (400, 447),
                "l": (717, 327), "a": (82, 327), "b": (479, 389)}
        for letter in "City lab":
            q.tap(*keys[letter])
        typed = q.control(1118)["text"]
        check(f"the hospital name typed through the keyboard reads City lab ({typed!r})", typed == "City lab")
        q.request(op="quit")
        q.proc.wait(timeout=30)
    finally:
        xvfb.terminate()
        xvfb.wait()
        framebuffer.cleanup()
    print(f"{9 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
