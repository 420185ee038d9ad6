#!/usr/bin/env python3
"""The user's font configuration reaches the window: a rule in
~/.config/fontconfig/fonts.conf (here: no antialiasing) changes how the
window's text looks on the screen, and FONTCONFIG_FILE still names the whole
configuration instead: with it, a rule in the user's fonts.conf is not read,
and a rule in the named file is."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xsession import Display, Program, check, wait_for

NO_ANTIALIAS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
"""

# A whole configuration of its own: the system's fonts and caches, and no
# conf.d, so no user file either.
OWN = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
%s</fontconfig>
"""
RULE = '  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>\n'


def capture(display, program, path):
    """The main window once two captures in a row agree."""
    window = program.main_window()
    previous = None
    for _ in range(100):
        display.run(["import", "-window", str(window), path])
        with open(path, "rb") as f:
            data = f.read()
        if data == previous:
            return data
        previous = data
        time.sleep(0.2)
    return previous


def differ(a, b):
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return int(float(r.stderr.split()[0])) != 0


def shot(program_path, display, work, name, user_conf=None, env=None):
    program = Program(program_path, display, "")
    try:
        if user_conf is not None:
            folder = os.path.join(program.home, ".config", "fontconfig")
            os.makedirs(folder)
            with open(os.path.join(folder, "fonts.conf"), "w") as f:
                f.write(user_conf)
        program.start(env)
        path = os.path.join(work, name + ".png")
        capture(display, program, path)
        program.signal(15)
        program.wait()
        return path
    finally:
        program.close()


def main():
    work = tempfile.mkdtemp(prefix="zandrel-fonts-")
    display = Display()
    try:
        own = os.path.join(work, "own.conf")
        own_rule = os.path.join(work, "own-rule.conf")
        with open(own, "w") as f:
            f.write(OWN % "")
        with open(own_rule, "w") as f:
            f.write(OWN % RULE)
        plain = shot(sys.argv[1], display, work, "plain")
        user_rule = shot(sys.argv[1], display, work, "user-rule", NO_ANTIALIAS)
        check(differ(plain, user_rule), "a rule in ~/.config/fontconfig/fonts.conf changed nothing on the screen")
        named = shot(sys.argv[1], display, work, "named", None, {"FONTCONFIG_FILE": own})
        named_user_rule = shot(sys.argv[1], display, work, "named-user-rule", NO_ANTIALIAS, {"FONTCONFIG_FILE": own})
        check(not differ(named, named_user_rule),
              "with FONTCONFIG_FILE, the rule in ~/.config/fontconfig/fonts.conf was read all the same")
        named_rule = shot(sys.argv[1], display, work, "named-rule", None, {"FONTCONFIG_FILE": own_rule})
        check(differ(named, named_rule), "a rule in the file FONTCONFIG_FILE names changed nothing on the screen")
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


main()
