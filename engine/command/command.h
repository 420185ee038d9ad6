// Everything a user can do, by name: each command is one row of the command
// table (command_table.h), and the session performs it (Session::perform).
#pragma once

#include <cstdint>

#include "engine/text.h"

namespace zandrel {

enum class Command : std::uint8_t {
    // The keypad's keys. They come first: the keypad model keeps one face
    // for each, in this order, and the batch output lists the keys that are
    // off in this order.
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Add, Subtract, Multiply, Divide, Equals, Point,
    Hours, Minutes, Seconds,
    Percent, Root,
    AutoUnit, SecondsMode,
    ClearEntry, ClearAll,
    // The function keys, and the menu items that do the same.
    Copy,
    // The menu actions.
    CopyAsDuration, CopyAsSeconds, CopyAsHours, CopyAsMinutes, CopyAsTimeOfDay, CopyAsDaysAndTime,
    Paste, Backspace, Now, WrapToDay,
    CopyLine, DeleteLine, CopyHistory, SaveHistoryCsv, ClearHistory, RecallLine,
    AlwaysOnTop, MainKeyboard, KeepHistory,
    History, Clock, About, Quit, Minimize,
    // What the windows, the timer and the keyboard tell besides: no key,
    // menu or script names them.
    SelectLine,          // History's selected line changed
    MoveOverPanel,       // the mouse moved over the panel, off the keys
    UnreadKey,           // a keyboard key the calculator does not read
    WindowStateChanged,  // the main window was minimised, restored or first shown
    HistoryClosed,       // History's close box
    AboutClosed,         // the About box's OK or close box
    SystemClose,         // the window system closed the main window
    ClockTick,           // the idle timer fired
    QuitConfirmed,       // the quit question answered Yes, once the window asked it
    QuitDeclined,        // and No
};

// How the user gave the command.
enum class Gesture : std::uint8_t {
    Click,      // the whole press: a click, a menu item, an accessible action, a script
    MouseDown,  // a mouse button went down on the key
    MouseUp,    // and came up again
    KeyDown,    // its keyboard key went down (again, when it repeats)
    KeyUp,      // and came up
};

// One command as given: the command, how, and what it acts on.
struct CommandCall {
    Command command = Command::Digit0;
    Gesture gesture = Gesture::Click;
    Text text;      // Paste: the pasted text
    int line = -1;  // Copy line, Recall line, Select line: the tape line, -1 for none
};

}  // namespace zandrel
