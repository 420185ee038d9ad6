#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP close the program as the system closes its main
window: this session's settings are stored without asking, exit status 0,
also while the quit question is open (it closes without an answer). A signal
its starter ignored (`nohup`, a shell's `&`) stays ignored."""
import sys

from xsession import SIGNALS, Display, Program, check, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"


def run(display, program_path, name, with_question):
    program = Program(program_path, display, STORED)
    try:
        program.start()
        program.type_keys("l")  # History shown: HIS=1 to be stored
        check(wait_for(lambda: len(program.windows()) == 2), "History did not open")
        if with_question:
            program.type_keys("f")  # the quit question
            check(wait_for(lambda: len(program.windows()) == 3), "the quit question did not open")
        program.signal(SIGNALS[name])
        rc, _, err = program.wait()
        case = "SIG%s%s" % (name, " with the quit question open" if with_question else "")
        check(rc == 0, "%s: exit status %d, stderr: %s" % (case, rc, err))
        settings = program.settings()
        check(settings == {"INIT_XY/X": "1500", "INIT_XY/Y": "1500", "INIT_MODE/HMS": "0", "INIT_MODE/HIS": "1"},
              "%s: settings %r" % (case, settings))
    finally:
        program.close()


def run_ignoring(display, program_path):
    """Started with SIGHUP and SIGINT ignored, as `nohup zandrel32 &` from a
    script starts it: a hang-up and Ctrl+C leave it open and answering keys,
    SIGTERM still closes it."""
    program = Program(program_path, display, STORED)
    try:
        program.start(ignored_signals=(SIGNALS["HUP"], SIGNALS["INT"]))
        program.signal(SIGNALS["HUP"])
        program.signal(SIGNALS["INT"])
        program.type_keys("l")
        check(wait_for(lambda: len(program.windows()) == 2), "History did not open after the ignored SIGHUP and SIGINT")
        program.signal(SIGNALS["TERM"])
        rc, _, err = program.wait()
        check(rc == 0, "SIGTERM after ignored signals: exit status %d, stderr: %s" % (rc, err))
        check(program.settings().get("INIT_MODE/HIS") == "1", "settings %r" % program.settings())
    finally:
        program.close()


def main():
    display = Display()
    try:
        for name in SIGNALS:
            run(display, sys.argv[1], name, with_question=False)
        run(display, sys.argv[1], "TERM", with_question=True)
        run(display, sys.argv[1], "HUP", with_question=True)
        run_ignoring(display, sys.argv[1])
    finally:
        display.close()
    print("ok")


main()
