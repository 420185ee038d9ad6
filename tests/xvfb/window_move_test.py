#!/usr/bin/env python3
"""The borderless main window moved by a press and drag on its title strip,
with the pointer on a real X display: under openbox (the window manager
moves it) and without a window manager (the window follows the pointer
itself). A click without a drag leaves it where it is; the place it was
dragged to is what the close stores, and where the next start opens it."""
import sys
import time

from xsession import SIGNALS, Display, Program, check, wait_for

SETTINGS = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"


def drag(display, start, delta, steps=12):
    x, y = start
    display.xdotool("mousemove", "--sync", x, y)
    display.xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        display.xdotool("mousemove", x + delta[0] * i // steps, y + delta[1] * i // steps)
        time.sleep(0.03)
    time.sleep(0.1)
    display.xdotool("mouseup", 1)


def case(program_path, display, where):
    program = Program(program_path, display, SETTINGS)
    try:
        program.start()
        window = program.main_window()
        check(wait_for(lambda: program.geometry(window)[:2] == (100, 100)),
              "%s: not opened at (100, 100) but %r" % (where, program.geometry(window)[:2]))
        # The middle of the title strip (120..2655 twips across, 120..435 down).
        strip = (100 + 92, 100 + 18)

        # A click on the strip moves nothing.
        display.xdotool("mousemove", "--sync", *strip)
        display.xdotool("click", 1)
        time.sleep(0.3)
        check(program.geometry(window)[:2] == (100, 100), "%s: a click moved the window to %r" % (where, program.geometry(window)[:2]))

        drag(display, strip, (300, 200))
        check(wait_for(lambda: program.geometry(window)[:2] == (400, 300)),
              "%s: dragged by (300, 200), the window is at %r" % (where, program.geometry(window)[:2]))
        # The mouse and the keys work on after the drag: a click on HIS
        # opens the History window.
        display.xdotool("mousemove", "--sync", 400 + 108, 300 + 108)
        display.xdotool("click", 1)
        check(wait_for(lambda: any(program.title(w) == "History List" for w in program.windows())),
              "%s: a click on HIS after the drag opened no History window" % where)
        program.type_keys("KP_1", "KP_3")
        program.signal(SIGNALS["TERM"])
        program.wait()
        settings = program.settings()
        check((settings["INIT_XY/X"], settings["INIT_XY/Y"]) == ("6000", "4500"), "%s: stored %r" % (where, settings))

        program.start()
        window = program.main_window()
        check(wait_for(lambda: program.geometry(window)[:2] == (400, 300)),
              "%s: opened again at %r" % (where, program.geometry(window)[:2]))
        program.signal(SIGNALS["TERM"])
        program.wait()
    finally:
        program.close()


def main():
    for where, manager in (("no window manager", None), ("openbox", ["openbox", "--sm-disable"])):
        display = Display(window_manager=manager)
        try:
            case(sys.argv[1], display, where)
        finally:
            display.close()
    print("window move: ok")


if __name__ == "__main__":
    main()
