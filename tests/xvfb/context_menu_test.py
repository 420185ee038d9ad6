#!/usr/bin/env python3
"""The context menus on a real X display under openbox.

The main window's menu opens on a right-click on the display and on the
panel, with the Menu key and with Shift+F10, never on a right-click on a key
(which presses the key); Escape closes it and nothing changes. Copy as puts
the value on the clipboard and the primary selection in each form (zero, a
negative value, beyond a day, the largest duration, seconds mode, after an
overflow); Copy History copies the tape's lines; Save History as CSV writes,
through Qt's file dialog, the text that HISTORY:csv gives, which Python's csv
module reads back; a folder that refuses the file (for an unprivileged user)
gives a message box and leaves the file there as it was. History's own menu
copies a line. Always on top reaches the window manager as
_NET_WM_STATE_ABOVE for both windows, which stay where they were, is stored,
comes back at the next start and goes again when turned off."""
import csv
import io
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys

from xsession import START_TIMEOUT, Display, Program, check, fail, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"


def selection(display, which):
    result = subprocess.run(["xclip", "-o", "-selection", which], env=display.env, capture_output=True, timeout=10)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def batch(program_path, keys, mode="0"):
    out = subprocess.run([program_path, "--batch", "--hms", mode], input=keys + "\n", capture_output=True,
                         text=True, check=True).stdout
    return json.loads(out.splitlines()[-1])


def atoms(display, window, name):
    out = display.run(["xprop", "-id", str(window), name], check_rc=False)
    return {a.strip() for a in out.split("=", 1)[1].split(",")} if "=" in out else set()


def root_children(display):
    out = display.run(["xwininfo", "-root", "-children"], check_rc=False)
    return {int(line.split()[0], 16) for line in out.splitlines() if line.strip().startswith("0x")}


def client_list(display):
    out = display.run(["xprop", "-root", "_NET_CLIENT_LIST"], check_rc=False)
    return {int(w.strip().split()[-1], 16) for w in out.split("#", 1)[1].split(",")} if "#" in out else set()


class Menus:
    """Menus are the program's windows that openbox does not manage (pop-ups
    straight on the root window); its boxes and dialogs are in openbox's
    client list."""

    def __init__(self, program):
        self.program = program
        self.display = program.display

    def popups(self):
        return len(set(self.program.windows()) & root_children(self.display))

    def managed(self):
        return [w for w in self.program.windows() if w in client_list(self.display)]

    def shown(self):
        """The program's managed windows and its pop-ups."""
        return len(set(self.program.windows()) & (client_list(self.display) | root_children(self.display)))

    def open(self, how, window=None):
        """Opens a menu and waits for its window."""
        check(self.popups() == 0, "a menu is open already")
        before = self.shown()
        window = window or self.program.main_window()
        self.display.xdotool("windowfocus", "--sync", window)
        # Points inside the window: the display, the panel's left edge
        # beside the keys, History's first line.
        at = {"display": (150, 40), "panel": (6, 200), "list": (40, 8)}.get(how)
        if at:
            self.display.xdotool("mousemove", "--window", window, "--sync", at[0], at[1], "click", 3)
        else:
            self.display.xdotool("key", how)
        check(wait_for(lambda: self.popups() == 1), "%s opened no menu" % how)
        return before

    def choose(self, how, *keys, window=None):
        """Opens a menu and picks an item by its underlined letters."""
        before = self.open(how, window)
        self.display.xdotool("key", "--delay", 60, *keys)
        check(wait_for(lambda: self.popups() == 0), "the menu did not close after %s" % (keys,))


def type_on(program, keys):
    if keys:
        program.type_keys(*keys.split())


def copies_in_every_form(program_path, display):
    program = Program(program_path, display, STORED)
    menus = Menus(program)
    try:
        program.start()
        # (what, keypad keys, answered boxes, duration, seconds, hours, minutes)
        cases = [
            ("zero", "", 0, "0:00:00.00", "0", "0", "0"),
            ("13 minutes", "KP_1 KP_3 KP_0 KP_0", 0, "0:13:00.00", "780", "0.216667", "13"),
            ("negative", "KP_0 KP_Subtract KP_1 KP_3 KP_0 KP_1 KP_5 KP_Decimal KP_5 KP_Enter", 0,
             "-1:30:15.50", "-5415.5", "-1.504306", "-90.258333"),
            ("beyond a day", "KP_2 KP_7 KP_4 KP_6 KP_4 KP_0", 0, "27:46:40.00", "100000", "27.777778", "1666.666667"),
            ("the largest", "KP_9 KP_9 KP_9 KP_9 KP_9 KP_5 KP_9 KP_5 KP_9 KP_Decimal KP_9 KP_9", 0,
             "99999:59:59.99", "359999999.99", "99999.999997", "5999999.999833"),
            ("after an overflow", "KP_9 KP_9 KP_9 KP_9 KP_9 KP_5 KP_9 KP_5 KP_9 KP_Add KP_1 KP_Enter", 1,
             "0:00:00.00", "0", "0", "0"),
            ("seconds mode", "space KP_5 KP_4 KP_1 KP_5 KP_Decimal KP_5", 0, "1:30:15.50", "5415.5", "1.504306",
             "90.258333"),
        ]
        for what, keys, boxes, *forms in cases:
            type_on(program, "Home " + keys)
            if boxes:
                check(wait_for(lambda: menus.shown() == 2), "%s: no message box" % what)
                display.xdotool("key", "Return")
                check(wait_for(lambda: menus.shown() == 1), "%s: the box stayed" % what)
            for letter, expected in zip("dshm", forms):
                menus.choose("Menu", "y", letter)
                check(wait_for(lambda: selection(display, "clipboard") == expected),
                      "%s, Copy as %s: clipboard %r, not %r" % (what, letter, selection(display, "clipboard"), expected))
                check(selection(display, "primary") == expected, "%s, Copy as %s: primary selection" % (what, letter))
        # Copy is C: the value as C copies it (seconds mode: 5415.5).
        menus.choose("shift+F10", "c")
        check(wait_for(lambda: selection(display, "clipboard") == "5415.5"), "Copy copies as C does")
    finally:
        program.close()


def opens_and_closes_without_effect(program_path, display):
    program = Program(program_path, display, STORED)
    menus = Menus(program)
    try:
        program.start()
        type_on(program, "KP_1 KP_3 KP_0 KP_0 KP_Add KP_4 KP_5")
        type_on(program, "c")
        check(wait_for(lambda: selection(display, "clipboard") == "45"), "C copies 45")
        for how in ("display", "panel", "Menu", "shift+F10"):
            menus.open(how)
            display.xdotool("key", "Escape")
            check(wait_for(lambda: menus.popups() == 0), "Escape did not close the menu opened by " + how)
        # A right-click on a key presses it, and opens nothing.
        display.xdotool("mousemove", "--window", program.main_window(), "--sync", 48, 281, "click", 3)  # the key 1
        wait_for(lambda: menus.popups() > 0, 1)
        check(menus.popups() == 0, "a right-click on a key opened a menu")
        # Keys go on reaching the calculator as before: 13'00 + 45, the 1
        # clicked, 6 typed, = gives 58'16.
        type_on(program, "KP_6 KP_Enter c")
        check(wait_for(lambda: selection(display, "clipboard") == "5816"),
              "after the menus: clipboard %r" % selection(display, "clipboard"))
        program.signal(signal.SIGTERM)
        rc, _, err = program.wait()
        check(rc == 0, "exit status %d: %s" % (rc, err))
        check("OPTIONS" not in open(program.ini).read(), "closing the menus changed the options")
    finally:
        program.close()


KEYS = "KP_1 KP_3 KP_0 KP_0 KP_Add KP_4 KP_5 KP_Enter KP_0 KP_Subtract KP_1 KP_3 KP_0 KP_1 KP_5 KP_Decimal KP_5 KP_Enter"
BATCH_KEYS = "1 3 0 0 + 4 5 = 0 - 1 3 0 1 5 . 5 ="


def start_as(program, user):
    """Starts the program as another user (setpriv), or as this one."""
    command = [program.path]
    if user:
        command = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid, "--clear-groups"] + command
    program.process = subprocess.Popen(command, env=program.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       text=True)
    check(wait_for(lambda: program.windows() or program.process.poll() is not None, timeout=START_TIMEOUT),
          "the program showed no window")
    if program.process.poll() is not None:
        fail("the program ended at start: " + program.process.stderr.read())


def save_through_dialog(program, menus, path, replace=False):
    display = program.display
    before = menus.shown()
    menus.choose("Menu", "s")
    check(wait_for(lambda: menus.shown() == before + 1), "Save History as CSV opened no dialog")
    display.xdotool("key", "ctrl+a")
    display.xdotool("type", "--delay", 20, path)
    display.xdotool("key", "Return")
    if replace:
        # Qt's question whether to replace the file that is there.
        check(wait_for(lambda: menus.shown() == before + 2), "no question before replacing " + path)
        display.xdotool("key", "y")


def history_and_csv(program_path, display):
    # As root the folder's permissions would not refuse anything: then the
    # program runs as an unprivileged user.
    user = pwd.getpwnam("nobody") if os.geteuid() == 0 else None
    program = Program(program_path, display, STORED)
    menus = Menus(program)
    try:
        os.chmod(program.folder, 0o755)
        out = os.path.join(program.folder, "out")
        locked = os.path.join(program.folder, "locked")
        os.mkdir(out)
        os.mkdir(locked)
        with open(os.path.join(locked, "history.csv"), "w") as f:
            f.write("kept\r\n")
        if user:
            for path in (program.home, out, locked, os.path.join(locked, "history.csv")):
                os.chown(path, user.pw_uid, user.pw_gid)
        os.chmod(locked, 0o555)
        start_as(program, user)
        type_on(program, KEYS)
        expected = batch(program_path, BATCH_KEYS + " HISTORY:csv")

        menus.choose("Menu", "h")  # Copy History
        lines = "".join(line + "\n" for line in expected["tape"])
        check(wait_for(lambda: selection(display, "clipboard") == lines),
              "Copy History: %r, not %r" % (selection(display, "clipboard"), lines))

        saved = os.path.join(out, "history.csv")
        save_through_dialog(program, menus, saved)
        check(wait_for(lambda: os.path.exists(saved) and menus.shown() == 1), "Save History as CSV wrote nothing")
        with open(saved, "rb") as f:
            data = f.read()
        check(data.decode("utf-8") == expected["csv"], "the file holds %r, not %r" % (data, expected["csv"]))
        rows = list(csv.reader(io.StringIO(data.decode("utf-8"), newline=""), strict=True))
        check(rows[0] == ["Line", "Operator", "Value", "Seconds"] and len(rows) == 7, "rows read back: %r" % rows)
        check(rows[6][2:] == ["-1°16’30.50”", "-4590.5"], "the last row: %r" % rows[6])

        # A folder that takes no new file: a message box, and the file as it was.
        refused = os.path.join(locked, "history.csv")
        save_through_dialog(program, menus, refused, replace=True)
        check(wait_for(lambda: any(program.title(w) == "Zandrel" for w in menus.managed())),
              "no message box for the refused write")
        display.xdotool("key", "Return")
        check(wait_for(lambda: menus.shown() == 1), "the message box stayed")
        with open(refused) as f:
            check(f.read() == "kept\n", "the refused write changed the file")
        check(os.listdir(locked) == ["history.csv"], "left behind: %r" % os.listdir(locked))

        # History's own menu: the selected line (the last) and the whole tape.
        type_on(program, "l")
        check(wait_for(lambda: menus.shown() == 2), "History did not open")
        history = next(w for w in menus.managed() if program.title(w) == "History List")
        menus.choose("list", "l", window=history)  # Copy line: the first line, clicked
        check(wait_for(lambda: selection(display, "clipboard") == expected["tape"][0]),
              "Copy line: %r" % selection(display, "clipboard"))
        menus.choose("shift+F10", "h", window=history)
        check(wait_for(lambda: selection(display, "clipboard") == lines), "History's Copy History")
    finally:
        os.chmod(os.path.join(program.folder, "locked"), 0o755) if os.path.isdir(os.path.join(program.folder, "locked")) else None
        program.close()


def always_on_top(program_path, display):
    stored = STORED.replace("HIS=0", "HIS=1")
    program = Program(program_path, display, stored)
    menus = Menus(program)
    try:
        program.start()
        check(wait_for(lambda: len(menus.managed()) == 2), "History did not open")
        windows = menus.managed()
        places = {w: program.geometry(w) for w in windows}
        for w in windows:
            check("_NET_WM_STATE_ABOVE" not in atoms(display, w, "_NET_WM_STATE"), "above before the option")
        menus.choose("Menu", "w")
        for w in windows:
            check(wait_for(lambda: "_NET_WM_STATE_ABOVE" in atoms(display, w, "_NET_WM_STATE")),
                  "%s is not kept above" % program.title(w))
            check(program.geometry(w) == places[w], "%s moved: %r, was %r" % (program.title(w), program.geometry(w),
                                                                             places[w]))
        # Hidden and shown again, History is still above.
        type_on(program, "l")
        check(wait_for(lambda: len(menus.managed()) == 1), "History did not hide")
        type_on(program, "l")
        check(wait_for(lambda: len(menus.managed()) == 2), "History did not show again")
        history = next(w for w in menus.managed() if program.title(w) == "History List")
        check(wait_for(lambda: "_NET_WM_STATE_ABOVE" in atoms(display, history, "_NET_WM_STATE")),
              "History shown again is not above")
        program.signal(signal.SIGTERM)
        rc, _, err = program.wait()
        check(rc == 0, "exit status %d: %s" % (rc, err))
        check((program.settings() or {}).get("OPTIONS/ONTOP") == "1", "not stored: %r" % program.settings())

        # The next start: above from the first frame, then turned off.
        program.start()
        check(wait_for(lambda: len(menus.managed()) == 2), "History did not open at the next start")
        for w in menus.managed():
            check(wait_for(lambda: "_NET_WM_STATE_ABOVE" in atoms(display, w, "_NET_WM_STATE")),
                  "%s is not above at the next start" % program.title(w))
        menus.choose("Menu", "w")
        for w in menus.managed():
            check(wait_for(lambda: "_NET_WM_STATE_ABOVE" not in atoms(display, w, "_NET_WM_STATE")),
                  "%s stays above once turned off" % program.title(w))
        program.signal(signal.SIGTERM)
        program.wait()
        check((program.settings() or {}).get("OPTIONS/ONTOP") == "0", "turned off, not stored")
    finally:
        program.close()


def main():
    display = Display(window_manager=["openbox", "--sm-disable"])
    try:
        opens_and_closes_without_effect(sys.argv[1], display)
        copies_in_every_form(sys.argv[1], display)
        history_and_csv(sys.argv[1], display)
        always_on_top(sys.argv[1], display)
    finally:
        display.close()
    print("ok")


main()
