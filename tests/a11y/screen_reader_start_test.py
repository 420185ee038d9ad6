#!/usr/bin/python3
"""A screen reader running when the program starts (the accessibility bus's
ScreenReaderEnabled, as Orca sets it): the main keyboard's digits type, as
the screen reader takes the keypad, and nothing is stored for it; a user who
turned the option off (MAINKEYS=0) keeps it off. Without a screen reader the
top-row digits do nothing, as ever. On its own Xvfb and session bus; the
value read back from the real clipboard after C.

    screen_reader_start_test.py PATH/TO/zandrel32
"""

import os
import shutil
import subprocess
import tempfile
import time

import a11y_session
from a11y_session import check, start_xvfb, stop, wait_for


def set_screen_reader(env, on):
    subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                    "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "ScreenReaderEnabled",
                    "<%s>" % ("true" if on else "false")], env=env, check=True, capture_output=True)


def typed_value(program, env, settings):
    """Starts a copy of the program with the settings, types 1 3 on the top
    row, copies; the copied text and the settings file as the program left it."""
    work = tempfile.mkdtemp(prefix="zandrel-sr-")
    processes = []
    try:
        copy = os.path.join(work, "zandrel32")
        shutil.copy2(program, copy)
        ini = os.path.join(work, "zandrel32.INI")
        with open(ini, "w", newline="") as f:
            f.write(settings)
        xvfb, env["DISPLAY"] = start_xvfb()
        processes.append(xvfb)
        app = subprocess.Popen([copy], cwd=work, env=dict(env, XDG_RUNTIME_DIR=work))
        processes.append(app)
        x = dict(env)
        window = wait_for(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zandrel "],
                                                 env=x, capture_output=True, text=True).stdout.split(), 15)
        check(window, "the window came up")
        if not window:
            return None, None
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=x, capture_output=True)
        subprocess.run(["xdotool", "key", "--delay", "40", "1", "3", "c"], env=x, check=True)
        time.sleep(0.3)
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=x, capture_output=True, text=True).stdout
        app.terminate()
        app.wait(10)
        with open(ini, newline="") as f:
            stored = f.read()
        return copied, stored
    finally:
        stop(processes)
        shutil.rmtree(work, ignore_errors=True)


def inner(program):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", LANGUAGE="en")
    env.pop("WAYLAND_DISPLAY", None)
    base = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=1\r\nHIS=0\r\n"
    home = tempfile.mkdtemp(prefix="zandrel-sr-home-")
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    try:
        set_screen_reader(env, True)
        copied, stored = typed_value(program, env, base)
        check(copied == "13", "with a screen reader the top-row digits type: copied %r" % copied)
        check(stored is not None and "MAINKEYS" not in stored,
              "the screen reader's default is not stored: %r" % stored)
        copied, stored = typed_value(program, env, base + "[OPTIONS]\r\nMAINKEYS=0\r\n")
        check(copied == "0", "turned off by the user it stays off: copied %r" % copied)
        check(stored is not None and "MAINKEYS=0" in stored, "MAINKEYS=0 stays stored: %r" % stored)
        set_screen_reader(env, False)
        copied, _ = typed_value(program, env, base)
        check(copied == "0", "without a screen reader the top row does nothing: copied %r" % copied)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("screen reader at start: done", flush=True)


if __name__ == "__main__":
    a11y_session.main(__file__, __doc__, inner)
