#!/usr/bin/env python3
"""Paste from hostile clipboard owners on a real X display.

An owner that sends its text in parts (INCR) gets one second for all of it:
one byte every 0.9 s is given up with the refusal beep, the transfer is
dropped (the window the parts go to is gone), and a key typed meanwhile is
taken after it. A text larger than the window takes (100 MB of "0" in
parts, 3 MB in one piece) is dropped as soon as that shows, with the beep.
An answer that is no text (an image, a number, an answer about another
selection, parts typed as an image) pastes nothing and beeps, whatever its
bytes say; the text types (UTF-8, Latin-1, text/plain, a text in quick
parts, a megabyte of leading zeros) paste. The value shown before a refused
paste is still there after it."""
import sys
import time

from x_clients import Bells, HostileOwner, clipboard_text, offer_with_xclip
from xsession import Display, Program, check, wait_for

STORED = "[INIT_XY]\r\nX=100\r\nY=100\r\n[INIT_MODE]\r\nHMS=1\r\nHIS=0\r\n"
MB = 1 << 20


def copies(program, display, expected):
    """Whether C (copy) puts `expected` on the clipboard."""
    program.type_keys("c")
    return wait_for(lambda: clipboard_text(display) == expected) or clipboard_text(display)


class Session:
    """The program in seconds mode, 5 on its display, and the bells."""

    def __init__(self, program_path, display):
        self.display = display
        self.program = Program(program_path, display, STORED)
        self.program.start()
        self.bells = Bells(display)

    def paste_from(self, answer, typed_meanwhile=()):
        """Ctrl+V with `answer`'s owner holding the clipboard, 5 shown
        before; the owner and whether the paste beeped."""
        self.program.type_keys("Home", "KP_5")  # AC, then 5
        check(copies(self.program, self.display, "5") is True, "5 is not shown before the paste")
        owner = HostileOwner(self.display, answer)
        rung = self.bells.rung()
        self.program.type_keys("ctrl+v", *typed_meanwhile)
        return owner, rung

    def close(self):
        self.bells.close()
        self.program.close()


def refused(session, case, answer):
    owner, rung = session.paste_from(answer)
    try:
        check(wait_for(lambda: session.bells.rung() > rung), "%s: the paste did not beep" % case)
        value = copies(session.program, session.display, "5")
        check(value is True, "%s: %r copied after the refused paste, not 5" % (case, value))
        return owner
    finally:
        owner.close()


def accepted(session, case, answer, expected):
    owner, rung = session.paste_from(answer)
    try:
        value = copies(session.program, session.display, expected)
        check(value is True, "%s: %r copied after the paste, not %r" % (case, value, expected))
        check(session.bells.rung() == rung, "%s: a paste that arrived beeped" % case)
    finally:
        owner.close()


def slow_parts(session):
    case = "one byte every 0.9 s"
    started = time.monotonic()
    owner, rung = session.paste_from(("parts", "UTF8_STRING", b"5", None, 0.9), typed_meanwhile=["l"])
    try:
        check(wait_for(lambda: session.bells.rung() > rung), "%s: the paste did not beep" % case)
        gave_up = time.monotonic() - started
        check(wait_for(lambda: len(session.program.windows()) == 2), "%s: the L typed meanwhile was not taken" % case)
        check(wait_for(owner.dropped.is_set), "%s: the transfer was not dropped" % case)
        print("%s: given up with a beep after %.2f s, %d bytes sent" % (case, gave_up, owner.sent))
    finally:
        owner.close()
    session.program.type_keys("l")
    check(wait_for(lambda: len(session.program.windows()) == 1), "History did not close")
    value = copies(session.program, session.display, "5")
    check(value is True, "%s: %r copied after the refused paste, not 5" % (case, value))


def too_large(session):
    owner = refused(session, "100 MB of 0 in parts of 1 MB",
                    ("parts", "UTF8_STRING", b"0" * MB, 100, 0, MB))
    check(owner.dropped.is_set(), "100 MB of 0: the transfer was not dropped")
    # The program stops within a part or two of its largest text.
    check(owner.sent <= 8 * MB, "100 MB of 0: %d MB sent before the program dropped it" % (owner.sent // MB))
    print("100 MB of 0 in parts: dropped after %d MB sent" % (owner.sent // MB))
    refused(session, "3 MB of 0 in one piece", ("whole", "UTF8_STRING", 8, b"0" * (3 * MB)))


def not_text(session):
    for case, answer in [
        ("45 typed image/png", ("whole", "image/png", 8, b"45")),
        ("45 typed INTEGER", ("whole", "INTEGER", 8, b"45")),
        ("the number 45", ("whole", "INTEGER", 32, [45])),
        ("atoms", ("whole", "ATOM", 32, [31])),
        ("an answer about PRIMARY", ("other selection", b"45")),
        ("parts typed image/png", ("parts", "image/png", b"45", 1, 0)),
    ]:
        refused(session, case, answer)


def text(session):
    for case, answer, expected in [
        ("UTF-8", ("whole", "UTF8_STRING", 8, b"45"), "45"),
        ("Latin-1", ("whole", "STRING", 8, b"45"), "45"),
        ("text/plain;charset=utf-8", ("whole", "text/plain;charset=utf-8", 8, b"45"), "45"),
        ("three quick parts", ("parts", "UTF8_STRING", b"4", 3, 0.05), "444"),
    ]:
        accepted(session, case, answer, expected)
    # A megabyte of leading zeros is 0 typed once.
    session.program.type_keys("Home", "KP_5")
    offer_with_xclip(session.display, "0" * 1000000 + "45")
    session.program.type_keys("ctrl+v")
    value = copies(session.program, session.display, "45")
    check(value is True, "a megabyte of zeros before 45: %r copied, not 45" % value)


def main():
    display = Display()
    session = None
    try:
        session = Session(sys.argv[1], display)
        slow_parts(session)
        too_large(session)
        not_text(session)
        text(session)
    finally:
        if session:
            session.close()
        display.close()
    print("ok")


main()
