#!/usr/bin/env python3
"""Save History as CSV through Qt's file dialog on a real X display under
openbox, as an attacker and a careless disk meet it.

Root saving into a folder anyone may write (sticky, as /tmp), where another
user left links by the chosen names, replaces each link itself: the file a
link names stays as it was, and a dangling link makes no file where it
points. A full file system (a real tmpfs) leaves the file that was there
whole, with a message box that says so, and no temporary file. Typing
/proc/ into the dialog never freezes the program (Qt's own dialog reads the
first bytes of every file it lists, and /proc/kmsg never answers root): the
dialog closes on Escape and the keys reach the calculator again. The dialog
leaves no QtProject.conf in the user's configuration folder.

    save_dialog_test.py PATH/TO/zandrel32
"""
import os
import pwd
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import Display, Program, check, fail, wait_for  # noqa: E402

STORED = "[INIT_XY]\r\nX=100\r\nY=100\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"
KEYS = "KP_1 KP_3 KP_0 KP_0 KP_Add KP_4 KP_5 KP_Enter"
BATCH_KEYS = "1 3 0 0 + 4 5 ="


def client_list(display):
    out = display.run(["xprop", "-root", "_NET_CLIENT_LIST"], check_rc=False)
    return {int(w.strip().split()[-1], 16) for w in out.split("#", 1)[1].split(",")} if "#" in out else set()


def managed(program):
    """The program's windows that openbox manages: the main window, the
    dialog, its question, the message box."""
    return [w for w in program.windows() if w in client_list(program.display)]


def titles(program):
    return sorted(program.title(w) for w in managed(program))


def selection(display):
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=display.env, capture_output=True,
                            timeout=10)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def expected_csv(program_path):
    import json
    out = subprocess.run([program_path, "--batch"], input=BATCH_KEYS + " HISTORY:csv\n", capture_output=True,
                         text=True, check=True).stdout
    return json.loads(out.splitlines()[-1])["csv"]


def open_dialog(program):
    display = program.display
    display.xdotool("windowfocus", "--sync", program.main_window())
    display.xdotool("key", "Menu")
    time.sleep(0.3)
    display.xdotool("key", "s")
    check(wait_for(lambda: "Save History as CSV" in titles(program)), "Save History as CSV opened no dialog")


def save_as(program, path, question):
    """Types path into the dialog and accepts it, answering Qt's question
    whether to replace the file that is there with Yes."""
    open_dialog(program)
    display = program.display
    display.xdotool("key", "ctrl+a")
    display.xdotool("type", "--delay", 20, path)
    display.xdotool("key", "Return")
    if question:
        check(wait_for(lambda: len(managed(program)) == 3), "no question before replacing " + path)
        display.xdotool("key", "y")
    check(wait_for(lambda: "Save History as CSV" not in titles(program)), "the dialog stayed open for " + path)


def main():
    program_path = sys.argv[1]
    root = os.geteuid() == 0
    nobody = pwd.getpwnam("nobody")
    display = Display(window_manager=["openbox", "--sm-disable"])
    program = Program(program_path, display, STORED)
    mounted = None
    try:
        os.chmod(program.folder, 0o755)
        shared = os.path.join(program.folder, "tmp")
        etc = os.path.join(program.folder, "etc")
        os.mkdir(shared)
        os.mkdir(etc)
        os.chmod(shared, 0o1777)
        target = os.path.join(etc, "passwd")
        with open(target, "w") as f:
            f.write("root:x:0:0\n")
        csv = expected_csv(program_path)
        program.start()
        check(wait_for(lambda: any(program.title(w).startswith("Zandrel ") for w in program.windows())),
              "the main window is not shown")
        program.type_keys(*KEYS.split())

        # A plain save, then the user's configuration folder.
        plain = os.path.join(program.folder, "plain.csv")
        save_as(program, plain, question=False)
        check(wait_for(lambda: os.path.exists(plain)), "the plain save wrote nothing")
        check(open(plain, newline="").read() == csv, "the plain save holds %r" % open(plain).read())
        config = os.path.join(program.home, ".config")
        left = [n for n in os.listdir(config)] if os.path.isdir(config) else []
        check("QtProject.conf" not in left, "the file dialog left %s/QtProject.conf" % config)

        # Another user's links in the sticky folder: to root's file, and dangling.
        link = os.path.join(shared, "history.csv")
        dangling = os.path.join(shared, "dangling.csv")
        os.symlink(target, link)
        os.symlink(os.path.join(etc, "shadow"), dangling)
        if root:
            os.lchown(link, nobody.pw_uid, nobody.pw_gid)
            os.lchown(dangling, nobody.pw_uid, nobody.pw_gid)
        for chosen, question in ((link, True), (dangling, False)):
            save_as(program, chosen, question)
            check(wait_for(lambda: not os.path.islink(chosen)), "%s is still a link" % chosen)
            check(open(chosen, newline="").read() == csv, "%s holds %r" % (chosen, open(chosen).read()))
            check(open(target).read() == "root:x:0:0\n", "saving to %s wrote %r through the link" %
                  (chosen, open(target).read()))
            check(os.listdir(etc) == ["passwd"], "saving to %s made %r" % (chosen, os.listdir(etc)))
            check(wait_for(lambda: len(managed(program)) == 1), "a box after saving to %s: %r" % (chosen, titles(program)))
        check(sorted(os.listdir(shared)) == ["dangling.csv", "history.csv"], "left: %r" % os.listdir(shared))

        # A full file system.
        disk = os.path.join(program.folder, "disk")
        os.mkdir(disk)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk],
                          capture_output=True).returncode != 0:
            print("skipped: the full disk, mounting a tmpfs needs root with CAP_SYS_ADMIN", file=sys.stderr)
        else:
            mounted = disk
            old = "Line,Operator,Value,Seconds\r\n1,=,kept,1\r\n"
            saved = os.path.join(disk, "history.csv")
            with open(saved, "w", newline="") as f:
                f.write(old)
            try:
                with open(os.path.join(disk, "filler"), "wb") as f:
                    while True:
                        f.write(b"f" * 4096)
                        f.flush()
            except OSError:
                pass
            save_as(program, saved, question=True)
            check(wait_for(lambda: "Zandrel" in titles(program)), "no message box for the full disk: %r" %
                  titles(program))
            check(open(saved, newline="").read() == old, "the full disk left %r" % open(saved).read())
            check(sorted(os.listdir(disk)) == ["filler", "history.csv"], "left on the disk: %r" % os.listdir(disk))
            display.xdotool("key", "Return")
            check(wait_for(lambda: len(managed(program)) == 1), "the message box stayed")

        # /proc/ typed into the dialog.
        if not root:
            print("skipped: /proc/, only root's reads of /proc/kmsg wait for ever", file=sys.stderr)
        else:
            open_dialog(program)
            display.xdotool("key", "ctrl+a")
            display.xdotool("type", "--delay", 20, "/proc/")
            time.sleep(2)
            for _ in range(3):
                if "Save History as CSV" not in titles(program):
                    break
                display.xdotool("key", "Escape")
                wait_for(lambda: "Save History as CSV" not in titles(program), 3)
            check("Save History as CSV" not in titles(program), "the dialog froze on /proc/")
            program.type_keys("c")
            check(wait_for(lambda: selection(display) == "1345"),
                  "after /proc/ the keys do not reach the calculator: %r" % selection(display))
        program.signal(15)
        rc, _, err = program.wait(20)
        check(rc == 0, "exit status %d: %s" % (rc, err))
        check(not os.path.exists(os.path.join(config, "QtProject.conf")), "QtProject.conf after the session")
    finally:
        if mounted:
            subprocess.run(["umount", "-l", mounted])
        program.close()
        display.close()
    print("ok")


main()
