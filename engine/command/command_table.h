// The command table: one row per command, everything that names a command,
// draws it, speaks it, puts it on a key or in a menu, or says what it means.
// The keypad, the function keys, both menus, the keyboard, accessibility,
// the batch driver, --screenshot and --list-commands all read it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/calc/codes.h"
#include "engine/clipboard/copy_formats.h"
#include "engine/command/command.h"
#include "engine/keypad/key_code.h"

namespace zandrel {

// Where the command sits.
enum class CommandKind : std::uint8_t {
    Keypad,       // a key of the keypad, with a face
    FunctionKey,  // a button of the function strip
    Menu,         // a menu item only
    Window,       // told by a window, the timer or the keyboard; never named
};

// What performing the command does; the digit, operator, unit or format
// comes from the row.
enum class Operation : std::uint8_t {
    Digit, Point, Operator, Equals, Unit, Percent, Root, ClearEntry, ClearAll, SecondsMode, AutoUnit,
    Copy, CopyAs, Paste, Backspace, Now, WrapToDay, CopyLine, DeleteLine, CopyHistory, SaveHistoryCsv, ClearHistory,
    RecallLine, AlwaysOnTop, MainKeyboard, KeepHistory,
    ToggleHistory, ToggleClock, ToggleAbout, Quit, Minimize,
    SelectLine, MoveOverPanel, UnreadKey, WindowStateChanged, HistoryClosed, AboutClosed, SystemClose, ClockTick,
    QuitConfirmed, QuitDeclined,
};

// What follows a command's name in a script: nothing, a text (PASTE:12.5)
// or a tape line's number (RECALL:3).
enum class Argument : std::uint8_t { None, Text, Line };

// The keys whose faces a release restores together: the four operator keys,
// the three unit keys; every other key alone.
enum class FaceGroup : std::uint8_t { Alone, Operators, Units };

// A text the desktop shows in the user's language, marked for the
// translations' catalogues (scripts/update-translations.sh finds the mark).
constexpr const char* translatable(const char* /*context*/, const char* english) { return english; }

// The menus an item is in.
enum class Menus : std::uint8_t { None, Main, History, Both };

struct CommandRow {
    Command command;
    CommandKind kind;
    Operation operation;
    // The word scripts give it by (--batch, --screenshot); "" for none. With
    // an argument the word is the name and the argument run together.
    std::string_view name = "";
    Argument argument = Argument::None;
    bool inBatch = false;  // the batch driver takes it: it acts on no window
    // What it means.
    int digit = 0;
    Operator op = Operator::None;
    Unit unit = Unit::Seconds;
    CopyFormat format = CopyFormat::Duration;
    // On the window: the caption at start, the button's own caption (the
    // mode keys show it until the display has shown a mode), a wide face,
    // and the keys whose faces come up with it.
    const char16_t* caption = u"";
    const char16_t* buttonCaption = u"";
    bool wide = false;
    FaceGroup faceGroup = FaceGroup::Alone;
    // What a screen reader says for it (a mode key says the mode it leads
    // to: spokenName while its caption leads on, Auto>Unit and HMS>S,
    // spokenNameBack while it leads back, Unit>Auto and S>HMS), the keyboard
    // keys that give it and what a screen reader calls the first of them
    // ("keypad plus"). The names are English, marked for the catalogue (a
    // letter key's name is its letter): the desktop says them in the user's
    // language.
    const char* spokenName = "";
    const char* spokenNameBack = "";
    std::array<KeyCode, 2> keyboard = {KeyCode::None, KeyCode::None};
    const char* keyboardName = "";
    // In the menus: the English text (the desktop translates it; & marks
    // the access key), the submenu it is in, the group between separators,
    // and whether it is an option with a check mark.
    const char* menuText = nullptr;
    Menus menus = Menus::None;
    const char* submenu = nullptr;
    int menuGroup = 0;
    bool option = false;
};

const CommandRow& commandRow(Command command);
std::span<const CommandRow> commandTable();

// The keypad's keys: the first rows of the table.
std::span<const CommandRow> keypadRows();
// (The keypad's keys are the commands before Copy.)
inline constexpr std::size_t kKeypadKeyCount = static_cast<std::size_t>(Command::Copy);
constexpr std::size_t keypadIndex(Command key) { return static_cast<std::size_t>(key); }

inline bool isKeypadKey(Command c) { return commandRow(c).kind == CommandKind::Keypad; }
inline bool isDigit(Command c) { return commandRow(c).operation == Operation::Digit; }
inline FaceGroup faceGroup(Command c) { return commandRow(c).faceGroup; }
// The keypad key of a digit, an operator, a unit.
Command digitKey(int digit);
Command operatorKey(Operator op);
Command unitKey(Unit unit);

// A script's word as a command call: "7", "CLIP", "COPY:hours",
// "RECALL:3", "PASTE:1:30" (UTF-8; a character beyond U+FFFF stands as one
// that the paste refuses). None for a word that names no command.
std::optional<CommandCall> commandNamed(std::string_view word);
// The command a keyboard key gives; none for a key the calculator does not read.
std::optional<Command> commandFor(KeyCode code);
// A keyboard key going down or up as a command: its command, or UnreadKey.
CommandCall keyboardCall(KeyCode code, Gesture gesture);

// The table as --list-commands prints it: one line per named command, its
// fields between tabs: the name; keypad, function or menu; the operation
// (digit, operator, equals, copy-as, ...); the digit, the operator (+ - × ÷)
// or the unit (h m s) it means, "-" for none; its argument (none, text or
// line); "batch" when the batch driver takes it, "window" when only the
// window does.
std::string commandListText();

}  // namespace zandrel
