#!/usr/bin/env python3
"""Type with the main keyboard, under US, German and French layouts: with the
option on, the characters the main keyboard types (digits, point and comma,
+ - * / = and Return) act as the keypad's keys, whatever keys and Shift the
layout puts them on; keys that type other characters (the French top row
without Shift, the German sharp s) do nothing. With the option off the top
row does nothing, as ever. The option is turned on from the context menu
and comes back at the next start."""
import signal
import subprocess
import sys

from xsession import PC_KEYCODES, Display, Program, check, wait_for

STORED = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=0\r\nHIS=0\r\n"
ON = STORED + "[OPTIONS]\r\nMAINKEYS=1\r\n"

# X keycodes (evdev) of keys by what they type on a US keyboard.
PC_KEYCODES.update({"1": 10, "6": 15, "8": 17, "MINUS": 20, "SLASH": 61})

# Keys by the keysym they type (xdotool presses Shift where the layout needs
# it), then the value C copies.
TYPED = [
    ("1 3 0 0 plus 4 5 Return", "1345"),
    ("Home 1 3 0 0 asterisk 2 equal", "2600"),
    ("Home 9 0 0 0 minus 3 0 0 0 KP_Enter", "10000"),
    ("Home 4 5 slash 3 Return", "15"),
    ("Home space 1 period 5 plus 2 comma 2 5 Return", "3.75"),
    ("Home 7 KP_Multiply 2 equal space", "14"),  # the keypad as ever; back to H:M:S
]

# layout, physical keys (by their US names) that must do nothing, and a
# physical key that is an operator there.
LAYOUTS = [
    ("us", ["Q"], ("SLASH", "÷")),
    ("de", ["MINUS"], ("SLASH", "－")),  # sharp s; the key that types - on a German keyboard
    ("fr", ["1", "E"], ("6", "－")),  # & and e do nothing; - without Shift subtracts
]


def clipboard(display):
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=display.env, capture_output=True, timeout=10)
    return result.stdout.decode() if result.returncode == 0 else None


def copied(program, display):
    program.type_keys("c")
    value = [None]

    def changed():
        value[0] = clipboard(display)
        return value[0]

    wait_for(changed, 5)
    return value[0]


def copy_is(program, display, wanted, what):
    program.type_keys("c")
    check(wait_for(lambda: clipboard(display) == wanted), "%s: copied %r, not %r" % (what, clipboard(display), wanted))


def main():
    display = Display(window_manager=["openbox", "--sm-disable"])
    try:
        for layout, nothing, operator in LAYOUTS:
            display.run(["setxkbmap", "-layout", layout])
            program = Program(sys.argv[1], display, ON)
            try:
                program.start()
                for keys, value in TYPED:
                    program.type_keys(*keys.split())
                    copy_is(program, display, value, "%s: %s" % (layout, keys))
                program.type_keys("Home", "5")
                program.press_physical(*nothing)
                program.type_keys("3")
                copy_is(program, display, "53", "%s: %s do nothing" % (layout, nothing))
                program.type_keys("Home", "1", "5")
                program.press_physical(operator[0])
                program.type_keys("5", "Return")
                wanted = {"÷": "3", "－": "10"}[operator[1]]
                copy_is(program, display, wanted, "%s: the key %s" % (layout, operator[0]))
            finally:
                program.close()

        # Off: the top row does nothing; turned on from the menu, it types,
        # and is on at the next start.
        display.run(["setxkbmap", "-layout", "us"])
        program = Program(sys.argv[1], display, STORED)
        try:
            program.start()
            program.type_keys("1", "3", "plus", "KP_2")
            copy_is(program, display, "2", "off: the top row and + do nothing")
            window = program.main_window()
            display.xdotool("mousemove", "--window", window, "--sync", 150, 40, "click", 3)
            check(wait_for(lambda: len(program.windows()) > 1), "no menu")
            display.xdotool("key", "k")
            check(wait_for(lambda: len(program.windows()) == 1), "the menu stayed")
            program.type_keys("Home", "1", "3", "plus", "2", "Return")
            copy_is(program, display, "15", "turned on from the menu")
            program.signal(signal.SIGTERM)
            rc, _, err = program.wait()
            check(rc == 0, "exit status %d: %s" % (rc, err))
            check((program.settings() or {}).get("OPTIONS/MAINKEYS") == "1", "not stored: %r" % program.settings())
            program.start()
            program.type_keys("4", "2")
            copy_is(program, display, "42", "on at the next start")
        finally:
            program.close()
    finally:
        display.run(["setxkbmap", "-layout", "us"], check_rc=False)
        display.close()
    print("ok")


main()
