#!/usr/bin/env python3
"""Instructions per key press and release, frame included, counted by
callgrind for zandrel32 and the Qt floor: the count keylat.py's times are
judged by, as the shared machine's load moves times but hardly counts.

Each program runs under callgrind with instrumentation off, on its own Xvfb
(autorepeat off, NumLock locked on) with a private session bus and a
throwaway HOME. After a few warm-up presses, instrumentation goes on around
each measured press and release (XTEST, as the referee gives them), stays
on while the program draws the frame, and the counts are dumped; an undo
key follows, not counted.

  bench/key_instructions.py [--build build] [--presses 4] [--split]
      [--floor PATH] [--display 91]

Prints the median per press and release (--split: each apart) of
zandrel32's digit (KP_5, undone by Delete), + (KP_Add, undone by KP_5),
= (KP_Enter, undone by KP_5) and Space (twice), and of the floor's 5 and
KP_Add (undone by BackSpace), with their ratios to the floor's digit.
"""
import argparse
import ctypes
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(here)
referee = os.environ.get("BENCH_DIR", os.path.join(os.path.dirname(repo), "shared", "bench"))


class X:
    """XTEST key presses and NumLock, from the harness's own connection."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XkbLockModifiers.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            sys.exit("cannot open display %s" % display)

    def key(self, name, press):
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1 if press else 0, 0)
        self.x11.XSync(self.dpy, 0)

    def num_lock(self):
        self.x11.XkbLockModifiers(self.dpy, 0x100, 0x10, 0x10)  # core keyboard, Mod2 locked
        self.x11.XSync(self.dpy, 0)


def totals(path):
    with open(path) as f:
        for line in f:
            if line.startswith("totals:"):
                return int(line.split()[1])
    return None


def measure(program, key, undo, opts, work, label):
    display = ":%d" % opts.display
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                             "-ardelay", "600000", "-arinterval", "600000"], stderr=subprocess.DEVNULL)
    procs = [xvfb]
    try:
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % opts.display):
                break
            time.sleep(0.1)
        time.sleep(0.5)
        home = tempfile.mkdtemp(dir=work)
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                   XDG_CACHE_HOME=home + "/.cache", XDG_DATA_HOME=home + "/.local/share", XDG_RUNTIME_DIR=home)
        env.pop("WAYLAND_DISPLAY", None)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--print-address=1", "--nofork"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        procs.append(bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        copy = shutil.copy2(program, home)  # reads and writes no settings file beside the build
        prefix = os.path.join(work, label)
        with open(prefix + ".log", "w") as log:
            vg = subprocess.Popen(["valgrind", "--tool=callgrind", "--instr-atstart=no", "--dump-instr=no",
                                   "--callgrind-out-file=" + prefix + ".%p", copy], env=env, cwd=home,
                                  stdout=log, stderr=log)
        procs.append(vg)
        xdo = lambda *a: subprocess.run(["xdotool", *a], env=env, capture_output=True, text=True).stdout.split()
        window = []
        deadline = time.monotonic() + 120
        while not window and time.monotonic() < deadline:
            window = xdo("search", "--onlyvisible", "--pid", str(vg.pid), "--name", ".")
            time.sleep(0.2)
        if not window:
            sys.exit("%s: no window (see %s.log)" % (label, prefix))
        time.sleep(3)
        xdo("windowfocus", "--sync", window[0])
        x = X(display)
        x.num_lock()
        ctl = lambda *a: subprocess.run(["callgrind_control", *a, str(vg.pid)], capture_output=True)
        settle = 1.5

        def tap(name):
            x.key(name, True)
            time.sleep(settle)
            x.key(name, False)
            time.sleep(settle)

        for _ in range(3):
            tap(key)
            tap(undo)
        for _ in range(opts.presses):
            ctl("-i", "on")
            x.key(key, True)
            time.sleep(settle)
            if opts.split:
                ctl("-i", "off")
                ctl("-d")
                ctl("-i", "on")
            x.key(key, False)
            time.sleep(settle)
            ctl("-i", "off")
            ctl("-d")
            tap(undo)
        parts = sorted(glob.glob(prefix + ".*.*"), key=lambda p: int(p.rsplit(".", 1)[1]))
        counts = [t for t in (totals(p) for p in parts) if t]
        if opts.split:
            return [statistics.median(counts[0::2]), statistics.median(counts[1::2])]
        return [statistics.median(counts)]
    finally:
        for p in reversed(procs):
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(repo, "build"))
    ap.add_argument("--floor", default=None, help="the Qt floor (built by the referee's floor/build.sh when not given)")
    ap.add_argument("--presses", type=int, default=4)
    ap.add_argument("--split", action="store_true", help="the press and the release counted apart")
    ap.add_argument("--display", type=int, default=91)
    opts = ap.parse_args()
    subprocess.run(["bash", "-c", ". '%s/bench-deps.sh'" % here], check=True)
    floor = opts.floor or subprocess.run([os.path.join(referee, "floor", "build.sh")], check=True,
                                         capture_output=True, text=True).stdout.split()[-1]
    program = os.path.join(opts.build, "zandrel32")
    if not os.access(program, os.X_OK):
        sys.exit("missing %s: build first" % program)
    cases = [("qt_floor", floor, "digit", "5", "BackSpace"),
             ("qt_floor", floor, "operator", "KP_Add", "BackSpace"),
             ("zandrel32", program, "digit", "KP_5", "Delete"),
             ("zandrel32", program, "operator", "KP_Add", "KP_5"),
             ("zandrel32", program, "equals", "KP_Enter", "KP_5"),
             ("zandrel32", program, "mode", "space", "space")]
    work = tempfile.mkdtemp(prefix="zandrel-keyinstr-")
    try:
        rows = []
        for i, (label, cmd, what, key, undo) in enumerate(cases):
            rows.append((label, what, key, measure(cmd, key, undo, opts, work, "%d-%s-%s" % (i, label, what))))
            print("measured %-9s %-8s %s" % (label, what, key), file=sys.stderr)
        ref = sum(rows[0][3])
        print("instructions per key press and release, its frame included (callgrind, median of %d)" % opts.presses)
        head = ("press", "release") if opts.split else ("press+release",)
        print("%-10s %-9s %-9s %s %8s" % ("program", "press", "key", " ".join("%14s" % h for h in head), "/floor"))
        for label, what, key, counts in rows:
            print("%-10s %-9s %-9s %s %7.2fx" % (label, what, key, " ".join("%14d" % c for c in counts),
                                                sum(counts) / ref))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
