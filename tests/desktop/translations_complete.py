#!/usr/bin/env python3
"""Every catalogue (desktop/translations/zandrel_LANG.ts) is complete and
current: refreshed from the sources as scripts/update-translations.sh does
(lupdate reads every translatable text out of desktop/ and app/), it gains no
text (a text added to the code and missing from the catalogue), loses none
(a translation no text uses any more) and has no unfinished or empty
translation. A message box's entry keeps its `message` mark, from which the
batch driver's Japanese texts are made.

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
    return {(c.findtext("name"), m.findtext("source")): m for c in root.iter("context") for m in c.iter("message")}


def unfinished(message):
    translation = message.find("translation")
    return translation is None or not (translation.text or "").strip() or translation.get("type") is not None


def main():
    lupdate, source = sys.argv[1], sys.argv[2]
    catalogues = sorted(glob.glob(os.path.join(source, "desktop", "translations", "zandrel_*.ts")))
    if not catalogues:
        sys.exit("FAIL: no catalogue in desktop/translations")
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([os.path.join(source, "scripts", "update-translations.sh"), "--into", folder],
                             env=dict(os.environ, LUPDATE=lupdate), capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit("FAIL: update-translations.sh: " + run.stderr)
        for catalogue in catalogues:
            name = os.path.basename(catalogue)
            have = messages(catalogue)
            wanted = messages(os.path.join(folder, name))
            for key in sorted(set(wanted) - set(have)):
                failures.append("%s: not in the catalogue: %s / %r" % (name, *key))
            for key in sorted(set(have) - set(wanted)):
                failures.append("%s: translated but never used: %s / %r" % (name, *key))
            for key, message in sorted(have.items()):
                if unfinished(message):
                    failures.append("%s: unfinished: %s / %r" % (name, *key))
                elif key in wanted and message.findtext("extra-message") != wanted[key].findtext("extra-message"):
                    failures.append("%s: message mark %r, the sources say %r: %s / %r"
                                    % (name, message.findtext("extra-message"), wanted[key].findtext("extra-message"),
                                       *key))
            print("%s: %d texts" % (name, len(have)))
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print("ok")


main()
