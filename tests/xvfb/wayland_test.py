#!/usr/bin/env python3
"""The program on a Wayland compositor and no X server (weston's headless
backend, Qt's Wayland plugin from qt6-wayland): Wayland reports no window
position, so the position that was read is the one stored at the end, not
0, 0. Without Qt's Wayland plugin the one line on standard error says that
the plugin is missing instead of naming a display that cannot be opened; a
Wayland display that does not answer is still named as before."""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from xsession import Program, check, fail, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=2250\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"


class Weston:
    """weston with its headless backend on a socket of its own."""

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="zandrel-weston-")
        os.chmod(self.runtime, 0o700)
        self.socket = os.path.join(self.runtime, "wayland-zandrel")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        self.log = open(os.path.join(self.runtime, "weston.log"), "w")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-zandrel", "--no-config",
             "--idle-time=0", "--width=1280", "--height=1024"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT)
        if not wait_for(lambda: os.path.exists(self.socket) or self.process.poll() is not None, 30):
            self.close()
            fail("weston did not start")
        if self.process.poll() is not None:
            self.close()
            fail("weston ended at start: " + open(os.path.join(self.runtime, "weston.log")).read())

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


def wayland_env(program, display):
    env = {k: v for k, v in program.env.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
    env["WAYLAND_DISPLAY"] = display
    return env


def has_drawn(pid):
    """Qt's Wayland backing store draws into shared memory it names."""
    try:
        return any("wayland-shm" in os.readlink("/proc/%d/fd/%s" % (pid, fd)) for fd in os.listdir("/proc/%d/fd" % pid))
    except OSError:
        return False


def position_kept(program_path, weston):
    program = Program(program_path, None, STORED)
    try:
        process = subprocess.Popen([program.path], env=wayland_env(program, weston.socket),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        check(wait_for(lambda: has_drawn(process.pid) or process.poll() is not None, 30),
              "the window was never drawn")
        if process.poll() is not None:
            fail("the program ended at start: " + process.stderr.read())
        process.send_signal(signal.SIGTERM)
        try:
            _, err = process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            fail("the program did not end on SIGTERM")
        check(process.returncode == 0, "exit status %d: %s" % (process.returncode, err))
        settings = program.settings()
        check((settings["INIT_XY/X"], settings["INIT_XY/Y"]) == ("1500", "2250"),
              "the position read was not stored: %r" % settings)
    finally:
        program.close()


def one_line(program, env, what):
    result = subprocess.run([program.path], env=env, capture_output=True, text=True, timeout=30)
    lines = result.stderr.strip().splitlines()
    check(result.returncode == 1, "%s: exit status %d (stderr %r)" % (what, result.returncode, result.stderr))
    check(len(lines) == 1, "%s: not one line: %r" % (what, result.stderr))
    with open(program.ini, newline="") as f:
        check(f.read() == STORED, "%s: the settings file changed" % what)
    return lines[0]


def plugin_missing(program_path, weston):
    """Qt's plugins as without qt6-wayland: the X11 plugin only, named by a
    qt.conf beside the program."""
    program = Program(program_path, None, STORED)
    try:
        plugins = os.path.join(program.folder, "plugins")
        os.makedirs(os.path.join(plugins, "platforms"))
        xcb = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqxcb.so")
        check(xcb, "Qt's X11 platform plugin is not installed")
        os.symlink(xcb[0], os.path.join(plugins, "platforms", "libqxcb.so"))
        with open(os.path.join(program.folder, "qt.conf"), "w") as f:
            f.write("[Paths]\nPlugins=%s\n" % plugins)
        line = one_line(program, wayland_env(program, weston.socket), "no Wayland plugin")
        for text in ("plugin", "qt6-wayland", weston.socket, "--batch", "QT_QPA_PLATFORM=offscreen"):
            check(text in line, "no Wayland plugin: %r not in %r" % (text, line))
        check("cannot open" not in line, "no Wayland plugin: %r" % line)
    finally:
        program.close()


def display_dead(program_path):
    program = Program(program_path, None, STORED)
    try:
        dead = os.path.join(program.folder, "no-such-wayland-socket")
        line = one_line(program, wayland_env(program, dead), "a dead Wayland display")
        check(line.endswith('cannot open the Wayland display "%s"; --batch needs no display, and --screenshot '
                            'runs without one under QT_QPA_PLATFORM=offscreen' % dead),
              "a dead Wayland display: %r" % line)
    finally:
        program.close()


def main():
    weston = Weston()
    try:
        position_kept(sys.argv[1], weston)
        plugin_missing(sys.argv[1], weston)
        display_dead(sys.argv[1])
    finally:
        weston.close()
    print("ok")


main()
