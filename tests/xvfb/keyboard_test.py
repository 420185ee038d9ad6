#!/usr/bin/env python3
"""The keyboard's letters are physical keys under any layout: under a Russian
layout the keys printed L, A and F (Cyrillic de, ef, a) open History, the
About box and the quit question; a Latin layout (German, French) keeps the
letter printed on the key; with a Latin layout after a non-Latin one, that
layout's letters count."""
import sys

from xsession import Display, Program, check, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"

# layout, then (the key pressed by its US letter, windows shown after it)
CASES = [
    ("ru", [("L", 2), ("A", 3), ("F", 4)]),  # Cyrillic de, ef, a: History, About, the quit question
    ("ru,fr", [("Q", 2)]),  # Cyrillic shorti, French A: the About box
    ("ru", [("Q", 1), ("L", 2)]),  # ... and US Q, nothing, without French
    ("de", [("L", 2), ("A", 3), ("F", 4)]),
    ("fr", [("A", 1), ("Q", 2)]),  # the key printed A in the US is French Q, nothing; French A is About
    ("us", [("L", 2), ("A", 3)]),
]


def main():
    display = Display()
    try:
        for layout, presses in CASES:
            display.run(["setxkbmap", "-layout", layout])
            program = Program(sys.argv[1], display, STORED)
            try:
                program.start()
                for key, shown in presses:
                    program.press_physical(key)
                    # A key that must do nothing is given time to do something.
                    wait_for(lambda: len(program.windows()) == shown, 3 if shown > 1 else 0.5)
                    count = len(program.windows())
                    check(count == shown, "layout %s, key %s: %d windows, not %d" % (layout, key, count, shown))
            finally:
                program.close()
    finally:
        display.close()
    print("ok")


main()
