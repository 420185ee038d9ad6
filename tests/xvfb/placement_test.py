#!/usr/bin/env python3
"""The windows at their stored place on a real 1280x1024 screen, without a
window manager and under openbox: a window is kept where it is while at
least half of its title strip lies on the screen, else moved the shortest way
wholly onto it; the place the main window was moved to is what the next close
stores. The History window and the About box open beside the main window by
the same rule: on its right, or on its left where the right would put them
over it."""
import sys

from xsession import SIGNALS, Display, Program, check, wait_for

SCREEN = (1280, 1024)

# Openbox itself keeps a tenth of a window it maps on the screen: the case
# below its reach it is left out of the openbox run.
OPENBOX_MOVES = {"the title strip on, the rest below the edge"}

MAIN_CASES = [
    # stored X, Y (twips), shown at (pixels)
    ("wholly on the screen", "1500", "1500", (100, 100)),
    ("the title strip on, the rest below the edge", "1500", "14850", (100, 990)),
    ("only the corner pixel on the screen", "19185", "15345", (1280 - 216, 1024 - 377)),
    ("above and left of the screen", "-1500", "-300", (0, 0)),
    ("10 pixels past the left edge", "-150", "1500", (-10, 100)),
    ("more than half of the strip past the left edge", "-1650", "1500", (0, 100)),
    ("X=-1e30", "-1e30", "1500", (0, 100)),
    ("X=1e30", "1e30", "1500", (1280 - 216, 100)),
    ("Y=-1e30", "1500", "-1e30", (100, 0)),
    ("X=-1e30, Y=-1e30", "-1e30", "-1e30", (0, 0)),
    ("Y=1e30", "1500", "1e30", (100, 1024 - 377)),
]

# The main window's X (twips); History opens 3500 twips to its right, level
# with its top, the About box 1000 twips lower: "kept" there, or "left":
# where moving them wholly onto the screen would put them over the main
# window, on its left, as far off as they were asked on its right.
SECONDARY_CASES = [
    ("both wholly on the screen", 1500, "kept"),
    ("more than half of their strips on the screen", 13500, "kept"),  # History at 1133 px
    ("less than half of their strips on the screen", 15000, "left"),  # History asked at 1233 px
    ("the main window at the right edge", 15960, "left"),  # History asked at 1297 px
]


def outer_geometry(display, window):
    """The window's place and size with the window manager's frame, as on
    the screen (xwininfo's absolute position, which xdotool gets wrong for a
    framed window)."""
    values = {}
    for line in display.run(["xwininfo", "-id", str(window)]).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    left = right = top = bottom = 0
    extents = display.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], check_rc=False)
    if "=" in extents:
        left, right, top, bottom = [int(v) for v in extents.split("=")[1].split(",")]
    return (int(values["Absolute upper-left X"]) - left, int(values["Absolute upper-left Y"]) - top,
            int(values["Width"]) + left + right, int(values["Height"]) + top + bottom)


def settings_text(x, y, his=0):
    return "[INIT_XY]\r\nX=%s\r\nY=%s\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=%d\r\n" % (x, y, his)


def main_cases(program_path, display, where):
    for what, x, y, shown in MAIN_CASES:
        if where == "openbox" and what in OPENBOX_MOVES:
            continue
        what = "%s, %s" % (what, where)
        program = Program(program_path, display, settings_text(x, y))
        try:
            program.start()
            at = program.geometry(program.main_window())[:2]
            check(at == shown, "%s: shown at %r, not %r" % (what, at, shown))
            program.signal(SIGNALS["TERM"])
            program.wait()
            settings = program.settings()
            check((settings["INIT_XY/X"], settings["INIT_XY/Y"]) == (str(shown[0] * 15), str(shown[1] * 15)),
                  "%s: stored %r" % (what, settings))
        finally:
            program.close()


def window_titled(program, title):
    return next((w for w in program.windows() if program.title(w) == title), None)


def check_placed(what, place, beside, how, main):
    x, y, width, height = place
    if how == "kept":
        check((x, y) == beside, "%s: at %r, not kept at %r" % (what, (x, y), beside))
    else:
        main_x, _, main_width, _ = main
        gap = beside[0] - (main_x + main_width)
        left = (main_x - gap - width, beside[1])
        check((x, y) == left, "%s: at %r (%dx%d), not on the main window's left at %r" % (what, (x, y), width, height, left))


def secondary_cases(program_path, display, where):
    for what, x, how in SECONDARY_CASES:
        what = "%s, %s" % (what, where)
        program = Program(program_path, display, settings_text(x, 1500, his=1))
        try:
            program.start()
            check(wait_for(lambda: window_titled(program, "History List")), "%s: History did not open" % what)
            main = program.geometry(program.main_window())
            main_x, main_y = main[:2]
            check((main_x, main_y) == (x // 15, 100), "%s: the main window is at %r" % (what, (main_x, main_y)))
            history = window_titled(program, "History List")
            check_placed("%s: History" % what, outer_geometry(display, history), (main_x + 233, main_y), how, main)
            program.type_keys("a")
            check(wait_for(lambda: window_titled(program, "About")), "%s: the About box did not open" % what)
            about = window_titled(program, "About")
            check_placed("%s: About" % what, outer_geometry(display, about), (main_x + 233, main_y + 67), how, main)
            program.signal(SIGNALS["TERM"])
            program.wait()
        finally:
            program.close()


def main():
    for where, manager in (("no window manager", None), ("openbox", ["openbox", "--sm-disable"])):
        display = Display(screen="%dx%dx24" % SCREEN, window_manager=manager)
        try:
            main_cases(sys.argv[1], display, where)
            secondary_cases(sys.argv[1], display, where)
        finally:
            display.close()
    print("ok")


main()
