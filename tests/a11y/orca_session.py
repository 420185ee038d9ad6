"""Orca itself with the program, for the tests of what a listener hears: an
X server of its own (Xvfb with openbox), its own session and accessibility
buses (the caller runs under dbus-run-session), a temporary home, Orca with
its debug log (its SPEECH OUTPUT lines; no speech server is needed for
them) in the desktop or the laptop keyboard layout, and keys pressed by
their key codes through XTEST, with NumLock on, as a keyboard does.

Orca is started through its own main function rather than /usr/bin/orca,
which kills every other Orca of the same user (another test's) and refuses
to start beside one."""

import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "xvfb"))

# Generous: Orca and the buses start slowly on a loaded machine.
START_TIMEOUT = 90
SPEECH_TIMEOUT = 30

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\s|\[|\{|$)")

MODIFIERS = {"shift": "Shift_L", "alt": "Alt_L", "ctrl": "Control_L"}


def run_orca(log, prefs, layout):
    """Orca's own start: debug output to the log (line by line), settings in
    a folder of the test's, no speech server, the given keyboard layout."""
    from orca import debug
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")
    from orca import orca, settings
    manager = orca.getSettingsManager()
    layouts = {"desktop": settings.GENERAL_KEYBOARD_LAYOUT_DESKTOP, "laptop": settings.GENERAL_KEYBOARD_LAYOUT_LAPTOP}
    manager.activate(prefs, {"speechServerFactory": None, "keyboardLayout": layouts[layout]})
    sys.path.insert(0, manager.getPrefsDir())
    sys.exit(orca.main())


class Log:
    """Orca's debug log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.read_to = 0  # utterances already matched

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def utterances(self):
        said = []
        for line in self.text().splitlines():
            m = SPEECH.search(line)
            if m:
                said.append(m.group(1).strip().rstrip(".").strip())
        return said

    def wait_for(self, expected, timeout=SPEECH_TIMEOUT):
        """Waits until Orca says `expected` (an utterance, or a test of one)
        after what was matched so far; returns what it said since then and
        whether it came."""
        test = expected if callable(expected) else (lambda u: u == expected)
        end = time.monotonic() + timeout
        while True:
            said = self.utterances()[self.read_to:]
            for i, utterance in enumerate(said):
                if test(utterance):
                    self.read_to += i + 1
                    return said[:i + 1], True
            if time.monotonic() > end:
                return said, False
            time.sleep(0.1)

    def settle(self, quiet=1.0, timeout=SPEECH_TIMEOUT):
        """Waits until Orca has said nothing new for `quiet` seconds; returns
        what it said since the last match and moves past it."""
        end = time.monotonic() + timeout
        count, since = len(self.utterances()), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.1)
            now = len(self.utterances())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                break
        said = self.utterances()[self.read_to:]
        self.read_to += len(said)
        return said


class Keyboard:
    """Keys pressed by their key codes through XTEST, as a keyboard presses
    them: "KP_1", "a", "shift+F10"."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.connection = self.x11.XOpenDisplay(display_name.encode())
        if not self.connection:
            raise SystemExit("cannot open " + display_name)

    def code(self, name):
        keysym = self.x11.XStringToKeysym(MODIFIERS.get(name, name).encode())
        code = self.x11.XKeysymToKeycode(self.connection, keysym)
        if not code:
            raise SystemExit("no key code for " + name)
        return code

    def send(self, code, down):
        self.xtest.XTestFakeKeyEvent(self.connection, code, 1 if down else 0, 0)
        self.x11.XSync(self.connection, 0)
        time.sleep(0.03)

    def press(self, combination):
        codes = [self.code(name) for name in combination.split("+")]
        for code in codes:
            self.send(code, True)
        for code in reversed(codes):
            self.send(code, False)

    def numlock_on(self):
        """Whether NumLock is locked on (Mod2, where X keeps it)."""
        state = XkbState()
        self.x11.XkbGetState(ctypes.c_void_p(self.connection), 0x100, ctypes.byref(state))  # the core keyboard
        return bool(state.locked_mods & 0x10)

    def close(self):
        self.x11.XCloseDisplay(self.connection)


class XkbState(ctypes.Structure):
    _fields_ = [("group", ctypes.c_ubyte), ("locked_group", ctypes.c_ubyte), ("base_group", ctypes.c_ushort),
                ("latched_group", ctypes.c_ushort), ("mods", ctypes.c_ubyte), ("base_mods", ctypes.c_ubyte),
                ("latched_mods", ctypes.c_ubyte), ("locked_mods", ctypes.c_ubyte), ("compat_state", ctypes.c_ubyte),
                ("grab_mods", ctypes.c_ubyte), ("compat_grab_mods", ctypes.c_ubyte), ("lookup_mods", ctypes.c_ubyte),
                ("compat_lookup_mods", ctypes.c_ubyte), ("ptr_buttons", ctypes.c_ushort)]


class OrcaSession:
    """Orca and a copy of the program under `lang` in `layout`; a context
    manager. `keys.press(...)` types, `log` is what Orca says."""

    def __init__(self, program, layout, lang, check):
        self.program, self.layout, self.lang, self.check = program, layout, lang, check
        self.processes = []
        self.display = None
        self.keys = None
        self.app_errors = None
        self.work = None

    def __enter__(self):
        import xsession
        self.work = tempfile.mkdtemp(prefix="zandrel-orca-")
        os.chmod(self.work, 0o700)
        home = os.path.join(self.work, "home")
        os.makedirs(home)
        copy = os.path.join(self.work, "zandrel32")
        shutil.copy2(self.program, copy)
        self.log = Log(os.path.join(self.work, "orca-debug.log"))
        self.display = xsession.Display(screen="1024x768x24", window_manager=["openbox"])
        env = dict(self.display.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_RUNTIME_DIR=self.work, GSETTINGS_BACKEND="memory", LANG=self.lang,
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE", "WAYLAND_DISPLAY", "SESSION_MANAGER"):
            env.pop(name, None)
        self.env = env

        self.keys = Keyboard(self.display.name)
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        orca = self.start([sys.executable, os.path.abspath(__file__), "--orca", self.log.path,
                           os.path.join(home, "orca"), self.layout])
        end = time.monotonic() + START_TIMEOUT
        while "ORCA: Starting ATSPI registry" not in self.log.text() and orca.poll() is None and time.monotonic() < end:
            time.sleep(0.2)
        if not self.check(orca.poll() is None and "ORCA: Starting ATSPI registry" in self.log.text(), "Orca started"):
            raise SystemExit(1)
        # A keypad user types with NumLock on: Orca's desktop layout then
        # leaves the keypad to the program. It is switched on once the
        # accessibility registry runs, which learns it from the switch.
        if self.keys.numlock_on():
            self.keys.press("Num_Lock")
        self.keys.press("Num_Lock")
        self.check(self.keys.numlock_on(), "NumLock is on")

        self.app_errors = open(os.path.join(self.work, "zandrel32.stderr"), "w+", encoding="utf-8", errors="replace")
        self.app = self.start([copy], cwd=self.work, stderr=self.app_errors)
        windows = xsession.wait_for(
            lambda: self.display.xdotool("search", "--onlyvisible", "--pid", self.app.pid, check_rc=False).split()
            or self.app.poll() is not None, START_TIMEOUT)
        if not self.check(self.app.poll() is None and bool(windows), "the program shows its window"):
            raise SystemExit(1)
        return self

    def start(self, command, stderr=subprocess.DEVNULL, **kwargs):
        p = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL, stderr=stderr, **kwargs)
        self.processes.append(p)
        return p

    def __exit__(self, kind, value, traceback):
        failed = kind is not None or self.check.failed
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        if self.keys:
            self.keys.close()
        if self.display:
            self.display.close()
        if failed and self.app_errors:
            self.app_errors.seek(0)
            print("---- the program's standard error ----\n" + self.app_errors.read()[-4000:], flush=True)
        if self.app_errors:
            self.app_errors.close()
        if failed:
            print("---- Orca's speech ----", flush=True)
            for u in self.log.utterances():
                print("     " + u, flush=True)
        shutil.rmtree(self.work, ignore_errors=True)
        return False


if __name__ == "__main__" and len(sys.argv) == 5 and sys.argv[1] == "--orca":
    run_orca(sys.argv[2], sys.argv[3], sys.argv[4])
