#!/usr/bin/env python3
"""Minimise and restore under a window manager (openbox), with History open:
every restore brings the main window and History back, whatever the timing
of the window manager's events; a few hundred cycles with random pauses."""
import random
import sys

from xsession import Display, Program, check, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=1\r\n"
CYCLES = int(sys.argv[2]) if len(sys.argv) > 2 else 300


def main():
    display = Display(window_manager=["openbox", "--sm-disable"])
    program = Program(sys.argv[1], display, STORED)
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else None)
    try:
        program.start()
        check(wait_for(lambda: len(program.windows()) == 2), "History is not shown at start")
        main_window = program.main_window()
        for cycle in range(CYCLES):
            # The window's own minimise key, at the right end of its title strip.
            display.xdotool("mousemove", "--window", main_window, 195, 18, "click", 1)
            check(wait_for(lambda: len(program.windows()) == 0, 5),
                  "cycle %d: not minimised: %d windows shown" % (cycle, len(program.windows())))
            display.run(["sleep", "%.3f" % rng.uniform(0, 0.05)])
            display.xdotool("windowactivate", main_window, check_rc=False)
            display.run(["sleep", "%.3f" % rng.uniform(0, 0.05)])
            check(wait_for(lambda: len(program.windows()) == 2, 5),
                  "cycle %d: restore left %d windows shown" % (cycle, len(program.windows())))
            # Still shown a moment later: nothing minimises it again.
            display.run(["sleep", "%.3f" % rng.uniform(0, 0.03)])
            check(len(program.windows()) == 2, "cycle %d: minimised again after the restore" % cycle)
        program.signal(15)
        rc, _, err = program.wait()
        check(rc == 0, "exit status %d: %s" % (rc, err))
    finally:
        program.close()
        display.close()
    print("ok")


main()
