#!/usr/bin/python3
"""What a screen-reader user hears: Orca itself, on an X server of its own
(Xvfb with openbox), its own session and accessibility buses and a
temporary home, with the program; the keys are typed with xdotool and
Orca's debug log is read back for its SPEECH OUTPUT lines (no speech server
is needed for them).

    orca_test.py PATH/TO/zandrel32

Types 1 3 0 0 + 4 5 = on the keypad, switches to seconds with Space, opens
and closes the About box with A, then 1 / 0 = and closes the box with
Enter; after each key Orca must say the display in words, the mode word
on the switch, the About box, and the division-by-zero box as an alert with
its text.

Orca runs in its laptop keyboard layout: the desktop layout takes the
keypad's + and Enter for Orca's own commands, so a keypad user of this
program works in the laptop layout. Orca is started through its own main
function rather than /usr/bin/orca, which kills every other Orca of the same
user (another test's) and refuses to start beside one.

Needs xvfb, openbox, xdotool, dbus, at-spi2-core, python3-pyatspi and orca.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "xvfb"))

# Generous: Orca and the buses start slowly on a loaded machine.
START_TIMEOUT = 90
SPEECH_TIMEOUT = 60

# Key (as xdotool names it) and what Orca must say after it.
CALCULATION = [
    ("KP_1", "1 second"),
    ("KP_3", "13 seconds"),
    ("KP_0", "1 minute 30 seconds"),
    ("KP_0", "13 minutes"),
    ("KP_Add", "13 minutes plus"),
    ("KP_4", "plus 4 seconds"),
    ("KP_5", "plus 45 seconds"),
    ("KP_Enter", "equals 13 minutes 45 seconds"),
]
MODE_SWITCH = [("space", "Seconds mode, equals 825 seconds")]
ABOUT = [("a", "About Zandrel 32bit, Ver. 3.2, For Windows95,WindowsNT"), ("a", "About closed")]
DIVISION = [("KP_1", "1 second"), ("KP_Divide", "1 second divided by")]
# The box's message in an English session (Orca reads it without the full stop).
DIVISION_BY_ZERO = "Cannot divide by zero"

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\s|\[|\{|$)")


def run_orca(log, prefs):
    """Orca's own start: debug output to the log (line by line), settings in
    a folder of the test's, no speech server, the laptop layout."""
    from orca import debug
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")
    from orca import orca, settings
    manager = orca.getSettingsManager()
    manager.activate(prefs, {"speechServerFactory": None,
                             "keyboardLayout": settings.GENERAL_KEYBOARD_LAYOUT_LAPTOP})
    sys.path.insert(0, manager.getPrefsDir())
    sys.exit(orca.main())


class Log:
    """Orca's debug log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.read_to = 0  # utterances already matched

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def utterances(self):
        said = []
        for line in self.text().splitlines():
            m = SPEECH.search(line)
            if m:
                said.append(m.group(1).strip().rstrip(".").strip())
        return said

    def wait_for(self, expected, timeout=SPEECH_TIMEOUT):
        """Waits until Orca says `expected` (an utterance, or a test of one)
        after what was matched so far; returns what it said since then."""
        test = expected if callable(expected) else (lambda u: u == expected)
        end = time.monotonic() + timeout
        while True:
            said = self.utterances()[self.read_to:]
            for i, utterance in enumerate(said):
                if test(utterance):
                    self.read_to += i + 1
                    return said[:i + 1], True
            if time.monotonic() > end:
                return said, False
            time.sleep(0.1)


def inner(program):
    import xsession

    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            failures.append(what)
        return ok

    work = tempfile.mkdtemp(prefix="zandrel-orca-")
    os.chmod(work, 0o700)
    processes = []
    display = None
    app_errors = None
    try:
        home = os.path.join(work, "home")
        os.makedirs(home)
        copy = os.path.join(work, "zandrel32")
        shutil.copy2(program, copy)
        log = Log(os.path.join(work, "orca-debug.log"))

        display = xsession.Display(screen="1024x768x24", window_manager=["openbox"])
        env = dict(display.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_RUNTIME_DIR=work, GSETTINGS_BACKEND="memory", LC_ALL="C.UTF-8", LANGUAGE="en",
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("LANG", "WAYLAND_DISPLAY", "SESSION_MANAGER"):
            env.pop(name, None)

        def start(command, stderr=subprocess.DEVNULL, **kwargs):
            p = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=stderr, **kwargs)
            processes.append(p)
            return p

        start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        orca = start([sys.executable, os.path.abspath(__file__), "--orca", log.path, os.path.join(home, "orca")])
        end = time.monotonic() + START_TIMEOUT
        while "ORCA: Starting ATSPI registry" not in log.text() and orca.poll() is None and time.monotonic() < end:
            time.sleep(0.2)
        if not check(orca.poll() is None and "ORCA: Starting ATSPI registry" in log.text(), "Orca started"):
            return failures

        app_errors = open(os.path.join(work, "zandrel32.stderr"), "w+", encoding="utf-8", errors="replace")
        app = start([copy], cwd=work, stderr=app_errors)
        windows = xsession.wait_for(
            lambda: display.xdotool("search", "--onlyvisible", "--pid", app.pid, check_rc=False).split()
            or app.poll() is not None, START_TIMEOUT)
        if not check(app.poll() is None and bool(windows), "the program shows its window"):
            return failures
        main = next((w for w in windows if display.xdotool("getwindowname", w, check_rc=False).startswith("Zandrel ")),
                    windows[0])
        display.xdotool("windowactivate", "--sync", main, check_rc=False)

        # The window and the display where the focus rests, in words.
        said, ok = log.wait_for(lambda u: "Automatic entry, 0 seconds" in u, START_TIMEOUT)
        check(ok, f"Orca reads the display when the window comes up ({said!r})")
        check(any(u.startswith("Zandrel 32bit") for u in said), f"Orca names the window ({said!r})")

        def type_and_hear(steps, what):
            heard = []
            for key, expected in steps:
                display.xdotool("key", key)
                said, ok = log.wait_for(expected)
                heard.extend(said)
                if not check(ok, f"after {key} Orca says {expected!r} ({said!r})"):
                    break
            print(f"     {what}: {heard!r}", flush=True)
            return heard

        heard = type_and_hear(CALCULATION, "1 3 0 0 + 4 5 =")
        heard += type_and_hear(MODE_SWITCH, "the mode switch")
        heard += type_and_hear(ABOUT, "the About box")
        heard += type_and_hear(DIVISION, "1 /")

        # 0 after the operator is a leading zero (nothing changes); = opens
        # the box, which Orca reads as an alert with its message.
        display.xdotool("key", "KP_0")
        display.xdotool("key", "KP_Enter")
        said, ok = log.wait_for(DIVISION_BY_ZERO)
        heard += said
        check(ok, f"Orca reads the division-by-zero box's message ({said!r})")
        check("alert Zandrel" in said, f"Orca calls the box an alert ({said!r})")
        said, ok = log.wait_for("OK push button")
        check(ok, f"the box's OK button has the focus ({said!r})")
        print(f"     the division-by-zero box: {said!r}", flush=True)
        display.xdotool("key", "Return")
        said, ok = log.wait_for("equals 0 seconds")
        heard += said
        check(ok, f"after the box Orca says the result ({said!r})")

        everything = log.utterances()
        glyphs = [u for u in everything if any(c in u for c in "°’”＋＝")]
        check(not glyphs, f"nothing is read with the display's marks ({glyphs!r})")
        check("Keyboard entry" not in everything, "no invisible 'Keyboard entry' is read")
        check(app.poll() is None, "the program is still running")
    finally:
        for p in reversed(processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        if display:
            display.close()
        if failures and app_errors:
            app_errors.seek(0)
            print("---- the program's standard error ----\n" + app_errors.read()[-4000:], flush=True)
        if app_errors:
            app_errors.close()
        if failures:
            print("---- Orca's speech ----", flush=True)
            for u in Log(os.path.join(work, "orca-debug.log")).utterances():
                print("     " + u, flush=True)
        shutil.rmtree(work, ignore_errors=True)
    return failures


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--orca":
        run_orca(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    program = os.path.abspath(sys.argv[1])
    if len(sys.argv) == 2:
        # A session bus of our own, for the accessibility bus to live on.
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), program, "--inner"])
    failures = inner(program)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        sys.exit(1)


if __name__ == "__main__":
    main()
