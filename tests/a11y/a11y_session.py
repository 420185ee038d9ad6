"""What the screen-reader tests share: checks that are counted, waiting for
a condition, an Xvfb of their own, walking the accessibility tree, and a
session bus of their own for the accessibility bus to live on."""

import os
import subprocess
import sys
import time

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def wait_for(condition, seconds=10):
    """The condition's first true value within the time, else its last."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


def start_xvfb():
    """An Xvfb on a display number it picks itself: the process and ":N"."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def stop(processes):
    """Ends the processes, the last started first."""
    for p in reversed(processes):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def pump(GLib):
    for _ in range(50):
        GLib.MainContext.default().iteration(False)


def main(script, doc, inner):
    """`script PROGRAM`: runs itself again under a session bus of its own,
    then inner(PROGRAM); exits with 1 if any check failed."""
    if len(sys.argv) < 2:
        raise SystemExit(doc)
    program = os.path.abspath(sys.argv[1])
    if len(sys.argv) == 2:
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, os.path.abspath(script), program, "--inner"])
    inner(program)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        sys.exit(1)
