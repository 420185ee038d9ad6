#!/usr/bin/env python3
"""The clock on the real window, second after second: every picture of the
window on the screen is the window as it is drawn at one of the seconds
shown (the --screenshot of that second), while it ticks, after another
window has covered it and gone, and once T has put the value back; at scale
1, 2 and 1.5 (where the window's rows are not whole rows of the screen).
The tick draws the clock itself, not through Qt's repaint, so what it sends
must be what the window is."""
import glob
import os
import subprocess
import sys
import tempfile
import time

from xsession import Display, Program, check, wait_for

DAY = "2027-01-04 10:30:"
FIRST_SECOND = 15
SECONDS = 16  # as many seconds as the session can reach


def faketime_library():
    found = glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob("/usr/lib/faketime/libfaketime.so.1")
    check(found, "libfaketime not found (the faketime package)")
    return found[0]


def faked(env, library, time):
    """env with the time faked from libfaketime, loaded first (a sanitizer's
    runtime, which asks to be first, is told that it comes after it). Files
    keep their real times (NO_FAKE_STAT): with faked ones fontconfig takes
    the font caches for stale and, run as root, writes the system's caches
    again, which makes every other program started meanwhile, a window
    manager included, scan the fonts again."""
    asan = os.environ.get("ASAN_OPTIONS", "")
    return dict(env, LD_PRELOAD=library, FAKETIME=time, FAKETIME_DONT_FAKE_MONOTONIC="1", NO_FAKE_STAT="1",
                ASAN_OPTIONS=(asan + ":" if asan else "") + "verify_asan_link_order=0")


def pixels(picture):
    return subprocess.run(["convert", picture, "rgba:-"], capture_output=True, check=True).stdout


def references(program_path, scale, folder, library):
    """The window's pixels at each second (the time stopped there), and without the clock."""
    program = Program(program_path, None)
    try:
        env = dict(program.env, QT_QPA_PLATFORM="offscreen", QT_SCALE_FACTOR=scale)
        drawn = {}
        for second in range(FIRST_SECOND, FIRST_SECOND + SECONDS):
            picture = os.path.join(folder, "at_%s_%d.png" % (scale, second))
            subprocess.run([program.path, "--screenshot", picture, "--keys", "TIME"], check=True, timeout=60,
                           env=faked(env, library, DAY + "%02d" % second), capture_output=True)
            drawn[pixels(picture)] = second
        picture = os.path.join(folder, "start_%s.png" % scale)
        subprocess.run([program.path, "--screenshot", picture], check=True, timeout=60, env=env, capture_output=True)
        return drawn, pixels(picture)
    finally:
        program.close()


def session(program_path, scale, folder, library):
    drawn, start = references(program_path, scale, folder, library)
    display = Display()
    program = Program(program_path, display)
    count = [0]

    def shown():
        count[0] += 1
        picture = os.path.join(folder, "shown_%s_%d.png" % (scale, count[0]))
        display.run(["import", "-window", str(program.main_window()), picture])
        return pixels(picture)

    try:
        program.start(env=faked({"QT_SCALE_FACTOR": scale}, library, "@" + DAY + "%02d" % FIRST_SECOND))
        program.type_keys("t")
        time.sleep(1.2)
        seen = []
        for _ in range(8):
            second = drawn.get(shown())
            check(second is not None, "scale %s: the screen shows a clock the window does not draw (%s)" %
                  (scale, os.path.join(folder, "shown_%s_%d.png" % (scale, count[0]))))
            seen.append(second)
            time.sleep(0.5)
        check(len(set(seen)) >= 3 and seen == sorted(seen), "scale %s: the clock did not tick: %r" % (scale, seen))

        # Another window over the display, then gone: the window shows itself again.
        x, y, _, _ = program.geometry(program.main_window())
        cover = subprocess.Popen(["xmessage", "-geometry", "+%d+%d" % (x + 10, y + 30), "over the clock"],
                                 env=display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            check(wait_for(lambda: display.xdotool("search", "--onlyvisible", "--class", "Xmessage", check_rc=False)),
                  "the covering window is not shown")
            time.sleep(1.2)  # a tick under it
        finally:
            cover.terminate()
            cover.wait()
        time.sleep(0.2)
        check(drawn.get(shown()) is not None, "scale %s: uncovered, the screen shows a clock the window does not draw" % scale)

        program.type_keys("t")
        check(wait_for(lambda: shown() == start, 5), "scale %s: T showed the value again, not as drawn" % scale)
        program.signal(15)
        rc, _, err = program.wait()
        check(rc == 0, "exit status %d: %s" % (rc, err))
    finally:
        program.close()
        display.close()


def main():
    library = faketime_library()
    with tempfile.TemporaryDirectory(prefix="zandrel-clock-") as folder:
        for scale in ("1", "2", "1.5"):
            session(sys.argv[1], scale, folder, library)
    print("ok")


main()
