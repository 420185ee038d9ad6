#!/usr/bin/env python3
"""Every text the desktop side translates has its Japanese translation: the
texts lupdate finds in desktop/*.cpp are exactly those of
desktop/translations/zandrel_ja.ts, each with a finished translation.

    translations_complete.py LUPDATE SOURCE_DIR
"""
import glob
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(ts):
    root = ET.parse(ts).getroot()
    return {(c.findtext("name"), m.findtext("source")): m.find("translation")
            for c in root.iter("context") for m in c.iter("message")}


def main():
    lupdate, source = sys.argv[1], sys.argv[2]
    ours = os.path.join(source, "desktop", "translations", "zandrel_ja.ts")
    with tempfile.TemporaryDirectory() as folder:
        found = os.path.join(folder, "found.ts")
        sources = sorted(glob.glob(os.path.join(source, "desktop", "*.cpp")))
        run = subprocess.run([lupdate, "-silent", "-no-obsolete", *sources, "-ts", found], capture_output=True,
                             text=True)
        if run.returncode != 0:
            sys.exit("FAIL: lupdate: " + run.stderr)
        wanted = set(messages(found))
    have = messages(ours)
    missing = sorted(wanted - set(have))
    unused = sorted(set(have) - wanted)
    unfinished = sorted(k for k, t in have.items() if t is None or not (t.text or "").strip() or t.get("type"))
    for what, keys in (("not translated", missing), ("translated but never used", unused), ("unfinished", unfinished)):
        for key in keys:
            print("FAIL: %s: %s / %r" % (what, key[0], key[1]), file=sys.stderr)
    if missing or unused or unfinished:
        sys.exit(1)
    print("ok: %d texts" % len(have))


main()
