#!/usr/bin/python3
"""The program as a screen reader sees it: on its own X server (Xvfb) and
accessibility bus, through AT-SPI (pyatspi). The windows are frames; every
key is found by its spoken name and keyboard key; 13'00 + 45" is computed
with the keys' press actions, each change announced in words and the result
read from the display, which holds the focus; the labels the display is
drawn with stay out of the tree; CLIP fills both the clipboard and the
primary selection; the History lines read in words; a press that opens the
division-by-zero box gets its answer at once, and the box is an alert.

    atspi_test.py PATH/TO/zandrel32

Runs a copy of the program in a temporary folder with a temporary HOME, so
no settings file lands anywhere else. Needs xvfb, dbus, at-spi2-core,
python3-pyatspi and xclip.
"""

import os
import shutil
import subprocess
import tempfile
import time

import a11y_session
from a11y_session import check, descendants, pump, start_xvfb, stop, wait_for

KEYS = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
        "Add", "Subtract", "Multiply", "Divide", "Point", "Equals",
        "All clear", "Clear entry", "Hours", "Minutes", "Seconds",
        "Percent", "Square root", "Switch to unit entry", "Switch to seconds"]
FUNCTIONS = ["Off", "Copy", "History", "Clock", "About", "Minimise"]

def find_application(pyatspi, name, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def by_name(root, role_name):
    found = {}
    for node in descendants(root):
        if node.getRoleName() == role_name:
            found.setdefault(node.name, node)
    return found


def press_index(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    return action, names.index("Press")


def press(pyatspi, button):
    """The press action; the call returns once the program has answered it
    (a program that answers late makes it raise)."""
    action, index = press_index(button)
    return action.doAction(index)


def key_binding(button):
    action, index = press_index(button)
    return action.getKeyBinding(index)


def display_text(display):
    return display.queryText().getText(0, -1)


def selection(x_display, which):
    run = subprocess.run(["xclip", "-o", "-selection", which], env=dict(os.environ, DISPLAY=x_display),
                         capture_output=True, timeout=10)
    return run.stdout.decode("utf-8", "replace") if run.returncode == 0 else None


def inner(program):
    import pyatspi

    work = tempfile.mkdtemp(prefix="zandrel-a11y-")
    processes = []
    try:
        home = os.path.join(work, "home")
        os.makedirs(home)
        copy = os.path.join(work, "zandrel32")
        shutil.copy2(program, copy)

        # An English session: the message boxes speak English.
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8", LANGUAGE="en")
        env.pop("LANG", None)
        env.pop("WAYLAND_DISPLAY", None)
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(bus)
        time.sleep(0.5)
        # A display number that another server on this machine takes at the
        # same moment fails the program's start: then on another server.
        app = None
        for _ in range(3):
            xvfb, env["DISPLAY"] = start_xvfb()
            processes.append(xvfb)
            app_process = subprocess.Popen([copy], cwd=work, env=env)
            processes.append(app_process)
            app = find_application(pyatspi, "zandrel")
            if app is not None or app_process.poll() is None:
                break
        if app is None:
            raise SystemExit("the program never appeared on the accessibility bus")
        window = wait_for(lambda: next((w for w in app if w is not None and w.childCount > 30), None), 10)
        check(window.getRoleName() == "frame", f"the main window is a frame ({window.getRoleName()!r})")
        buttons = by_name(window, "push button")

        for name in KEYS + FUNCTIONS:
            check(name in buttons, f"a push button named {name!r}")
        if any(name not in buttons for name in KEYS + FUNCTIONS):
            return
        check(not buttons["Percent"].getState().contains(pyatspi.STATE_ENABLED),
              "Percent is unavailable in H:M:S-Auto mode")
        check(buttons["Add"].getState().contains(pyatspi.STATE_ENABLED), "Add is available")
        for name, key in [("Add", ";;keypad plus"), ("7", ";;keypad 7"), ("Hours", ";;H"), ("Equals", ";;Enter"),
                          ("Switch to seconds", ";;Space"), ("Copy", ";;C"), ("History", ";;L")]:
            check(key_binding(buttons[name]) == key, f"{name} says its keyboard key {key!r} ({key_binding(buttons[name])!r})")

        # One display, in words, where the keyboard focus rests; none of the
        # labels it is drawn with (' ', the value with its marks).
        displays = by_name(window, "status bar")
        display = displays.get("Display")
        check(display is not None, f"a status bar named 'Display' ({list(displays)!r})")
        if display is None:
            return
        check(wait_for(lambda: display.getState().contains(pyatspi.STATE_FOCUSED)), "the display has the keyboard focus")
        check(display_text(display) == "Automatic entry, 0 seconds", f"the display reads the mode and 0 seconds ({display_text(display)!r})")
        drawn = [(n.getRoleName(), n.name) for n in descendants(window)
                 if n.getRoleName() == "label" and (not n.name.strip() or any(c in n.name for c in "°’”"))]
        check(not drawn, f"no label repeats the display ({drawn!r})")

        # Each change is announced: a notification in the display shows
        # with its words.
        from gi.repository import GLib
        announced = []

        def listener(event):
            if event.detail1 and event.source.getRoleName() == "notification":
                announced.append(event.source.name)

        pyatspi.Registry.registerEventListener(listener, "object:state-changed:showing")
        for count, name in enumerate(["1", "3", "0", "0", "Add", "4", "5", "Equals"], start=1):
            press(pyatspi, buttons[name])
            wait_for(lambda: pump(GLib) or len(announced) >= count)  # one announcement after each key
        wait_for(lambda: pump(GLib) or (announced and announced[-1] == "equals 13 minutes 45 seconds"))
        check(announced == ["1 second", "13 seconds", "1 minute 30 seconds", "13 minutes", "13 minutes plus",
                            "plus 4 seconds", "plus 45 seconds", "equals 13 minutes 45 seconds"],
              f"every key announced the display in words ({announced!r})")
        result = wait_for(lambda: "13 minutes 45 seconds" in display_text(display) and display_text(display))
        check(result == "Automatic entry, equals 13 minutes 45 seconds",
              f"13'00 + 45 = 13 minutes 45 seconds read from the display ({display_text(display)!r})")
        check(display.queryText().characterCount == len(display_text(display)), "the text's length is its character count")

        # A disabled key takes no press: the display stays as it is.
        before = display_text(display)
        press(pyatspi, buttons["Percent"])
        time.sleep(0.2)
        check(display_text(display) == before, "pressing the unavailable Percent key changes nothing")

        # CLIP: the value on the clipboard and in the primary selection.
        press(pyatspi, buttons["Copy"])
        clipboard = wait_for(lambda: selection(env["DISPLAY"], "clipboard"))
        primary = wait_for(lambda: selection(env["DISPLAY"], "primary"))
        check(bool(clipboard) and clipboard == primary, f"Copy sets CLIPBOARD and PRIMARY alike ({clipboard!r}, {primary!r})")

        # Seconds mode: the mode is announced with the value, and named on the display.
        press(pyatspi, buttons["Switch to seconds"])
        wait_for(lambda: pump(GLib) or announced[-1].startswith("Seconds mode"))
        check(announced[-1] == "Seconds mode, equals 825 seconds", f"the mode switch is announced ({announced[-1]!r})")
        check(wait_for(lambda: display_text(display) == "Seconds mode, equals 825 seconds"),
              f"the display names seconds mode ({display_text(display)!r})")
        press(pyatspi, buttons["Switch to seconds"])  # the same key, now named for the way back
        check(wait_for(lambda: display_text(display).startswith("Automatic entry")), "back in automatic entry")
        pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:showing")

        # A mode key's name follows its caption.
        press(pyatspi, buttons["Switch to unit entry"])
        renamed = wait_for(lambda: any(b.name == "Switch to automatic entry" for b in by_name(window, "push button").values()))
        check(renamed, "after the switch the mode key is named 'Switch to automatic entry'")
        check(wait_for(lambda: display_text(display).startswith("Unit entry")), f"the display names the new mode ({display_text(display)!r})")
        press(pyatspi, buttons["Switch to unit entry"])

        # The History window: a frame whose lines read in words.
        press(pyatspi, buttons["History"])
        history = wait_for(lambda: next((w for w in app if w is not None and w.name == "History List"), None))
        check(history is not None and history.getRoleName() == "frame",
              f"the History window is a frame ({history.getRoleName() if history else None!r})")

        def history_lines():
            return next(([item.name for item in descendants(lst)]
                         for w in app if w is not None
                         for lst in descendants(w) if lst.getRoleName() == "list" and lst.name == "History"), None)

        # The first calculation's lines, the glyphs of "       °13’00.00”＋" read in words.
        in_words = ["13 minutes plus", "45 seconds equals", "13 minutes 45 seconds", "separator"]
        check(wait_for(lambda: (history_lines() or [])[:4] == in_words), f"the History lines read in words ({history_lines()!r})")
        press(pyatspi, buttons["History"])

        # 1 / 0 =: the press of Equals is answered at once (the box opens
        # after the answer), and the box is an alert with its text.
        for name in ["All clear", "1", "Divide", "0"]:
            press(pyatspi, buttons[name])
        try:
            answered = press(pyatspi, buttons["Equals"])
            replied = True
        except Exception as error:  # the bus gave up waiting for the answer
            replied, answered = False, error
        check(replied, f"pressing Equals before the division-by-zero box is answered ({answered!r})")
        alert = wait_for(lambda: next((w for w in app if w is not None and w.getRoleName() == "alert"), None), 10)
        check(alert is not None, "the division-by-zero box is an alert")
        if alert is not None:
            texts = [n.name for n in descendants(alert) if n.getRoleName() == "label"]
            check("Cannot divide by zero." in texts, f"the alert reads its message ({texts!r})")
            ok = by_name(alert, "push button").get("OK")
            check(ok is not None, "the alert has its OK button")
            if ok is not None:
                press(pyatspi, ok)
                check(wait_for(lambda: not any(w is not None and w.getRoleName() == "alert" for w in app), 10),
                      "OK closes the alert")
        check(wait_for(lambda: display_text(display) == "Automatic entry, equals 0 seconds"),
              f"the division by zero leaves 0 ({display_text(display)!r})")

        check(app_process.poll() is None, "the program is still running")
    finally:
        stop(processes)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    a11y_session.main(__file__, __doc__, inner)
