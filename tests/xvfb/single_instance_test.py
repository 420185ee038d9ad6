#!/usr/bin/env python3
"""One window per settings file, on a real X display under openbox: a second
start over the same settings file brings the running window forward (restored
when minimised, made active with the start's startup id) and ends with status
0 without a window of its own; --new-instance opens a second window anyway; a
copy with another settings file has its own; a program killed without its
close leaves nothing in the way of the next start."""
import os
import signal
import subprocess
import sys
import time

from xsession import SIGNALS, START_TIMEOUT, Display, Program, check, fail, wait_for

SETTINGS = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"


def start_again(program, *args, env=None):
    """The same program over the same settings file, as a second start."""
    return subprocess.Popen([program.path, *args], env=dict(program.env, **(env or {})),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def ended(process, what, timeout=10):
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        fail("%s: the second start did not end" % what)
    check(process.returncode == 0, "%s: the second start ended with %d: %s" % (what, process.returncode, err))
    return out, err


def windows_of(display, pid):
    out = display.xdotool("search", "--onlyvisible", "--pid", pid, check_rc=False)
    return [int(w) for w in out.split()]


def active_window(display):
    out = display.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], check_rc=False)
    try:
        return int(out.split("#")[1].split(",")[0].strip(), 16)
    except (IndexError, ValueError):
        return None


def main():
    display = Display(window_manager=["openbox", "--sm-disable"])
    first = Program(sys.argv[1], display, SETTINGS)
    other = Program(sys.argv[1], display, SETTINGS)
    try:
        first.start()
        window = first.main_window()
        sockets = [name for name in os.listdir(first.folder) if name.endswith(".socket")]
        check(len(sockets) == 1, "no socket of the running program in its runtime folder: %r" % os.listdir(first.folder))

        # A second start: no window of its own, status 0, the first goes on.
        second = start_again(first)
        ended(second, "a second start")
        check(windows_of(display, second.pid) == [], "the second start showed a window")
        check(first.process.poll() is None, "the running program ended")
        check(first.windows() == [window], "the running program's windows changed: %r" % first.windows())

        # Minimised, it comes back.
        display.xdotool("windowminimize", "--sync", window)
        check(wait_for(lambda: first.windows() == []), "the window did not minimise")
        ended(start_again(first), "a start while minimised")
        check(wait_for(lambda: first.windows() == [window]), "the minimised window was not restored")

        # Behind another program's window, it comes forward and is active,
        # with the startup id the desktop gave the start.
        other.start()
        other_window = other.main_window()
        check(wait_for(lambda: active_window(display) == other_window), "the other window is not active")
        ended(start_again(first, env={"DESKTOP_STARTUP_ID": "zandrel-test-%d_TIME0" % os.getpid()}),
              "a start with a startup id")
        check(wait_for(lambda: active_window(display) == window),
              "the running window is not active after the second start (active: %r)" % active_window(display))
        # The keys reach it.
        first.type_keys("KP_1")

        # --new-instance: a window of its own beside the running one.
        third = start_again(first, "--new-instance")
        check(wait_for(lambda: windows_of(display, third.pid) != [], START_TIMEOUT), "--new-instance opened no window")
        check(first.windows() == [window], "--new-instance touched the running window")
        third.send_signal(signal.SIGTERM)
        ended(third, "--new-instance")

        # Killed without its close, the program leaves its socket behind;
        # the next start opens its window all the same.
        first.process.kill()
        first.process.wait()
        first.start()
        check(first.main_window() is not None, "no window after a killed program")
        ended(start_again(first), "a second start after the restart")
        first.signal(SIGNALS["TERM"])
        first.wait()
        check([n for n in os.listdir(first.folder) if n.endswith(".socket")] == [],
              "the socket stayed after the program ended")
        other.signal(SIGNALS["TERM"])
        other.wait()
    finally:
        first.close()
        other.close()
        display.close()
    print("single instance: ok")


if __name__ == "__main__":
    main()
