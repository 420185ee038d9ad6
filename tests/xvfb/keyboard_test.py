#!/usr/bin/env python3
"""The keyboard's letters are physical keys under any layout: under a Russian
layout the keys printed L, A and F (Cyrillic de, ef, a) open History, the
About box and the quit question; so do they where they type vowel signs or
tone marks (Hindi, Myanmar, Lao), and U switches to H:M:S-Unit under Thai,
where it types a vowel sign; a Latin layout (German, French) keeps the
letter printed on the key; with a Latin layout after a non-Latin one, that
layout's letters count."""
import signal
import sys

from xsession import PC_KEYCODES, Display, Program, check, wait_for

PC_KEYCODES.setdefault("U", 30)  # the key printed U on a PC keyboard

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"

# layout, then (the key pressed by its US letter, windows shown after it),
# then the mode stored when SIGTERM ends the program (None: not looked at)
CASES = [
    ("ru", [("L", 2), ("A", 3), ("F", 4)]),  # Cyrillic de, ef, a: History, About, the quit question
    ("in", [("L", 2), ("A", 3), ("F", 4)]),  # Devanagari la; vowel signs o and i
    ("mm", [("L", 2), ("A", 3), ("F", 4)]),  # Myanmar vowel signs and the asat
    ("la", [("L", 2), ("A", 3), ("F", 4)]),  # Lao vowel sign ii on A
    ("th", [("L", 2), ("U", 2)], "2"),  # Thai sara ii on U: Auto/Unit
    ("ru,fr", [("Q", 2)]),  # Cyrillic shorti, French A: the About box
    ("ru", [("Q", 1), ("L", 2)]),  # ... and US Q, nothing, without French
    ("de", [("L", 2), ("A", 3), ("F", 4)]),
    ("fr", [("A", 1), ("Q", 2)]),  # the key printed A in the US is French Q, nothing; French A is About
    ("us", [("L", 2), ("A", 3)]),
]


def main():
    display = Display()
    try:
        for layout, presses, *stored in CASES:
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
                if stored:
                    program.signal(signal.SIGTERM)
                    rc, _, err = program.wait()
                    check(rc == 0, "layout %s: exit status %d, stderr: %s" % (layout, rc, err))
                    mode = (program.settings() or {}).get("INIT_MODE/HMS")
                    check(mode == stored[0], "layout %s: mode %r stored, not %r" % (layout, mode, stored[0]))
            finally:
                program.close()
    finally:
        display.close()
    print("ok")


main()
