#!/usr/bin/env python3
"""Keep History, Backspace and Wrap to a day on the real window, with the
real keyboard, clipboard and files, under openbox: the tape goes to
zandrel32.HIS beside the settings file as it grows and comes back at the
next start; a file that cannot be read is set aside with a message box and
the tape starts empty; turning Keep History off in the menu deletes the
file. Backspace takes back the last digit typed; W wraps the value to a day."""
import os
import subprocess
import sys
import time

from xsession import SIGNALS, Display, Program, check, fail, wait_for

SETTINGS = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=1\r\nHIS=1\r\n[OPTIONS]\r\nKEEPHISTORY=1\r\n"
HEADER = "zandrel history 1\n"


def clipboard(display):
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=display.env, capture_output=True, timeout=10)
    return result.stdout.decode() if result.returncode == 0 else None


def read(path):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            return f.read()
    except OSError:
        return None


def lines_of(path):
    text = read(path)
    return None if text is None or not text.startswith(HEADER) else text[len(HEADER):].splitlines()


def copied_after(program, *keys):
    program.type_keys(*keys, "c")
    time.sleep(0.2)
    return clipboard(program.display)


def main():
    display = Display(window_manager=["openbox", "--sm-disable"])
    program = Program(sys.argv[1], display, SETTINGS)
    kept = os.path.join(program.folder, "zandrel32.HIS")
    try:
        program.start()
        # Seconds mode: 90 + 30 = 120 on the tape, and in the file at once.
        program.type_keys("KP_9", "KP_0", "KP_Add", "KP_3", "KP_0", "KP_Enter")
        check(wait_for(lambda: lines_of(kept) is not None and len(lines_of(kept)) == 4),
              "the tape's 4 lines are not kept: %r" % read(kept))
        first = lines_of(kept)
        check(first[0] == "value\tseconds\t+\tadd\t90" and first[3].startswith("separator\t"),
              "the kept lines: %r" % first)
        # Backspace: 12 less its 2 is 1.
        check(copied_after(program, "KP_1", "KP_2", "BackSpace") == "1", "Backspace did not take back the 2: %r" % clipboard(display))
        # Wrap: 90000 seconds is 3600 within a day, on the tape and in the file.
        check(copied_after(program, "Delete", "KP_9", "KP_0", "KP_0", "KP_0", "KP_0", "w") == "3600",
              "W did not wrap 90000 to a day: %r" % clipboard(display))
        check(wait_for(lambda: (lines_of(kept) or [""])[-1] == "value\tseconds\t+\twrap\t 3600"),
              "the wrap line is not kept: %r" % lines_of(kept))
        before = lines_of(kept)
        program.signal(SIGNALS["TERM"])
        program.wait()
        check(lines_of(kept) == before, "the close changed the kept lines: %r" % lines_of(kept))

        # The next start shows them again: a line added goes after them.
        program.start()
        program.type_keys("KP_7", "KP_Add")
        check(wait_for(lambda: lines_of(kept) == before + ["value\tseconds\t+\tadd\t7"]),
              "the kept tape did not come back: %r" % lines_of(kept))
        program.signal(SIGNALS["TERM"])
        program.wait()

        # A file that is no kept History: set aside, said, the tape empty.
        with open(kept, "w") as f:
            f.write("not a history\n")
        program.start()
        box = wait_for(lambda: next((w for w in program.windows() if program.title(w) == "Zandrel"), None))
        check(box is not None, "no message box for an unreadable file: %r" % [program.title(w) for w in program.windows()])
        check(read(kept + ".unreadable") == "not a history\n",
              "the unreadable file was not set aside: %r" % os.listdir(program.folder))
        display.xdotool("windowactivate", "--sync", box, check_rc=False)
        display.xdotool("key", "Return")
        check(wait_for(lambda: box not in program.windows()), "the message box stayed")
        program.type_keys("KP_5", "KP_Add")
        check(wait_for(lambda: lines_of(kept) == ["value\tseconds\t+\tadd\t5"]),
              "the tape did not start empty: %r" % read(kept))
        # Keep History off in the menu (Up from Copy: Quit, About, Clock,
        # History, Keep History): the file goes, the setting stays off.
        program.type_keys("shift+F10")
        time.sleep(0.5)
        display.xdotool("key", "--delay", 80, "Up", "Up", "Up", "Up", "Up", "Return")
        check(wait_for(lambda: not os.path.exists(kept)), "Keep History off left the file")
        program.signal(SIGNALS["TERM"])
        program.wait()
        check(program.settings().get("OPTIONS/KEEPHISTORY") == "0", "stored: %r" % program.settings())
        check(not os.path.exists(kept), "the close wrote the file again")
    finally:
        program.close()
        display.close()
    print("keep history: ok")


if __name__ == "__main__":
    main()
