#!/usr/bin/python3
"""The message boxes and the context menu in the session's language, as a
screen reader finds them (AT-SPI on Xvfb): under LANG=C.UTF-8,
en_US.UTF-8 and de_DE.UTF-8 the division by zero and the quit question
read in English, under ja_JP.UTF-8 in the Japanese they have always been,
with Qt's Japanese buttons (はい, いいえ). The keys' names and the History
window's title are English but under ja_JP.UTF-8. The context menu, opened with
Shift+F10, has its first item selected, lists its items in the same
language and closes with Escape, the focus back on the display, which is
named in that language too.

    languages_test.py PATH/TO/zandrel32
"""

import os
import shutil
import subprocess
import tempfile
import time

import a11y_session
from a11y_session import check, descendants, pump, start_xvfb, stop, wait_for

ENGLISH = {
    "division": "Cannot divide by zero.",
    "quit": "Quit Zandrel?",
    "buttons": {"Yes", "No"},
    "first item": "Copy",
    "display": "Display",
    "keys": {"Add", "Square root", "Switch to unit entry", "All clear", "Off", "History", "Minimise"},
    "history": "History List",
}
JAPANESE = {
    "division": "ゼロによる割り算が実行されました",
    "quit": "終了します．よろしいですか?",
    "buttons": {"はい(Y)", "いいえ(N)"},
    "first item": "コピー(C)",
    "display": "表示",
    "keys": {"足し算", "平方根", "単位入力に切り替え", "すべて消去", "オフ", "履歴", "最小化"},
    "history": "履歴一覧",
}
# German has no translation of the program's own: English under Qt's German buttons.
GERMAN = dict(ENGLISH, buttons={"Ja", "Nein"})
SESSIONS = [("C.UTF-8", ENGLISH), ("en_US.UTF-8", ENGLISH), ("de_DE.UTF-8", GERMAN), ("ja_JP.UTF-8", JAPANESE)]


def windows(app, role):
    return [w for w in app if w is not None and w.getRoleName() == role]


def session(pyatspi, program, lang, expected, work, env):
    env = dict(env, LANG=lang)
    for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
        env.pop(name, None)
    process = subprocess.Popen([program], cwd=work, env=env)
    xdotool = lambda *args: subprocess.run(["xdotool"] + list(args), env=env, check=False)
    try:
        app = wait_for(lambda: next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "zandrel"
                                     and a.get_process_id() == process.pid), None), 20)
        check(app is not None, lang + ": the program is on the accessibility bus")
        if app is None:
            return
        main = wait_for(lambda: next((w for w in app if w is not None and w.childCount > 30), None))
        title = main.name
        focus = lambda: xdotool("search", "--sync", "--name", "^" + title + "$", "windowfocus", "--sync")

        keys = {n.name for n in descendants(main) if n.getRoleName() == "push button"}
        check(expected["keys"] <= keys, "%s: the keys are named %r (%r)" % (lang, expected["keys"], keys))
        focus()
        xdotool("key", "l")
        history = wait_for(lambda: next((w for w in app if w is not None and w.name == expected["history"]), None))
        check(history is not None, "%s: the History window is titled %r (%r)"
              % (lang, expected["history"], [w.name for w in app if w is not None]))
        focus()
        xdotool("key", "l")
        check(wait_for(lambda: not any(w is not None and w.name == expected["history"] and
                                       w.getState().contains(pyatspi.STATE_SHOWING) for w in app)),
              lang + ": L hides History")

        focus()
        xdotool("key", "--delay", "40", "KP_1", "KP_Divide", "KP_0", "KP_Enter")
        alert = wait_for(lambda: next(iter(windows(app, "alert")), None))
        texts = [n.name for n in descendants(alert)] if alert else []
        check(expected["division"] in texts, "%s: the division by zero reads %r (%r)" % (lang, expected["division"], texts))
        xdotool("key", "Return")
        check(wait_for(lambda: not windows(app, "alert")), lang + ": Return closes the box")

        focus()
        xdotool("key", "f")
        question = wait_for(lambda: next(iter(windows(app, "alert")), None))
        texts = [n.name for n in descendants(question)] if question else []
        buttons = {n.name for n in descendants(question) if n.getRoleName() == "push button"} if question else set()
        check(expected["quit"] in texts, "%s: the quit question reads %r (%r)" % (lang, expected["quit"], texts))
        check(buttons == expected["buttons"], "%s: its buttons are %r (%r)" % (lang, expected["buttons"], buttons))
        xdotool("key", "Escape")  # No
        check(wait_for(lambda: not windows(app, "alert")), lang + ": Escape answers No")
        check(process.poll() is None, lang + ": No keeps the program running")

        # A menu is no child of the application: a screen reader meets it
        # by the focus moving onto its items.
        from gi.repository import GLib
        focused = []

        def listener(event):
            if event.detail1 and event.source is not None and "menu item" in event.source.getRoleName():
                focused.append(event.source)

        pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused")
        try:
            focus()
            # Opened from the keyboard, the menu has its first item selected.
            xdotool("key", "shift+F10")
            item = wait_for(lambda: pump(GLib) or (focused[-1] if focused else None))
            check(item is not None and item.name == expected["first item"],
                  "%s: the context menu's first item is %r (%r)" % (lang, expected["first item"], item.name if item else None))
            names = [n.name for n in item.parent if n is not None] if item is not None and item.parent else []
            check(len([n for n in names if n]) >= 10, "%s: the menu reads its items (%r)" % (lang, names))
            xdotool("key", "Escape")
            display = next((n for n in descendants(main) if n.getRoleName() == "status bar" and n.name == expected["display"]), None)
            check(display is not None and wait_for(lambda: display.getState().contains(pyatspi.STATE_FOCUSED)),
                  lang + ": Escape closes the menu, the focus back on the display")
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:focused")
        check(process.poll() is None, lang + ": the program is still running")
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def inner(program):
    import pyatspi

    work = tempfile.mkdtemp(prefix="zandrel-languages-")
    processes = []
    try:
        home = os.path.join(work, "home")
        os.makedirs(home)
        copy = os.path.join(work, "zandrel32")
        shutil.copy2(program, copy)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("WAYLAND_DISPLAY", None)
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(bus)
        xvfb, env["DISPLAY"] = start_xvfb()
        processes.append(xvfb)
        for lang, expected in SESSIONS:
            session(pyatspi, copy, lang, expected, work, env)
    finally:
        stop(processes)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    a11y_session.main(__file__, __doc__, inner)
