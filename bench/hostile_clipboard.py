#!/usr/bin/env python3
"""What a hostile clipboard owner costs the program: time to the refusal
beep, the program's peak memory, and the longest a _NET_WM_PING waited for
its answer while the paste was under way.

  bench/hostile_clipboard.py PROGRAM [CASE ...]

Each case runs on an Xvfb of its own: the owner takes the clipboard, Ctrl+V
is typed, and the run ends at the beep, at the case's time limit, or when
the program's memory passes 2.5 GB (then it is killed: an older build takes
whatever it is sent). Cases:

  slow      a text in parts, one byte every 0.9 s, without end
  huge      a text in parts of 8 MB, without end
  gib       a text of 1 GiB in parts of 8 MB that ends properly
  zeros     100 MB of "0" in parts of 1 MB that ends properly

(the last two announce the size of one part only, as an owner may, so that
the limit is met in the parts)
  png       "45" typed image/png
  limit     the largest text taken, 2 MiB of "0" ending in 45 (pasted: no beep)
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "xvfb"))
from x_clients import Bells, HostileOwner, Pinger  # noqa: E402
from xsession import Display, Program  # noqa: E402

MB = 1 << 20
CASES = {
    "slow": (("parts", "UTF8_STRING", b"5", None, 0.9), 20),
    "huge": (("parts", "UTF8_STRING", b"0" * (8 * MB), None, 0), 20),
    "gib": (("parts", "UTF8_STRING", b"0" * (8 * MB), 128, 0, 8 * MB), 60),
    "zeros": (("parts", "UTF8_STRING", b"0" * MB, 100, 0, MB), 60),
    "png": (("whole", "image/png", 8, b"45"), 10),
    "limit": (("whole", "UTF8_STRING", 8, b"0" * (2 * MB - 2) + b"45"), 3),
}
MEMORY_CAP_KB = 2500 * 1024


def status_kb(pid, field):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run(program_path, name):
    answer, limit = CASES[name]
    display = Display()
    program = Program(program_path, display, "[INIT_XY]\r\nX=100\r\nY=100\r\n")
    try:
        program.start()
        window = program.main_window()
        time.sleep(0.5)
        bells, pinger = Bells(display), Pinger(display, window)
        owner = HostileOwner(display, answer)
        time.sleep(0.3)
        pid = program.process.pid
        rss_before = status_kb(pid, "VmRSS")
        display.xdotool("windowfocus", "--sync", window)
        started = time.monotonic()
        display.xdotool("key", "ctrl+v")
        outcome, peak = "no beep within %d s" % limit, 0
        while time.monotonic() - started < limit:
            peak = max(peak, status_kb(pid, "VmHWM"))
            if bells.rung():
                outcome = "beep after %.2f s" % (time.monotonic() - started)
                break
            if peak > MEMORY_CAP_KB:
                outcome = "memory past %d MB after %.2f s, killed" % (MEMORY_CAP_KB // 1024,
                                                                      time.monotonic() - started)
                break
            time.sleep(0.01)
        time.sleep(0.3)
        peak = max(peak, status_kb(pid, "VmHWM"))
        ping = pinger.longest_wait()
        print("%-6s %-40s peak RSS %5d MB (%d MB before)  longest ping wait %.2f s  owner sent %.1f MB, "
              "%d request(s)" % (name, outcome, peak // 1024, rss_before // 1024, ping, owner.sent / MB,
                                 owner.requests), flush=True)
        program.process.kill()
        program.process.wait()
        owner.close()
        pinger.close()
        bells.close()
    finally:
        program.close()
        display.close()


def main():
    program_path = sys.argv[1]
    for name in sys.argv[2:] or list(CASES):
        run(program_path, name)


main()
