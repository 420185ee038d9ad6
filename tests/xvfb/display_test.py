#!/usr/bin/env python3
"""No display to open (none set, a display that does not answer, a platform
that does not exist): one line on standard error naming it and what to do,
exit status 1, no crash, the settings file untouched. And the X server going
away under a running program: this session's settings are stored as a
system close stores them, exit status 1 with one line."""
import os
import subprocess
import sys

from xsession import Display, Program, check, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"


def unused_display():
    n = 200
    while os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        n += 1
    return ":%d" % n


def no_display_cases(program_path):
    dead = unused_display()
    cases = [
        ("no DISPLAY", {}, ["DISPLAY"]),
        ("a dead display", {"DISPLAY": dead}, [dead]),
        ("an unknown platform", {"QT_QPA_PLATFORM": "nosuchplatform"}, ["nosuchplatform"]),
    ]
    for case, env, named in cases:
        program = Program(program_path, None, STORED)
        try:
            full = {k: v for k, v in program.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
            full.update(env)
            result = subprocess.run([program.path], env=full, capture_output=True, text=True, timeout=20)
            lines = result.stderr.strip().splitlines()
            check(result.returncode == 1, "%s: exit status %d (stderr %r)" % (case, result.returncode, result.stderr))
            check(len(lines) == 1, "%s: not one line: %r" % (case, result.stderr))
            for text in named + ["--batch", "QT_QPA_PLATFORM=offscreen"]:
                check(text in lines[0], "%s: %r not in %r" % (case, text, lines[0]))
            with open(program.ini, newline="") as f:
                check(f.read() == STORED, "%s: the settings file changed" % case)
            check(sorted(os.listdir(program.folder)) == sorted(["home", os.path.basename(program.path),
                                                                os.path.basename(program.ini)]),
                  "%s: left %r" % (case, os.listdir(program.folder)))
        finally:
            program.close()


def display_lost(program_path):
    display = Display()
    program = Program(program_path, display, STORED)
    try:
        program.start()
        program.type_keys("l")
        check(wait_for(lambda: len(program.windows()) == 2), "History did not open")
        display.server.terminate()  # as an X session ends
        display.server.wait()
        rc, _, err = program.wait()
        lines = err.strip().splitlines()
        check(rc == 1, "X server gone: exit status %d, stderr %r" % (rc, err))
        check(len(lines) == 1 and display.name in lines[0], "X server gone: stderr %r" % err)
        settings = program.settings()
        check(settings == {"INIT_XY/X": "1500", "INIT_XY/Y": "1500", "INIT_MODE/HMS": "0", "INIT_MODE/HIS": "1"},
              "X server gone: settings %r" % settings)
    finally:
        program.close()
        display.close()


no_display_cases(sys.argv[1])
display_lost(sys.argv[1])
print("ok")
