#!/usr/bin/env python3
"""Paste and the clipboard keeper on a real X display.

A program that owns the clipboard and never answers (a hung application),
or stops half way through a large text, does not hold up the window: the
paste is asked for once and given up with the refusal beep, a key typed
meanwhile is taken after it, three Ctrl+V and a SIGTERM end the program at
once with its settings stored. A paste from an owner that answers (xclip, a
text large enough to come in parts, the program's own copy) enters the
text, and the key typed right after it (C, copy) sees the pasted value. At exit, a clipboard keeper that
never answers does not hold up the end, and one that answers keeps the
copied value after the program has gone."""
import ctypes
import signal
import subprocess
import sys
import threading
import time

from x_clients import (SELECTION_NOTIFY, SELECTION_REQUEST, X11, Bells, Client, SelectionRequestEvent,
                       clipboard_text, offer_with_xclip)
from xsession import Display, Program, check, fail, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"
WITH_HISTORY = {"INIT_XY/X": "1500", "INIT_XY/Y": "1500", "INIT_MODE/HMS": "0", "INIT_MODE/HIS": "1"}


class SilentOwner(Client):
    """Owns a selection and never answers a request for it, or answers one
    by announcing a large text in parts and then sends none."""

    def __init__(self, display, selection):
        super().__init__(display)
        self.own(selection)
        self.requests = []  # (selection, target) names, as they came
        self.unanswered = []

    def received(self):
        names = {}
        for event in self.events():
            if event.type == SELECTION_REQUEST:
                self.unanswered.append(SelectionRequestEvent.from_buffer_copy(event.request))
                self.requests.append(tuple(names.setdefault(a, self.atom_name(a))
                                           for a in (event.request.selection, event.request.target)))
        return self.requests

    def announce_parts(self):
        """Answers the first request that has come with the start of a
        transfer in parts (INCR), of which no part follows."""
        check(wait_for(self.received), "no request came")
        request = self.unanswered.pop(0)
        size = (ctypes.c_long * 1)(1 << 20)
        X11.XChangeProperty(self.dpy, request.requestor, request.property, self.atom("INCR"), 32, 0, size, 1)
        self.notify(request, request.property)

    def atom_name(self, atom):
        X11.XGetAtomName.restype, X11.XGetAtomName.argtypes = ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_ulong]
        pointer = X11.XGetAtomName(self.dpy, atom)
        name = ctypes.string_at(pointer).decode()
        X11.XFree(pointer)
        return name


class Keeper(Client):
    """A clipboard keeper that answers: asked to save the clipboard, it takes
    the text, owns the clipboard when its owner lets it go, and hands the
    text to whoever asks. Runs in a thread of its own."""

    def __init__(self, display):
        super().__init__(display)
        self.names = {n: self.atom(n) for n in ("CLIPBOARD", "CLIPBOARD_MANAGER", "SAVE_TARGETS", "UTF8_STRING",
                                                "TARGETS", "KEPT", "NULL")}
        self.own("CLIPBOARD_MANAGER")
        self.saved = None
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        n = self.names
        pending = None  # the SAVE_TARGETS request being answered
        while True:
            event = self.next_event(self.stop)
            if event is None:
                return
            if event.type == SELECTION_REQUEST:
                r = event.request
                if r.selection == n["CLIPBOARD_MANAGER"] and r.target == n["SAVE_TARGETS"]:
                    pending = SelectionRequestEvent.from_buffer_copy(r)
                    X11.XConvertSelection(self.dpy, n["CLIPBOARD"], n["UTF8_STRING"], n["KEPT"], self.window, 0)
                    X11.XFlush(self.dpy)
                elif r.selection == n["CLIPBOARD"] and r.target == n["UTF8_STRING"] and self.saved is not None:
                    buffer = ctypes.create_string_buffer(self.saved, len(self.saved))
                    X11.XChangeProperty(self.dpy, r.requestor, r.property, n["UTF8_STRING"], 8, 0, buffer,
                                        len(self.saved))
                    self.notify(r, r.property)
                elif r.selection == n["CLIPBOARD"] and r.target == n["TARGETS"]:
                    atoms = (ctypes.c_ulong * 2)(n["TARGETS"], n["UTF8_STRING"])
                    X11.XChangeProperty(self.dpy, r.requestor, r.property, 4, 32, 0, atoms, 2)  # XA_ATOM
                    self.notify(r, r.property)
                else:
                    self.notify(r, 0)
            elif event.type == SELECTION_NOTIFY and pending is not None:
                if event.selection.property:
                    self.saved = self.read_property(self.window, n["KEPT"])
                    X11.XSetSelectionOwner(self.dpy, n["CLIPBOARD"], self.window, 0)
                X11.XChangeProperty(self.dpy, pending.requestor, pending.property, n["NULL"], 32, 0, None, 0)
                self.notify(pending, pending.property if self.saved is not None else 0)
                pending = None

    def close(self):
        self.stop.set()
        self.thread.join()
        super().close()



def copies(program, display, expected):
    """Whether the program's C key puts `expected` on the clipboard (read
    back through the clipboard, which holds something else before)."""
    program.type_keys("c")
    return wait_for(lambda: clipboard_text(display) == expected) or clipboard_text(display)


def start(program_path, display):
    program = Program(program_path, display, STORED)
    program.start()
    program.type_keys("l")  # History shown: HIS=1 to be stored
    check(wait_for(lambda: len(program.windows()) == 2), "History did not open")
    return program


# --- The cases. ---

def silent_owner_then_sigterm(program_path, display):
    program = start(program_path, display)
    owner = SilentOwner(display, "CLIPBOARD")
    try:
        started = time.monotonic()
        program.type_keys("ctrl+v", "ctrl+v", "ctrl+v")
        program.signal(signal.SIGTERM)
        rc, _, err = program.wait()
        took = time.monotonic() - started
        check(rc == 0, "three pastes from a silent owner, then SIGTERM: exit status %d, stderr: %s" % (rc, err))
        check(program.settings() == WITH_HISTORY, "settings %r" % program.settings())
        asked = owner.received()
        check(1 <= len(asked) <= 3 and all(a == ("CLIPBOARD", "UTF8_STRING") for a in asked),
              "the silent owner was asked %r for three pastes" % asked)
        print("three pastes from a silent owner, then SIGTERM: ended after %.2f s, %d requests" % (took, len(asked)))
    finally:
        owner.close()
        program.close()


def owner_that_stalls(program_path, display, in_parts):
    case = "an owner that stops after announcing parts" if in_parts else "an owner that does not answer"
    program = start(program_path, display)
    owner = SilentOwner(display, "CLIPBOARD")
    bells = Bells(display)
    try:
        started = time.monotonic()
        program.type_keys("ctrl+v")
        if in_parts:
            owner.announce_parts()
        program.type_keys("l")  # typed while the paste waits: History hidden after it
        check(wait_for(bells.rung), "%s: the paste did not beep" % case)
        gave_up = time.monotonic() - started
        check(wait_for(lambda: len(program.windows()) == 1), "%s: the window did not take L" % case)
        answered = time.monotonic() - started
        check(owner.received() == [("CLIPBOARD", "UTF8_STRING")], "%s: asked %r" % (case, owner.requests))
        # Another paste once the first has been given up: asked once more.
        program.type_keys("ctrl+v")
        check(wait_for(lambda: bells.rung() == 2), "%s: the second paste did not beep" % case)
        check(owner.received() == [("CLIPBOARD", "UTF8_STRING")] * 2, "%s: asked %r" % (case, owner.requests))
        print("paste from %s: given up with a beep after %.2f s, the L typed meanwhile taken after %.2f s"
              % (case, gave_up, answered))
        program.signal(signal.SIGTERM)
        rc, _, err = program.wait()
        check(rc == 0, "%s: exit status %d, stderr: %s" % (case, rc, err))
    finally:
        bells.close()
        owner.close()
        program.close()


def pastes_that_arrive(program_path, display):
    program = start(program_path, display)
    bells = Bells(display)
    try:
        cases = [
            ("a duration from xclip", "1:30:15.5", "13015.5"),
            # What people paste from elsewhere: units, a Japanese input
            # method's full-width digits, a decimal comma.
            ("a duration with units", "1h 30m 15.5s", "13015.5"),
            ("minutes alone", "90m", "13000"),
            ("full-width digits and colon", "\uff11\uff1a\uff13\uff10", "130"),
            ("a decimal comma", "1:30,25", "130.25"),
            # Larger than one X request: xclip sends it in parts.
            ("a number among a megabyte of blanks", " " * 600000 + "45\n" + " " * 600000, "45"),
        ]
        for case, text, copied in cases:
            program.type_keys("Home")  # AC
            offer_with_xclip(display, text)
            program.type_keys("ctrl+v")
            value = copies(program, display, copied)
            check(value is True, "%s: %r copied after the paste, not %r" % (case, value, copied))
        # The program's own copy (45), pasted as both operands: 45 s + 45 s.
        program.type_keys("Home", "ctrl+v", "KP_Add", "ctrl+v", "KP_Enter")
        value = copies(program, display, "130")
        check(value is True, "its own copy pasted twice and added: %r copied, not 1 min 30 s" % value)
        check(bells.rung() == 0, "a paste that arrived beeped")
        program.signal(signal.SIGTERM)
        rc, _, err = program.wait()
        check(rc == 0, "exit status %d, stderr: %s" % (rc, err))
    finally:
        bells.close()
        program.close()


def exit_with_keeper(program_path, display, answers):
    program = start(program_path, display)
    keeper = Keeper(display) if answers else SilentOwner(display, "CLIPBOARD_MANAGER")
    try:
        program.type_keys("KP_7", "KP_Add", "KP_5")
        value = copies(program, display, "5")
        check(value is True, "%r copied, not 5" % value)
        started = time.monotonic()
        program.signal(signal.SIGTERM)
        rc, _, err = program.wait()
        took = time.monotonic() - started
        case = "a keeper that answers" if answers else "a keeper that does not answer"
        check(rc == 0, "%s: exit status %d, stderr: %s" % (case, rc, err))
        check(program.settings() == WITH_HISTORY, "%s: settings %r" % (case, program.settings()))
        check("clipboard manager" not in err, "%s: the exit waited for the keeper: %s" % (case, err.strip()))
        if answers:
            check(clipboard_text(display) == "5", "the keeper does not have the copied value")
        else:
            check(keeper.received() == [("CLIPBOARD_MANAGER", "SAVE_TARGETS")],
                  "the keeper was asked %r" % keeper.requests)
        print("exit with %s: %.2f s after SIGTERM" % (case, took))
    finally:
        keeper.close()
        program.close()


def main():
    display = Display()
    try:
        silent_owner_then_sigterm(sys.argv[1], display)
        owner_that_stalls(sys.argv[1], display, in_parts=False)
        owner_that_stalls(sys.argv[1], display, in_parts=True)
        pastes_that_arrive(sys.argv[1], display)
        exit_with_keeper(sys.argv[1], display, answers=False)
        exit_with_keeper(sys.argv[1], display, answers=True)
    finally:
        display.close()
    print("ok")


main()
