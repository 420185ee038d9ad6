#!/usr/bin/env python3
"""Instructions from exec to the first flushed frame, counted by callgrind
(every thread, dynamic linking included), for zandrel32 and the Qt floor.

The load on a shared machine moves times but hardly these counts, so they
are what a startup change is judged by; the timing referee gives the times.

Each program runs in the shared referee's own session (its Xvfb without a
window manager, a private session bus, throwaway HOME and XDG folders), one
after the other. The count stops where each program learns that its first
frame has been flushed, the timer its first paint posts:
  - the Qt floor (run with FLOOR_QUIT=1): Floor::event's;
  - zandrel32 and zandrel16: the main window's (MainWindow::paintEvent's,
    which tells the windows that follow the first frame to open);
  - the comparison windows in bench/startup/ (ZANDREL_REPORT_FIRST_PAINT=1):
    the one that prints "first-paint-ns".
A program that stays open after that is killed, so it stores no settings.

  bench/startup/instructions.py [--runs N] [--floor PATH] [--keep DIR]
      --cmd LABEL 'COMMAND' [--cmd LABEL 'COMMAND' ...]

Prints, per command, the median count of the runs, its ratio to the floor,
and the spread. --keep DIR keeps the callgrind files (callgrind_annotate
reads them). BENCH_DIR names the referee folder (default ../shared/bench).
"""
import argparse
import glob
import os
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(os.path.dirname(here))
referee = os.environ.get("BENCH_DIR", os.path.join(os.path.dirname(repo), "shared", "bench"))

FLOOR_MARK = "QtPrivate::QFunctorSlotObject<Floor::event(QEvent*)::{lambda()#1}*"
PROGRAM_MARKS = ["QtPrivate::QFunctorSlotObject<zandrel::gui::MainWindow::paintEvent(QPaintEvent*)::{lambda()#1}, *",
                 "QtPrivate::QFunctorSlotObject<zandrel::gui::reportFirstPaint(QObject*)::{lambda()#1}, *"]


def dump_totals(path):
    """The instruction count of a callgrind dump (its header's summary), or None."""
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def still_writing(pid, path):
    """Whether the process still has the file open (a dump being written)."""
    try:
        for fd in os.listdir("/proc/%d/fd" % pid):
            try:
                if os.readlink("/proc/%d/fd/%s" % (pid, fd)) == path:
                    return True
            except OSError:
                pass
    except OSError:
        pass
    return False


def count(sess, label, argv, marks, extra_env, out_dir, timeout):
    """Instructions of one run up to the first mark reached, or None."""
    env = dict(sess.env)
    env.update(extra_env)
    prefix = os.path.join(out_dir, label.replace("/", "_"))
    for old in glob.glob(prefix + ".*"):
        os.unlink(old)
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + prefix + ".%p",
           "--dump-instr=no", "--compress-strings=no"] + ["--dump-before=" + m for m in marks] + argv
    with open(prefix + ".log", "w") as log:
        proc = subprocess.Popen(cmd, env=env, cwd=sess.home, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=log, start_new_session=True)
        deadline = time.monotonic() + timeout
        total = None
        # The first dump is complete once the program has closed it.
        while proc.poll() is None and time.monotonic() < deadline:
            parts = sorted(glob.glob(prefix + ".*.1"))
            total = dump_totals(parts[-1]) if parts else None
            if total is not None and not still_writing(proc.pid, os.path.abspath(parts[-1])):
                break
            time.sleep(0.05)
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
    if total is None:
        parts = sorted(glob.glob(prefix + ".*.1"))
        total = dump_totals(parts[-1]) if parts else None
    if total is None:
        if time.monotonic() >= deadline:
            print("%s: no first frame within %d s" % (label, timeout), file=sys.stderr)
        else:
            print("%s: never reached its first frame (see %s.log)" % (label, prefix), file=sys.stderr)
    return total


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cmd", nargs=2, action="append", default=[], metavar=("LABEL", "COMMAND"))
    ap.add_argument("--floor", default=os.path.join(os.environ.get("FLOOR_BUILD_DIR", "/tmp/calc-bench-floor"),
                                                    "qt", "qt_floor"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--display", type=int, default=77)
    ap.add_argument("--timeout", type=int, default=300)
    ap.add_argument("--keep", metavar="DIR", help="keep the callgrind files here")
    opts = ap.parse_args()
    if shutil.which("valgrind") is None:
        sys.exit("valgrind not found (bench/bench-deps.sh installs it)")
    sys.path.insert(0, referee)
    sys.path.insert(1, here)
    import startup as S
    from referee import retry_session_start

    retry_session_start(S)

    out_dir = opts.keep or tempfile.mkdtemp(prefix="zandrel-callgrind-")
    os.makedirs(out_dir, exist_ok=True)
    commands = [("qt_floor", [opts.floor], [FLOOR_MARK], {"FLOOR_QUIT": "1"})]
    for label, command in opts.cmd:
        commands.append((label, shlex.split(command), PROGRAM_MARKS,
                         {"ZANDREL_REPORT_FIRST_PAINT": "1", "ZANDREL_REPORT_IDLE_MS": "0"}))
    counts = {label: [] for label, _, _, _ in commands}
    sess = S.Session(display=opts.display)
    try:
        for _ in range(opts.runs):
            for label, argv, mark, env in commands:
                n = count(sess, label, argv, mark, env, out_dir, opts.timeout)
                if n is not None:
                    counts[label].append(n)
                sess.wait_clear()
    finally:
        sess.close()
        if not opts.keep:
            shutil.rmtree(out_dir, ignore_errors=True)

    floor = statistics.median(counts["qt_floor"]) if counts["qt_floor"] else None
    print("instructions from exec to the first flushed frame (callgrind, all threads), median of %d" % opts.runs)
    print("%-22s %14s %9s  %s" % ("command", "instructions", "/floor", "runs (millions)"))
    for label, _, _, _ in commands:
        values = counts[label]
        if not values:
            print("%-22s %14s" % (label, "failed"))
            continue
        med = statistics.median(values)
        ratio = "%.3fx" % (med / floor) if floor else "-"
        print("%-22s %14d %9s  %s" % (label, med, ratio, " ".join("%.2f" % (v / 1e6) for v in values)))
    return 0 if all(counts.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
