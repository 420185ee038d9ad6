#!/usr/bin/env python3
"""What the windows tell the window manager, read back with xprop under
openbox: the History window, the About box and the message boxes offer no
minimise and no maximise command (openbox's _NET_WM_ALLOWED_ACTIONS, so its
title bars show only the close button); History and About have no task-bar
entry, also after being hidden and shown again; the borderless main window
keeps its own entry and can be minimised. The message boxes carry the
program's icon (given once the main window is up)."""
import sys

from xsession import Display, Program, check, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=1\r\n"


def atoms(display, window, name):
    out = display.run(["xprop", "-id", str(window), name], check_rc=False)
    if "=" not in out:
        return set()
    return {atom.strip() for atom in out.split("=", 1)[1].split(",") if atom.strip()}


def has_icon(display, window):
    out = display.run(["xprop", "-id", str(window), "-len", "16", "_NET_WM_ICON"], check_rc=False)
    return "=" in out


def window_titled(program, title):
    return next((w for w in program.windows() if program.title(w) == title), None)


def check_secondary(display, window, what, in_task_bar):
    # openbox writes its allowed actions once it manages the window.
    check(wait_for(lambda: "_NET_WM_ACTION_CLOSE" in atoms(display, window, "_NET_WM_ALLOWED_ACTIONS")),
          "%s: openbox set no allowed actions" % what)
    actions = atoms(display, window, "_NET_WM_ALLOWED_ACTIONS")
    for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                   "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_RESIZE"):
        check(action not in actions, "%s: %s allowed (%s)" % (what, action, sorted(actions)))
    check("_NET_WM_ACTION_MOVE" in actions, "%s: cannot be moved (%s)" % (what, sorted(actions)))
    if in_task_bar is not None:
        states = atoms(display, window, "_NET_WM_STATE")
        check(("_NET_WM_STATE_SKIP_TASKBAR" in states) != in_task_bar, "%s: task bar state %s" % (what, sorted(states)))


def main():
    display = Display(window_manager=["openbox", "--sm-disable"])
    program = Program(sys.argv[1], display, STORED)
    try:
        program.start()
        check(wait_for(lambda: window_titled(program, "History List")), "History did not open")
        main_window = program.main_window()

        check_secondary(display, window_titled(program, "History List"), "History", in_task_bar=False)
        program.type_keys("a")
        check(wait_for(lambda: window_titled(program, "About")), "the About box did not open")
        check_secondary(display, window_titled(program, "About"), "About", in_task_bar=False)

        # Hidden and shown again: openbox dropped the window's state when it was hidden.
        program.type_keys("l")
        check(wait_for(lambda: window_titled(program, "History List") is None), "History did not hide")
        program.type_keys("l")
        check(wait_for(lambda: window_titled(program, "History List")), "History did not open again")
        check_secondary(display, window_titled(program, "History List"), "History shown again", in_task_bar=False)

        # The main window: its own task-bar entry, minimised by its own key.
        states = atoms(display, main_window, "_NET_WM_STATE")
        check("_NET_WM_STATE_SKIP_TASKBAR" not in states, "the main window skips the task bar: %s" % sorted(states))
        check("_NET_WM_ACTION_MINIMIZE" in atoms(display, main_window, "_NET_WM_ALLOWED_ACTIONS"),
              "the main window cannot be minimised")

        # 1 / 0 = opens the division-by-zero message.
        program.type_keys("KP_1", "KP_Divide", "KP_0", "Return")
        check(wait_for(lambda: window_titled(program, "Zandrel")), "no message box")
        box = window_titled(program, "Zandrel")
        check_secondary(display, box, "the message box", in_task_bar=None)
        check("_NET_WM_STATE_MODAL" in atoms(display, box, "_NET_WM_STATE"), "the message box is not modal")
        check(has_icon(display, box), "the message box has no icon")
        display.xdotool("windowfocus", "--sync", box, check_rc=False)
        display.xdotool("key", "Return")
        check(wait_for(lambda: window_titled(program, "Zandrel") is None), "the message box did not close on Return")

        program.signal(15)
        rc, _, err = program.wait()
        check(rc == 0, "exit status %d: %s" % (rc, err))
    finally:
        program.close()
        display.close()
    print("ok")


main()
