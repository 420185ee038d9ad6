#!/usr/bin/env python3
"""The frameless main window at its stored place on a real 1280x1024 screen:
kept while its title strip is on the screen, else moved the shortest way
wholly onto it; the place it was moved to is what the next close stores."""
import sys

from xsession import SIGNALS, Display, Program, check

CASES = [
    # stored X, Y (twips), shown at (pixels)
    ("wholly on the screen", 1500, 1500, (100, 100)),
    ("the title strip on, the rest below the edge", 1500, 14850, (100, 990)),
    ("only the corner pixel on the screen", 19185, 15345, (1280 - 216, 1024 - 377)),
    ("above and left of the screen", -1500, -300, (0, 0)),
]


def main():
    display = Display(screen="1280x1024x24")
    try:
        for what, x, y, shown in CASES:
            stored = "[INIT_XY]\r\nX=%d\r\nY=%d\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n" % (x, y)
            program = Program(sys.argv[1], display, stored)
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
    finally:
        display.close()
    print("ok")


main()
