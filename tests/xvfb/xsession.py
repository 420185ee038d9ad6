"""A real X display for the desktop program's tests: an Xvfb of its own on a
free display number, optionally a window manager, and the program run from a
copy in a temporary folder with a temporary HOME, so its settings file lands
there and never in the build folder."""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


# How long a start may take before a test says the program showed no window.
START_TIMEOUT = 40.0


def wait_for(condition, timeout=10.0, step=0.02):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


class Display:
    """Xvfb on a display number it picks itself (-displayfd)."""

    def __init__(self, screen="1280x1024x24", window_manager=None):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset", "-screen", "0", screen],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.server.kill()
            fail("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("XAUTHORITY", None)
        check(wait_for(lambda: self.run(["xprop", "-root", "-len", "1", "_XKB_RULES_NAMES"], check_rc=False) != ""),
              "Xvfb %s does not answer" % self.name)
        self.manager = None
        if window_manager:
            self.manager = subprocess.Popen(window_manager, env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            check(wait_for(self.has_manager), "the window manager did not start")

    def has_manager(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check_rc=False)
        return "window id" in out

    def run(self, command, check_rc=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True)
        if check_rc and result.returncode != 0:
            fail("%s: %s" % (" ".join(command), result.stderr.strip()))
        return result.stdout

    def xdotool(self, *args, check_rc=True):
        return self.run(["xdotool"] + [str(a) for a in args], check_rc=check_rc)

    def close(self):
        for p in (self.manager, self.server):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


class Program:
    """The program, copied into a temporary folder (its settings file beside it)."""

    def __init__(self, program_path, display, settings=None):
        self.folder = tempfile.mkdtemp(prefix="zandrel-xvfb-")
        self.home = os.path.join(self.folder, "home")
        os.mkdir(self.home)
        name = os.path.basename(program_path)
        self.path = os.path.join(self.folder, name)
        shutil.copy2(program_path, self.path)
        self.ini = os.path.join(self.folder, name + ".INI")
        if settings is not None:
            with open(self.ini, "w", newline="") as f:
                f.write(settings)
        self.display = display
        self.env = dict(display.env if display else os.environ, HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_RUNTIME_DIR=self.folder)
        self.process = None

    def start(self, env=None, ignored_signals=()):
        """Starts the program; ignored_signals are ignored in it from the start,
        as `nohup` leaves SIGHUP and a shell's background job SIGINT."""
        def ignore():
            for number in ignored_signals:
                signal.signal(number, signal.SIG_IGN)
        self.process = subprocess.Popen([self.path], env=dict(self.env, **(env or {})),
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                        preexec_fn=ignore if ignored_signals else None)
        # A start on a loaded machine (the sanitizer build, a parallel test
        # run) can take well over the usual fraction of a second.
        check(wait_for(lambda: self.windows() or self.process.poll() is not None, timeout=START_TIMEOUT),
              "the program showed no window")
        if self.process.poll() is not None:
            fail("the program ended at start: " + self.process.stderr.read())

    def windows(self):
        """The program's mapped windows."""
        out = self.display.xdotool("search", "--onlyvisible", "--pid", self.process.pid, check_rc=False)
        return [int(w) for w in out.split()]

    def title(self, window):
        return self.display.xdotool("getwindowname", window, check_rc=False).strip()

    def main_window(self):
        # Its title is the build's ("Zandrel 32bit"); the boxes are "Zandrel", "About", "History List".
        window = next((w for w in self.windows() if self.title(w).startswith("Zandrel ")), None)
        if window is None:
            rc = self.process.poll()
            fail("the main window is not shown" + ("" if rc is None else " (the program ended with status %d)" % rc))
        return window

    def geometry(self, window):
        out = self.display.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def type_keys(self, *keys):
        window = self.main_window()
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "--delay", 30, *keys)

    def press_physical(self, *keys):
        """Presses keys by their place on a PC keyboard (the US letters),
        whatever the layout makes of them, through XTEST."""
        window = self.main_window()
        self.display.xdotool("windowfocus", "--sync", window)
        x11 = ctypes.CDLL("libX11.so.6")
        xtest = ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        connection = x11.XOpenDisplay(self.display.name.encode())
        check(connection, "cannot open " + self.display.name)
        try:
            for key in keys:
                for down in (1, 0):
                    xtest.XTestFakeKeyEvent(connection, PC_KEYCODES[key], down, 0)
                    x11.XSync(connection, 0)
                    time.sleep(0.03)
        finally:
            x11.XCloseDisplay(connection)

    def signal(self, number):
        self.process.send_signal(number)

    def wait(self, timeout=10):
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            fail("the program did not end; stderr: " + err)
        return self.process.returncode, out, err

    def settings(self):
        """The settings file as {"SECTION/KEY": value}, or None without one."""
        if not os.path.exists(self.ini):
            return None
        values, section = {}, ""
        with open(self.ini, newline="") as f:
            for line in f.read().splitlines():
                if line.startswith("["):
                    section = line.strip("[]")
                elif "=" in line:
                    key, value = line.split("=", 1)
                    values[section + "/" + key] = value
        return values

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


# X keycodes of the evdev keyboard Xvfb has, by the US letter on the key.
PC_KEYCODES = {"Q": 24, "W": 25, "E": 26, "R": 27, "T": 28, "Y": 29, "A": 38, "S": 39, "D": 40, "F": 41,
               "H": 43, "L": 46, "Z": 52, "C": 54, "M": 58}

SIGNALS = {"TERM": signal.SIGTERM, "INT": signal.SIGINT, "HUP": signal.SIGHUP}
