#!/usr/bin/python3
"""The program as a screen reader sees it: on its own X server (Xvfb) and
accessibility bus, through AT-SPI (pyatspi). Finds every key by its spoken
name, computes 13'00 + 45" with the keys' press actions and reads the result
from the display's text; CLIP fills both the clipboard and the primary
selection.

    atspi_test.py PATH/TO/zandrel32

Runs a copy of the program in a temporary folder with a temporary HOME, so
no settings file lands anywhere else. Needs xvfb, dbus, at-spi2-core,
python3-pyatspi and xclip.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

KEYS = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
        "Add", "Subtract", "Multiply", "Divide", "Point", "Equals",
        "All clear", "Clear entry", "Hours", "Minutes", "Seconds",
        "Percent", "Square root", "Switch to unit entry", "Switch to seconds"]
FUNCTIONS = ["Off", "Copy", "History", "Clock", "About", "Minimise"]

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def find_application(pyatspi, name, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def by_name(root, role_name):
    found = {}
    for node in descendants(root):
        if node.getRoleName() == role_name:
            found.setdefault(node.name, node)
    return found


def press(pyatspi, button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def display_text(display):
    return display.queryText().getText(0, -1)


def wait_for(condition, seconds=5):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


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

        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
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
        buttons = by_name(window, "push button")

        for name in KEYS + FUNCTIONS:
            check(name in buttons, f"a push button named {name!r}")
        if failures:
            return
        check(not buttons["Percent"].getState().contains(pyatspi.STATE_ENABLED),
              "Percent is unavailable in H:M:S-Auto mode")
        check(buttons["Add"].getState().contains(pyatspi.STATE_ENABLED), "Add is available")

        labels = by_name(window, "label")
        display = labels.get("Display")
        check(display is not None, "a display named 'Display'")
        if display is None:
            return
        check(display_text(display) == "H:M:S-Auto 0”", f"the display reads the mode and 0” ({display_text(display)!r})")

        # Each change of the display reaches the screen reader as new text.
        from gi.repository import GLib
        inserted = []
        listener = lambda event: inserted.append(event.any_data) if event.source == display else None
        pyatspi.Registry.registerEventListener(listener, "object:text-changed:insert")
        for name in ["1", "3", "0", "0", "Add", "4", "5", "Equals"]:
            press(pyatspi, buttons[name])
        wait_for(lambda: [GLib.MainContext.default().iteration(False) for _ in range(50)] and
                 inserted and inserted[-1].endswith("13’45.00”"))
        pyatspi.Registry.deregisterEventListener(listener, "object:text-changed:insert")
        check(bool(inserted) and inserted[-1] == "H:M:S-Auto ＝ 13’45.00”",
              f"the display announced its new text ({inserted[-1:]!r})")
        result = wait_for(lambda: "13’45.00”" in display_text(display) and display_text(display))
        check(result == "H:M:S-Auto ＝ 13’45.00”", f"13’00 + 45 = 13’45.00” read from the display ({display_text(display)!r})")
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

        # A mode key's name follows its caption.
        press(pyatspi, buttons["Switch to unit entry"])
        renamed = wait_for(lambda: any(b.name == "Switch to automatic entry" for b in by_name(window, "push button").values()))
        check(renamed, "after the switch the mode key is named 'Switch to automatic entry'")
        check("H:M:S-Unit" in display_text(display), f"the display names the new mode ({display_text(display)!r})")

        # The History list's lines.
        press(pyatspi, buttons["History"])
        lines = wait_for(lambda: next((
            [item.name for item in descendants(lst)]
            for w in app if w is not None
            for lst in descendants(w) if lst.getRoleName() == "list" and lst.name == "History"), None))
        check(bool(lines) and any("45" in line for line in lines), f"the History list's lines are readable ({lines!r})")

        check(app_process.poll() is None, "the program is still running")
    finally:
        for p in reversed(processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    program = os.path.abspath(sys.argv[1])
    if len(sys.argv) == 2:
        # A session bus of our own, for the accessibility bus to live on.
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), program, "--inner"])
    inner(program)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        sys.exit(1)


if __name__ == "__main__":
    main()
