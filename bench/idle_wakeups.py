#!/usr/bin/env python3
"""How often the idle program wakes: with the clock hidden and with it shown.

  bench/idle_wakeups.py PROGRAM [PROGRAM...] [--seconds N] [--scale S]

Each program runs on an Xvfb of its own (no window manager, a throwaway
HOME), is left alone for two seconds after its start (and after T for the
clock), and then its threads' voluntary context switches are counted over N
seconds (default 30): /proc/PID/task/*/status, voluntary_ctxt_switches. A
thread switches voluntarily when it blocks (poll, a futex) and so counts
once for every time it is woken again: timers, the X server's replies and
events, another thread's wake-up. The per-thread counts say who woke. The
targets: 0 a second with the clock hidden, at most 1.1 with it shown.
"""
import argparse
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "tests", "xvfb"))
from xsession import Display, Program  # noqa: E402


def switches(pid):
    counts = {}
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, task)) as f:
                name = f.read().strip()
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        counts[(task, name)] = int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return counts


def measure(program_path, clock, seconds, scale):
    display = Display()
    program = Program(program_path, display)
    try:
        program.start(env={"QT_SCALE_FACTOR": scale})
        time.sleep(2)
        if clock:
            program.type_keys("t")
            time.sleep(2)
        before = switches(program.process.pid)
        time.sleep(seconds)
        after = switches(program.process.pid)
    finally:
        program.close()
        display.close()
    threads = {}
    for key, count in after.items():
        threads[key[1]] = threads.get(key[1], 0) + count - before.get(key, 0)
    return sum(threads.values()) / seconds, threads


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--scale", default="1")
    args = parser.parse_args()
    print("%-40s %-7s %9s  %s" % ("program", "clock", "wakeups/s", "by thread over %g s" % args.seconds))
    for clock in (False, True):
        for path in args.programs:
            rate, threads = measure(path, clock, args.seconds, args.scale)
            by_thread = ", ".join("%s %d" % (name, n) for name, n in sorted(threads.items()))
            print("%-40s %-7s %9.2f  %s" % (path[-40:], "shown" if clock else "hidden", rate, by_thread))


main()
