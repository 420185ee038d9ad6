#!/usr/bin/python3
"""What a screen-reader user hears, by the keyboard alone: Orca itself, on
an X server of its own (Xvfb with openbox), its own buses and a temporary
home, with the program (orca_session.py); the keys are pressed by their key
codes with NumLock on, and Orca's debug log is read back for its SPEECH
OUTPUT lines.

    orca_test.py PATH/TO/zandrel32 [desktop|laptop] [LANG]

Walks, in Orca's desktop or laptop keyboard layout and under LANG
(C.UTF-8 by default, or ja_JP.UTF-8): the menu's unavailable items heard;
the clock by T, its date in the session's order; a calculation on the
keypad; C; the
context menu by the Menu key and Shift+F10 with its first item read, Copy
as and its submenu, both options turned on with their state heard; History
shown by L, entered by F6 with its line read, a line recalled by Return,
entered again, Copy line from its menu with the focus staying there, Save
from its menu (and again over the same file, its question read) with the
focus back there, and left by Escape; the About box opened and closed by Escape; an overflow and
its box; a unit entry whose factor waits for its unit, = refused with the
reason, then the unit; a refused digit; a refused Backspace after an
operator and after a unit, with its reason; the window read line by line
in flat review, the keys by their names, one read whole with its keyboard
key. After each step Orca must say what
the step changed, in the session's language where the program has words
of its own.

Needs xvfb, openbox, dbus, at-spi2-core, python3-pyatspi and orca.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import orca_session

# Words the program says itself, by language: English everywhere, Japanese
# under ja.
ENGLISH = {
    "copied": "Copied {}",
    "history shown": "History shown, {} lines",
    "copied line": "Copied line, {}",
    "on": "{}, on",
    "not checked": "not checked",
    "submenu": "submenu",
    "menu": ["Copy C", "Copy as", "Duration (H:MM:SS.hh)", "Always on top", "Type with the main keyboard"],
    "options": ["Always on top", "Type with the main keyboard"],
    "press unit": "press H, M or S",
    "no more digits": "no more digits",
    "nothing to take back": "nothing to take back",
    "history title": "History List",
    "about": "About Zandrel 32bit, ",  # then the version and platform lines
    "about closed": "About closed",
    "display": "Display",
    "title line": "Zandrel 32bit Minimise",
    "keypad 0": "keypad 0",
    # The window's lines in flat review, from the function keys down (the
    # mode keys as in unit entry).
    "key lines": ["Off Copy History Clock About", "Hours Minutes Seconds Square root",
                  "All clear Clear entry Percent Divide", "7 8 9 Multiply", "4 5 6 Subtract", "1 2 3 Add",
                  "0 Point Equals", "Switch to automatic entry Switch to seconds"],
    "overflow": "The value is too large",
    "history hidden": "History hidden",
    "copy history": "Copy History",
    "copy line": "Copy line",
    "save": "Save History as CSV",
    "save dialog": "Save History as CSV",
    "clock": r"Clock \d\d-\d\d-20\d\d \d\d:\d\d:\d\d",  # month first, as C writes dates
    "said": lambda english: english,  # the display and the tape in words
}
JAPANESE = dict(ENGLISH, **{
    "copied": "{} をコピーしました",
    "history shown": "履歴を表示しました、{} 行",
    "copied line": "行をコピーしました、{}",
    "on": "{}、オン",
    "not checked": "チェックなし",
    "submenu": "サブメニュー",
    "menu": ["コピー(C) C", "形式を選んでコピー(Y)", "時:分:秒 (H:MM:SS.hh)(D)", "常に手前に表示(W)", "メインキーボードで入力(K)"],
    "options": ["常に手前に表示", "メインキーボードで入力"],
    "press unit": "H、M または S を押してください",
    "no more digits": "これ以上の桁は入りません",
    "nothing to take back": "取り消す入力がありません",
    "history title": "履歴一覧",
    "about": "バージョン情報 Zandrel 32bit、",
    "about closed": "バージョン情報を閉じました",
    "display": "表示",
    "title line": "Zandrel 32bit 最小化",
    "keypad 0": "テンキー 0",
    "key lines": ["オフ コピー 履歴 時計 バージョン情報", "時間 分 秒 平方根", "すべて消去 入力を消去 パーセント 割り算",
                  "7 8 9 掛け算", "4 5 6 引き算", "1 2 3 足し算", "0 小数点 イコール", "自動入力に切り替え 秒に切り替え"],
    "overflow": "桁あふれです",
    "history hidden": "履歴を隠しました",
    "copy history": "履歴をコピー(H)",
    "copy line": "行をコピー(L)",
    "save": "履歴をCSVで保存(S)",
    "save dialog": "履歴をCSVで保存",
    "clock": r"時計 20\d\d-\d\d-\d\d \d\d:\d\d:\d\d",  # year first, as ja_JP writes dates
    "said": lambda english: DISPLAY_JA[english],
})
# The display and the tape as they are read in Japanese; the numbers stay.
DISPLAY_JA = {
    "Automatic entry, 0 seconds": "自動入力, 0 秒",
    "0 seconds": "0 秒",
    "1 second": "1 秒",
    "13 seconds": "13 秒",
    "1 minute 30 seconds": "1 分 30 秒",
    "13 minutes": "13 分",
    "13 minutes plus": "13 分 足す",
    "plus 4 seconds": "足す 4 秒",
    "plus 45 seconds": "足す 45 秒",
    "equals 13 minutes 45 seconds": "イコール 13 分 45 秒",
    "13 minutes 45 seconds": "13 分 45 秒",
    "45 seconds equals": "45 秒 イコール",
    "45 seconds": "45 秒",
    "99999 hours 99 minutes 99 seconds times": "99999 時間 99 分 99 秒 掛ける",
    "times 2 seconds": "掛ける 2 秒",
    "equals too large": "イコール 桁あふれ",
    "Unit entry": "単位入力",
    "3, press H, M or S": "3、H、M または S を押してください",
    "3 hours": "3 時間",
    "3 hours times": "3 時間 掛ける",
    "times 2, press H, M or S": "掛ける 2、H、M または S を押してください",
    "equals 6 hours": "イコール 6 時間",
}


def walk(session, check, words):
    log, keys = session.log, session.keys
    said = words["said"]

    def step(key, *expected, what=None):
        """Presses the key; Orca must say each of `expected` (a text, or a
        test of one), in this order."""
        keys.press(key)
        heard = []
        for e in expected:
            now, ok = log.wait_for(e)
            heard.extend(now)
            if not check(ok, f"after {key} Orca says {e if isinstance(e, str) else what!r} ({now!r})"):
                return heard
        print(f"     {key}: {heard!r}", flush=True)
        return heard

    main = session.display.xdotool("search", "--onlyvisible", "--name", "^Zandrel ").split()[0]
    session.display.xdotool("windowactivate", "--sync", main, check_rc=False)
    first, ok = log.wait_for(lambda u: said("Automatic entry, 0 seconds") in u, orca_session.START_TIMEOUT)
    check(ok, f"Orca reads the display when the window comes up ({first!r})")
    # The first thing heard says how to open the menu.
    check(ok and "Shift+F10" in str(first), f"the start says how to open the menu ({first!r})")

    # With the tape empty, Copy History and Save are there, unavailable.
    step("shift+F10", words["menu"][0])
    for _ in range(4):  # Copy as, Paste, Now, Wrap to a day
        keys.press("Down")
    step("Down", lambda u: u.startswith(words["copy history"]) and u != words["copy history"],
         what="Copy History, unavailable")
    step("Escape", lambda u: said("0 seconds") in u, what="the display")
    # T shows the clock and says it, the date in the session's order; T again
    # brings the value back.
    step("t", lambda u: re.fullmatch(words["clock"], u) is not None, what="the clock")
    step("t", said("0 seconds"))

    # A calculation on the keypad.
    for key, expected in [("KP_1", said("1 second")), ("KP_3", said("13 seconds")), ("KP_0", said("1 minute 30 seconds")),
                          ("KP_0", said("13 minutes")), ("KP_Add", said("13 minutes plus")),
                          ("BackSpace", words["nothing to take back"]), ("KP_4", said("plus 4 seconds")),
                          ("KP_5", said("plus 45 seconds")), ("KP_Enter", said("equals 13 minutes 45 seconds"))]:
        step(key, expected)
    step("c", words["copied"].format("1345"))

    # The context menu: its first item read as it opens, the submenu.
    menu = words["menu"]
    step("Menu", menu[0])
    step("Down", menu[1], words["submenu"])
    step("Right", menu[2])
    step("Return", words["copied"].format("0:13:45.00"))
    # Both options, from the foot of the menu upwards (Up from the first
    # item goes round to Quit, then About, Clock, History, Keep History),
    # each turned on, then heard checked.
    step("shift+F10", menu[0])
    for _ in range(5):
        keys.press("Up")
    step("Up", menu[4], words["not checked"])
    step("Return", words["on"].format(words["options"][1]))
    step("shift+F10", menu[0])
    for _ in range(6):
        keys.press("Up")
    step("Up", menu[3], words["not checked"])
    step("Return", words["on"].format(words["options"][0]))
    step("shift+F10", menu[0])
    for _ in range(6):
        keys.press("Up")
    step("Up", lambda u: u.startswith(menu[3]) and u != menu[3], what="the option checked")
    step("Escape", lambda u: said("13 minutes 45 seconds") in u, what="the display")

    # History: shown, entered, a line recalled, Copy line, left.
    step("l", words["history shown"].format(4))
    step("F6", said("13 minutes 45 seconds"))
    step("Up", said("45 seconds equals"))
    step("Return", lambda u: u.endswith(said("45 seconds")), what="the recalled value")
    step("F6", said("45 seconds equals"))
    step("shift+F10", words["copy line"])
    heard = step("Return", words["copied line"].format(said("45 seconds equals")))
    check(not any(u.startswith("Zandrel 32bit") for u in heard), f"the focus stays in History ({heard!r})")
    # Save from History's menu (Copy line, Delete line, Copy History, Save):
    # the file dialog, then the focus back in History; saving again over the
    # file asks, and the question is read with the file's name.
    for attempt in range(2):
        step("shift+F10", lambda u: u.startswith(words["copy line"]), what="Copy line")
        for _ in range(2):
            keys.press("Down")
        step("Down", lambda u: u.startswith(words["save"]), what="Save History as CSV")
        step("Return", lambda u: "history.cs" in u, what="the file name")
        keys.press("x")
        if attempt == 0:
            heard = step("Return", lambda u: u.startswith(words["history title"]), what="History again")
        else:
            step("Return", lambda u: "x.csv" in u, what="the question with the file's name")
            step("Escape", lambda u: words["save dialog"] in u, what="the dialog again")
            heard = step("Escape", lambda u: u.startswith(words["history title"]), what="History again")
        check(not any(u.startswith("Zandrel 32bit") for u in heard), f"after Save the focus is in History ({heard!r})")
    step("Escape", lambda u: u.endswith(said("45 seconds")), what="the display")
    step("l", words["history hidden"])
    step("a", lambda u: u.startswith(words["about"]) and u != words["about"], what=words["about"] + "...")
    step("Escape", words["about closed"])

    # An overflow: the box read as an alert, then the display.
    step("Home", lambda u: u.endswith(said("0 seconds")), what="the display cleared")
    for key in ["KP_9"] * 9:
        keys.press(key)
    step("KP_Multiply", said("99999 hours 99 minutes 99 seconds times"))
    step("KP_2", said("times 2 seconds"))
    step("KP_Enter", words["overflow"])
    step("Return", said("equals too large"))

    # A unit entry: the factor waits for its unit, = says so, then the unit.
    step("Home", lambda u: u.endswith(said("0 seconds")), what="the display cleared")
    step("u", lambda u: said("Unit entry") in u, what="the mode")
    # Flat review, line by line from the top: the window's title strip, the
    # display, the keys by their names. The desktop layout reviews on the
    # keypad with NumLock off, the laptop layout with Orca's key (Insert)
    # and Ctrl+U, O.
    if session.layout == "desktop":
        keys.press("Num_Lock")
        top, following, back, whole = "Insert+KP_Home", "KP_Page_Up", "KP_Home", "Insert+KP_Begin"
    else:
        top, following, back, whole = "Insert+ctrl+u", "Insert+o", "Insert+u", "Insert+ctrl+k"
    step(top, lambda u: u.split() == words["title line"].split(), what=words["title line"])
    for line in [words["display"]] + words["key lines"]:
        step(following, lambda u, line=line: u.split() == line.split(), what=line)
    # A line back, its first key read whole: its name, its role, its keyboard key.
    step(back, lambda u: u.split() == words["key lines"][-2].split(), what=words["key lines"][-2])
    step(whole, lambda u: u.startswith("0 ") and u.endswith(words["keypad 0"]), what="0 ... " + words["keypad 0"])
    if session.layout == "desktop":
        keys.press("Num_Lock")
        check(keys.numlock_on(), "NumLock is on again")
    step("KP_3", said("3, press H, M or S"))
    step("h", said("3 hours"))
    step("BackSpace", words["nothing to take back"])
    step("KP_Multiply", said("3 hours times"))
    step("KP_2", said("times 2, press H, M or S"))
    step("KP_Enter", words["press unit"])
    step("s", said("times 2 seconds"))
    step("KP_Enter", said("equals 6 hours"))
    # Fourteen digits fill a unit entry: the fifteenth is refused.
    for _ in range(14):
        keys.press("KP_7")
    step("KP_7", words["no more digits"])


    everything = log.utterances()
    glyphs = [u for u in everything if any(c in u for c in "°’”＋＝￣")]
    check(not glyphs, f"nothing is read with the display's marks ({glyphs!r})")
    check(session.app.poll() is None, "the program is still running")


def inner(program, layout, lang):
    failures = []

    class Check:
        failed = False

        def __call__(self, ok, what):
            print(("ok   " if ok else "FAIL ") + what, flush=True)
            if not ok:
                self.failed = True
                failures.append(what)
            return ok

    check = Check()
    words = JAPANESE if lang.startswith("ja") else ENGLISH
    try:
        with orca_session.OrcaSession(program, layout, lang, check) as session:
            walk(session, check, words)
    except SystemExit:
        pass
    return failures


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    program = os.path.abspath(sys.argv[1])
    layout = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] != "--inner" else "laptop"
    lang = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] != "--inner" else "C.UTF-8"
    if sys.argv[-1] != "--inner":
        # A session bus of our own, for the accessibility bus to live on.
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), program,
                                       layout, lang, "--inner"])
    print(f"Orca's {layout} layout, LANG={lang}", flush=True)
    failures = inner(program, layout, lang)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        sys.exit(1)


if __name__ == "__main__":
    main()
