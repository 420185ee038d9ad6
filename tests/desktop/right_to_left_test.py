#!/usr/bin/env python3
"""A right-to-left session (Arabic, whose Qt catalogue turns the layout
around) shows the windows as any other: the History lines keep the order of
their signs, digits, marks and operators. --screenshot of 13'00 + 45" = with
History open, under LANG=C.UTF-8 and under LANG=ar_EG.UTF-8, gives the same
pixels.

    right_to_left_test.py PATH/TO/zandrel32 QT_TRANSLATIONS_DIR
"""
import os
import subprocess
import sys
import tempfile

KEYS = "1 3 0 0 + 4 5 = 1 4 4 R HIS"


def main():
    program, translations = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(translations, "qtbase_ar.qm")):
        sys.exit("FAIL: Qt's Arabic catalogue is missing (qt6-translations-l10n): no right-to-left layout to test")
    with tempfile.TemporaryDirectory() as folder:
        shots = {}
        for lang in ("C.UTF-8", "ar_EG.UTF-8"):
            env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder, QT_QPA_PLATFORM="offscreen", LANG=lang)
            for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
                env.pop(name, None)
            path = os.path.join(folder, lang + ".png")
            run = subprocess.run([program, "--screenshot", path, "--keys", KEYS], env=env, capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit("FAIL: --screenshot under %s: %s" % (lang, run.stderr))
            with open(path, "rb") as f:
                shots[lang] = f.read()
        if shots["C.UTF-8"] != shots["ar_EG.UTF-8"]:
            sys.exit("FAIL: under ar_EG the windows differ from those under C (History's lines mirrored?)")
    print("ok: the same pixels under C.UTF-8 and ar_EG.UTF-8")


main()
