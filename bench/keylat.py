#!/usr/bin/env python3
"""Key press to changed frame, zandrel32 against the toolkit floor.

Runs the shared referee (keylat.py: own Xvfb, XTEST presses, XDamage) once
per program and key, and prints medians and their ratios to the floor's
label change:

  digit     zandrel32 KP_5, undone by Delete (clear entry);
            floor 5, undone by BackSpace
  operator  zandrel32 KP_Add, undone by KP_5 (a new entry; the launch's
            first press finds nothing to operate on and counts as missed);
            floor KP_Add (its "+" shortcut), undone by BackSpace
  equals    zandrel32 KP_Enter (=), undone by KP_5 (a new entry)
  mode      zandrel32 space (seconds mode on, then off again)

The calculator takes digits and operators from the numeric keypad only, so
NumLock is locked on before the first press of every launch (the referee's
Xvfb starts with it off); the floor sees the same keypad keys.

  bench/keylat.py [--build build] [--launches 3] [--presses 10] [--display 77]
"""
import argparse
import ctypes
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(here)
referee = os.environ.get("BENCH_DIR", os.path.join(os.path.dirname(repo), "shared", "bench"))


def run_referee(argv):
    """The referee's main with NumLock locked on whenever it focuses a window."""
    sys.path.insert(0, referee)
    import keylat
    import startup as S
    focus = S.X.focus

    def focus_with_numlock(self, win):
        focus(self, win)
        xkb = self.xlib.XkbLockModifiers
        xkb.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
        xkb(self.dpy, 0x100, 0x10, 0x10)  # core keyboard, Mod2 (NumLock) locked
        self.xlib.XFlush(self.dpy)
    S.X.focus = focus_with_numlock
    sys.argv = ["keylat.py"] + argv
    keylat.main()


def measure(label, cmd, key, undo, opts, work):
    out = os.path.join(work, "%s-%s.json" % (label, key))
    argv = ["--display", str(opts.display), "--launches", str(opts.launches), "--presses", str(opts.presses), "--key", key,
            "--undo-key", undo, "--json", out, "--cmd", label, cmd]
    log = os.path.join(work, "%s-%s.log" % (label, key))
    with open(log, "w") as f:
        rc = subprocess.run([sys.executable, os.path.abspath(__file__), "--referee-run", *argv],
                            stdout=f, stderr=subprocess.STDOUT).returncode
    if rc != 0 or not os.path.exists(out):
        with open(log) as f:
            sys.stderr.write(f.read()[-2000:])
        sys.exit("referee failed for %s %s" % (label, key))
    with open(out) as f:
        data = json.load(f)
    r = data["results"][label]
    return r["key"], r["undo"], r["missed"]


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--referee-run":
        run_referee(sys.argv[2:])
        return
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(repo, "build"))
    ap.add_argument("--launches", type=int, default=3)
    ap.add_argument("--presses", type=int, default=10)
    ap.add_argument("--display", type=int, default=77, help="the referee's Xvfb display number")
    opts = ap.parse_args()
    subprocess.run(["bash", "-c", ". '%s/bench-deps.sh'" % here], check=True)
    floor = subprocess.run([os.path.join(referee, "floor", "build.sh")], check=True,
                           capture_output=True, text=True).stdout.split()[-1]
    program = os.path.join(opts.build, "zandrel32")
    if not os.access(program, os.X_OK):
        sys.exit("missing %s: build first" % program)
    work = tempfile.mkdtemp(prefix="zandrel-keylat-")
    try:
        copy = os.path.join(work, "zandrel32")  # reads and writes no settings file in the build
        shutil.copy2(program, copy)
        cases = [("qt_floor", floor, "digit", "5", "BackSpace"),
                 ("zandrel32", copy, "digit", "KP_5", "Delete"),
                 ("qt_floor", floor, "operator", "KP_Add", "BackSpace"),
                 ("zandrel32", copy, "operator", "KP_Add", "KP_5"),
                 ("zandrel32", copy, "equals", "KP_Enter", "KP_5"),
                 ("zandrel32", copy, "mode", "space", "space")]
        results = []
        for label, cmd, what, key, undo in cases:
            k, u, m = measure(label, cmd, key, undo, opts, work)
            results.append((label, what, key, undo, k, u, m))
            print("measured %-9s %-8s %s/%s" % (label, what, key, undo), file=sys.stderr)
        med = lambda v: statistics.median(v) if v else float("nan")
        ref = med(results[0][4])
        print("key press to first changed frame, ms (median of %d launches x %d presses); "
              "ratio to the floor's digit" % (opts.launches, opts.presses))
        print("%-10s %-9s %-16s %8s %8s %6s %8s %8s" % ("program", "press", "key/undo", "key ms", "ratio",
                                                    "missed", "undo ms", "ratio"))
        for label, what, key, undo, k, u, m in results:
            print("%-10s %-9s %-16s %8.2f %7.2fx %6d %8.2f %7.2fx" % (
                label, what, key + "/" + undo, med(k), med(k) / ref, m, med(u), med(u) / ref))
        print("target: each zandrel32 press <= 1.10 x the floor's")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
