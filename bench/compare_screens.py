#!/usr/bin/env python3
"""Whether two builds of zandrel32 show the same pixels: for a change meant
to make the program faster and nothing else.

  bench/compare_screens.py OLD_PROGRAM NEW_PROGRAM [--keep DIR]

Compares, with ImageMagick's `compare -metric AE` (0 = no pixel differs):
  - --screenshot (offscreen) in each mode, with History, with the About box,
    after a few keys, with a negative value and with the clock (at a fixed
    time), at QT_SCALE_FACTOR 1 and 2;
  - on-screen captures under Xvfb, without a window manager and under
    openbox (whose frames show the window icons): the main window at start,
    History opened by the settings and by its key, the About box, a
    message box (division by zero) and the quit question, at QT_SCALE_FACTOR
    1 and 2;
  - the _NET_WM_ICON property of every window shown, byte for byte.
Both programs run from copies in temporary folders with a throwaway HOME, so
neither reads nor writes a settings file of its own. Exits 1 when anything
differs, naming it.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "tests", "xvfb"))
from xsession import Display, Program, wait_for  # noqa: E402

SCREENSHOT_KEYS = ["", "HIS", "ABOUT", "HIS ABOUT", "1 3 0 0 + 2 5 H =", "1 / 0 =",
                   # a negative value and its sign, on the tape too; the clock
                   "5 - 9 =", "5 - 9 = HIS", "5 - 9 = TIME"]

# The screenshots start at the same wall-clock time, a whole second
# (faketime), so that the clock shows the same in both: the screenshot is
# written well within that second. The program's timers keep the real
# monotonic clock.
START_TIME = "@2027-01-04 10:30:15"

# Centres of keys in the main window, logical pixels.
KEYS = {"1": (48, 280), "/": (168, 184), "0": (48, 312), "=": (168, 312),
        "OFF": (36, 108), "HIS": (108, 108), "ABOUT": (180, 108)}

differences = []


def ae(a, b):
    """Pixels that differ between two PNGs, or None when they cannot be compared."""
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (ValueError, IndexError):
        return None


def compare(name, a, b):
    n = ae(a, b)
    print("%-58s AE %s" % (name, n))
    if n != 0:
        differences.append(name)


def screenshots(programs, work):
    # NO_FAKE_STAT: real file times, so that fontconfig keeps its caches.
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", FAKETIME_DONT_FAKE_MONOTONIC="1", NO_FAKE_STAT="1")
    env.pop("DISPLAY", None)
    for scale in ("1", "2"):
        for hms in ("0", "1", "2"):
            for keys in SCREENSHOT_KEYS:
                # A program slower than a second to its screenshot shows the
                # clock's next second: the pair is taken again.
                for _ in range(3 if "TIME" in keys else 1):
                    files = []
                    for tag, program in programs:
                        home = tempfile.mkdtemp(dir=work)
                        out = os.path.join(work, "shot-%s-%s-%s-%s.png" % (tag, scale, hms, keys.replace(" ", "_").replace("/", "div")))
                        run_env = dict(env, QT_SCALE_FACTOR=scale, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
                        subprocess.run(["faketime", "-f", START_TIME, program, "--screenshot", out, "--hms", hms, "--keys", keys],
                                       env=run_env, check=True, capture_output=True)
                        files.append(out)
                    if ae(*files) == 0:
                        break
                compare("--screenshot scale %s mode %s keys '%s'" % (scale, hms, keys), *files)


def capture(display, path):
    display.run(["import", "-window", "root", path])


def stable_capture(display, path, condition):
    """The screen once `condition` holds and two captures in a row agree."""
    wait_for(condition, 20)
    previous = path + ".previous.png"
    capture(display, previous)
    for _ in range(100):
        time.sleep(0.15)
        capture(display, path)
        if ae(previous, path) == 0:
            return
        shutil.copy(path, previous)


def icons(display, program):
    """_NET_WM_ICON of each shown window, by title."""
    out = {}
    for w in program.windows():
        out[program.title(w)] = display.run(["xprop", "-id", str(w), "_NET_WM_ICON"], check_rc=False)
    return out


def click(display, program, key, scale):
    x, y = KEYS[key]
    display.xdotool("mousemove", "--window", program.main_window(), x * scale, y * scale, "click", 1)


def on_screen_run(tag, program_path, display, scale, settings, work, manager):
    """Captures of one run: [(step name, file)], and the icons seen."""
    program = Program(program_path, display, settings)
    shots, seen = [], {}
    prefix = os.path.join(work, "screen-%s-%s-%s-%s" % (tag, manager, scale, "his" if settings else "plain"))
    try:
        # The pointer away from every window, so that no key shows a hover.
        display.xdotool("mousemove", 1279, 1023)
        program.start(env={"QT_SCALE_FACTOR": str(scale)})

        def shot(step, count):
            path = "%s-%s.png" % (prefix, step)
            stable_capture(display, path, lambda: len(program.windows()) == count)
            shots.append((step, path))
            seen.update(icons(display, program))

        if settings:
            shot("start", 2)
            return shots, seen
        shot("start", 1)
        click(display, program, "HIS", scale)
        shot("history", 2)
        click(display, program, "ABOUT", scale)
        shot("about", 3)
        for key in ("1", "/", "0", "="):
            click(display, program, key, scale)
        shot("message", 4)
        display.xdotool("key", "Return")
        wait_for(lambda: len(program.windows()) == 3, 10)
        click(display, program, "OFF", scale)
        shot("quit-question", 4)
        return shots, seen
    finally:
        program.close()


def on_screen(programs, work):
    for manager in ("none", "openbox"):
        display = Display(screen="1280x1024x24",
                          window_manager=["openbox", "--sm-disable"] if manager == "openbox" else None)
        try:
            for scale in (1, 2):
                for settings in (None, "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHIS=1\r\n"):
                    runs = [on_screen_run(tag, path, display, scale, settings, work, manager) for tag, path in programs]
                    (old_shots, old_icons), (new_shots, new_icons) = runs
                    what = "on screen, %s, scale %d, %s" % (
                        "no window manager" if manager == "none" else "openbox", scale,
                        "History from the settings" if settings else "from a first start")
                    if [s for s, _ in old_shots] != [s for s, _ in new_shots]:
                        differences.append(what + ": other steps")
                        continue
                    for (step, a), (_, b) in zip(old_shots, new_shots):
                        compare("%s: %s" % (what, step), a, b)
                    same = old_icons == new_icons and all("=" in v for v in new_icons.values())
                    print("%-58s %s" % (what + ": _NET_WM_ICON", "same" if same else "DIFFERENT"))
                    if not same:
                        differences.append(what + ": _NET_WM_ICON")
                        for title in sorted(set(old_icons) | set(new_icons)):
                            a, b = old_icons.get(title, "-"), new_icons.get(title, "-")
                            print("    %r: %s" % (title, "same" if a == b else "old %d characters, new %d: %s / %s"
                                                  % (len(a), len(b), a[:80], b[:80])))
        finally:
            display.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--keep", metavar="DIR", help="keep the pictures here")
    opts = ap.parse_args()
    for tool in ("compare", "import", "xprop", "xdotool", "openbox", "Xvfb", "faketime"):
        if shutil.which(tool) is None:
            sys.exit("%s not found: scripts/install-deps.sh installs it" % tool)
    work = opts.keep or tempfile.mkdtemp(prefix="zandrel-screens-")
    os.makedirs(work, exist_ok=True)
    programs = [("old", os.path.abspath(opts.old)), ("new", os.path.abspath(opts.new))]
    try:
        screenshots(programs, work)
        on_screen(programs, work)
    finally:
        if not opts.keep:
            shutil.rmtree(work, ignore_errors=True)
    if differences:
        print("DIFFERENT: " + "; ".join(differences))
        return 1
    print("the same pixels everywhere")
    return 0


if __name__ == "__main__":
    sys.exit(main())
