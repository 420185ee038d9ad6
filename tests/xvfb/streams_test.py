#!/usr/bin/env python3
"""Started with standard input, output or error closed (`2>&-`, as cron and
some launchers start programs), both programs work as with them open: the
window appears while Qt has a warning to write (XDG_RUNTIME_DIR unset) and
SIGTERM ends it with the settings stored; --screenshot writes its picture;
--batch ends with the exit status it has with standard error open, and
fails as it always has where it cannot write its output or read its keys."""
import os
import signal
import subprocess
import sys

from xsession import START_TIMEOUT, Display, Program, check, fail, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"
WITH_HISTORY = {"INIT_XY/X": "1500", "INIT_XY/Y": "1500", "INIT_MODE/HMS": "0", "INIT_MODE/HIS": "1"}

CLOSED = ["2>&-", ">&- 2>&-", "<&- >&- 2>&-"]


def closed_start(program, redirections, arguments=(), stdin=subprocess.DEVNULL):
    """The program through the shell, which closes the streams and execs it."""
    env = {k: v for k, v in program.env.items() if k != "XDG_RUNTIME_DIR"}  # Qt warns about it
    command = 'exec "$0" "$@" %s' % redirections
    return subprocess.Popen(["/bin/sh", "-c", command, program.path] + list(arguments), env=env, stdin=stdin,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def window(program_path, display, redirections):
    case = "%s %s" % (os.path.basename(program_path), redirections)
    program = Program(program_path, display, STORED)
    try:
        program.process = closed_start(program, redirections)
        check(wait_for(lambda: program.windows() or program.process.poll() is not None, START_TIMEOUT),
              "%s: no window appeared" % case)
        if program.process.poll() is not None:
            fail("%s: ended at start with status %d" % (case, program.process.returncode))
        program.type_keys("l")
        check(wait_for(lambda: len(program.windows()) == 2), "%s: History did not open" % case)
        program.signal(signal.SIGTERM)
        try:
            rc = program.process.wait(20)
        except subprocess.TimeoutExpired:
            check(False, "%s: SIGTERM did not end the program" % case)
        check(rc == 0, "%s: exit status %d" % (case, rc))
        check(program.settings() == WITH_HISTORY, "%s: settings %r" % (case, program.settings()))
    finally:
        program.close()


def screenshot(program_path, display, redirections):
    case = "%s --screenshot %s" % (os.path.basename(program_path), redirections)
    program = Program(program_path, display, STORED)
    try:
        picture = os.path.join(program.folder, "shot.png")
        process = closed_start(program, redirections, ["--screenshot", picture, "--keys", "1 2"])
        rc = process.wait(60)
        check(rc == 0, "%s: exit status %d" % (case, rc))
        with open(picture, "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", "%s: no PNG written" % case)
    finally:
        program.close()


def batch(program_path, redirections, status):
    for keys in ["1 + 2 =\n", "1 NOSUCHKEY\n"]:
        case = "%s --batch %s, input %r" % (os.path.basename(program_path), redirections, keys)
        program = Program(program_path, None)
        try:
            opened = subprocess.run([program.path, "--batch"], env=program.env, input=keys.encode(),
                                    capture_output=True, timeout=60)
            read, write = os.pipe()
            os.write(write, keys.encode())
            os.close(write)
            process = closed_start(program, redirections, ["--batch"], stdin=read)
            os.close(read)
            rc = process.wait(60)
            expected = status if status is not None else opened.returncode
            check(rc == expected, "%s: exit status %d, not %d" % (case, rc, expected))
        finally:
            program.close()


def main():
    programs = [sys.argv[1], os.path.join(os.path.dirname(sys.argv[1]), "zandrel16")]
    display = Display()
    try:
        for path in programs:
            for redirections in CLOSED:
                window(path, display, redirections)
            screenshot(path, display, "2>&-")
            # A closed standard output or input is a failure to write or read, as
            # it always was; a closed standard error changes nothing.
            batch(path, "2>&-", None)
            batch(path, ">&- 2>&-", 1)
            batch(path, "<&- 2>&-", 2)
            batch(path, "<&- >&- 2>&-", 1)  # the first line cannot be written
    finally:
        display.close()
    print("ok")


main()
