/*
 * Holds the one constant table that describes each command, and the lookups that turn a script
 * word, a keyboard key, a digit, an operator or a unit into a command. The table is indexed
 * directly by the Command value, and compile-time checks keep its order, its length and its
 * leading block of keypad rows in step with the enum. Lookups by word or key scan the rows from
 * the top and take the first match, so names and key codes have to stay distinct. Nothing here
 * performs a command: the results are a Command or a CommandCall for the caller to act on, and
 * commandListText prints the same rows as text.
 */
#include "engine/command/command_table.h"

#include <string>

namespace zandrel {

namespace {

using C = Command;
using K = KeyCode;
using Kind = CommandKind;
using Op = Operation;

// To add a command, put its row at the position its enumerator has in Command, since commandRow
// indexes by that value. The designated initializers must follow the order in which CommandRow
// declares its fields, and a field left out takes its default. The rows of kind Window give no
// name, which keeps them out of commandNamed and commandListText. A name that takes an argument
// ends in a colon and is matched as a prefix, so no other name may begin with it. A key code
// belongs in one row only, because commandFor stops at the first row that lists it.
constexpr CommandRow kCommands[] = {
    {.command = C::Digit0, .kind = Kind::Keypad, .operation = Op::Digit, .name = "0", .inBatch = true, .digit = 0,
     .caption = u"0", .buttonCaption = u"0", .spokenName = "0", .keyboard = {K::Numpad0}, .keyboardName = translatable("Zandrel", "keypad 0")},
    {.command = C::Digit1, .kind = Kind::Keypad, .operation = Op::Digit, .name = "1", .inBatch = true, .digit = 1,
     .caption = u"1", .buttonCaption = u"1", .spokenName = "1", .keyboard = {K::Numpad1}, .keyboardName = translatable("Zandrel", "keypad 1")},
    {.command = C::Digit2, .kind = Kind::Keypad, .operation = Op::Digit, .name = "2", .inBatch = true, .digit = 2,
     .caption = u"2", .buttonCaption = u"2", .spokenName = "2", .keyboard = {K::Numpad2}, .keyboardName = translatable("Zandrel", "keypad 2")},
    {.command = C::Digit3, .kind = Kind::Keypad, .operation = Op::Digit, .name = "3", .inBatch = true, .digit = 3,
     .caption = u"3", .buttonCaption = u"3", .spokenName = "3", .keyboard = {K::Numpad3}, .keyboardName = translatable("Zandrel", "keypad 3")},
    {.command = C::Digit4, .kind = Kind::Keypad, .operation = Op::Digit, .name = "4", .inBatch = true, .digit = 4,
     .caption = u"4", .buttonCaption = u"4", .spokenName = "4", .keyboard = {K::Numpad4}, .keyboardName = translatable("Zandrel", "keypad 4")},
    {.command = C::Digit5, .kind = Kind::Keypad, .operation = Op::Digit, .name = "5", .inBatch = true, .digit = 5,
     .caption = u"5", .buttonCaption = u"5", .spokenName = "5", .keyboard = {K::Numpad5}, .keyboardName = translatable("Zandrel", "keypad 5")},
    {.command = C::Digit6, .kind = Kind::Keypad, .operation = Op::Digit, .name = "6", .inBatch = true, .digit = 6,
     .caption = u"6", .buttonCaption = u"6", .spokenName = "6", .keyboard = {K::Numpad6}, .keyboardName = translatable("Zandrel", "keypad 6")},
    {.command = C::Digit7, .kind = Kind::Keypad, .operation = Op::Digit, .name = "7", .inBatch = true, .digit = 7,
     .caption = u"7", .buttonCaption = u"7", .spokenName = "7", .keyboard = {K::Numpad7}, .keyboardName = translatable("Zandrel", "keypad 7")},
    {.command = C::Digit8, .kind = Kind::Keypad, .operation = Op::Digit, .name = "8", .inBatch = true, .digit = 8,
     .caption = u"8", .buttonCaption = u"8", .spokenName = "8", .keyboard = {K::Numpad8}, .keyboardName = translatable("Zandrel", "keypad 8")},
    {.command = C::Digit9, .kind = Kind::Keypad, .operation = Op::Digit, .name = "9", .inBatch = true, .digit = 9,
     .caption = u"9", .buttonCaption = u"9", .spokenName = "9", .keyboard = {K::Numpad9}, .keyboardName = translatable("Zandrel", "keypad 9")},
    {.command = C::Add, .kind = Kind::Keypad, .operation = Op::Operator, .name = "+", .inBatch = true, .op = Operator::Add,
     .caption = u"+", .buttonCaption = u"＋", .faceGroup = FaceGroup::Operators, .spokenName = translatable("Zandrel", "Add"),
     .keyboard = {K::NumpadAdd}, .keyboardName = translatable("Zandrel", "keypad plus")},
    {.command = C::Subtract, .kind = Kind::Keypad, .operation = Op::Operator, .name = "-", .inBatch = true,
     .op = Operator::Subtract, .caption = u"－", .buttonCaption = u"－", .faceGroup = FaceGroup::Operators,
     .spokenName = translatable("Zandrel", "Subtract"), .keyboard = {K::NumpadSubtract}, .keyboardName = translatable("Zandrel", "keypad minus")},
    {.command = C::Multiply, .kind = Kind::Keypad, .operation = Op::Operator, .name = "*", .inBatch = true,
     .op = Operator::Multiply, .caption = u"×", .buttonCaption = u"×", .faceGroup = FaceGroup::Operators,
     .spokenName = translatable("Zandrel", "Multiply"), .keyboard = {K::NumpadMultiply}, .keyboardName = translatable("Zandrel", "keypad asterisk")},
    {.command = C::Divide, .kind = Kind::Keypad, .operation = Op::Operator, .name = "/", .inBatch = true,
     .op = Operator::Divide, .caption = u"÷", .buttonCaption = u"÷", .faceGroup = FaceGroup::Operators,
     .spokenName = translatable("Zandrel", "Divide"), .keyboard = {K::NumpadDivide}, .keyboardName = translatable("Zandrel", "keypad slash")},
    {.command = C::Equals, .kind = Kind::Keypad, .operation = Op::Equals, .name = "=", .inBatch = true, .caption = u"=",
     .buttonCaption = u"=", .spokenName = translatable("Zandrel", "Equals"), .keyboard = {K::Enter, K::End}, .keyboardName = translatable("Zandrel", "Enter")},
    {.command = C::Point, .kind = Kind::Keypad, .operation = Op::Point, .name = ".", .inBatch = true, .caption = u".",
     .buttonCaption = u".", .spokenName = translatable("Zandrel", "Point"), .keyboard = {K::NumpadDecimal}, .keyboardName = translatable("Zandrel", "keypad point")},
    {.command = C::Hours, .kind = Kind::Keypad, .operation = Op::Unit, .name = "H", .inBatch = true, .unit = Unit::Hours,
     .caption = u"H", .buttonCaption = u"H", .faceGroup = FaceGroup::Units, .spokenName = translatable("Zandrel", "Hours"), .keyboard = {K::H},
     .keyboardName = "H"},
    {.command = C::Minutes, .kind = Kind::Keypad, .operation = Op::Unit, .name = "M", .inBatch = true,
     .unit = Unit::Minutes, .caption = u"M", .buttonCaption = u"M", .faceGroup = FaceGroup::Units,
     .spokenName = translatable("Zandrel", "Minutes"), .keyboard = {K::M}, .keyboardName = "M"},
    {.command = C::Seconds, .kind = Kind::Keypad, .operation = Op::Unit, .name = "S", .inBatch = true,
     .unit = Unit::Seconds, .caption = u"S", .buttonCaption = u"S", .faceGroup = FaceGroup::Units,
     .spokenName = translatable("Zandrel", "Seconds"), .keyboard = {K::S}, .keyboardName = "S"},
    {.command = C::Percent, .kind = Kind::Keypad, .operation = Op::Percent, .name = "%", .inBatch = true,
     .caption = u"％", .buttonCaption = u"%", .spokenName = translatable("Zandrel", "Percent"), .keyboard = {K::P}, .keyboardName = "P"},
    {.command = C::Root, .kind = Kind::Keypad, .operation = Op::Root, .name = "R", .inBatch = true, .caption = u"√",
     .buttonCaption = u"√", .spokenName = translatable("Zandrel", "Square root"), .keyboard = {K::R}, .keyboardName = "R"},
    {.command = C::AutoUnit, .kind = Kind::Keypad, .operation = Op::AutoUnit, .name = "UNIT", .inBatch = true,
     .caption = u"Auto>Unit", .buttonCaption = u"Auto→Unit", .wide = true, .spokenName = translatable("Zandrel", "Switch to unit entry"),
     .spokenNameBack = translatable("Zandrel", "Switch to automatic entry"), .keyboard = {K::U}, .keyboardName = "U"},
    {.command = C::SecondsMode, .kind = Kind::Keypad, .operation = Op::SecondsMode, .name = "HMS", .inBatch = true,
     .caption = u"HMS>S", .buttonCaption = u"HMS→S", .wide = true, .spokenName = translatable("Zandrel", "Switch to seconds"),
     .spokenNameBack = translatable("Zandrel", "Switch to hours, minutes and seconds"), .keyboard = {K::Space}, .keyboardName = translatable("Zandrel", "Space")},
    {.command = C::ClearEntry, .kind = Kind::Keypad, .operation = Op::ClearEntry, .name = "CE", .inBatch = true,
     .caption = u"CE", .buttonCaption = u"CE", .spokenName = translatable("Zandrel", "Clear entry"), .keyboard = {K::Delete},
     .keyboardName = translatable("Zandrel", "Delete")},
    {.command = C::ClearAll, .kind = Kind::Keypad, .operation = Op::ClearAll, .name = "AC", .inBatch = true,
     .caption = u"AC", .buttonCaption = u"AC", .spokenName = translatable("Zandrel", "All clear"), .keyboard = {K::Home}, .keyboardName = translatable("Zandrel", "Home")},

    {.command = C::Copy, .kind = Kind::FunctionKey, .operation = Op::Copy, .name = "CLIP", .inBatch = true,
     .caption = u"CLIP", .spokenName = translatable("Zandrel", "Copy"), .keyboard = {K::C}, .keyboardName = "C", .menuText = translatable("Zandrel", "&Copy"),
     .menus = Menus::Main, .menuGroup = 0},
    {.command = C::CopyAsDuration, .kind = Kind::Menu, .operation = Op::CopyAs, .name = "COPY:duration", .inBatch = true,
     .format = CopyFormat::Duration, .menuText = translatable("Zandrel", "&Duration (H:MM:SS.hh)"), .menus = Menus::Main, .submenu = translatable("Zandrel", "Cop&y as"),
     .menuGroup = 0},
    {.command = C::CopyAsSeconds, .kind = Kind::Menu, .operation = Op::CopyAs, .name = "COPY:seconds", .inBatch = true,
     .format = CopyFormat::Seconds, .menuText = translatable("Zandrel", "&Seconds"), .menus = Menus::Main, .submenu = translatable("Zandrel", "Cop&y as"), .menuGroup = 0},
    {.command = C::CopyAsHours, .kind = Kind::Menu, .operation = Op::CopyAs, .name = "COPY:hours", .inBatch = true,
     .format = CopyFormat::Hours, .menuText = translatable("Zandrel", "Decimal &hours"), .menus = Menus::Main, .submenu = translatable("Zandrel", "Cop&y as"),
     .menuGroup = 0},
    {.command = C::CopyAsMinutes, .kind = Kind::Menu, .operation = Op::CopyAs, .name = "COPY:minutes", .inBatch = true,
     .format = CopyFormat::Minutes, .menuText = translatable("Zandrel", "Decimal &minutes"), .menus = Menus::Main, .submenu = translatable("Zandrel", "Cop&y as"),
     .menuGroup = 0},
    {.command = C::CopyAsTimeOfDay, .kind = Kind::Menu, .operation = Op::CopyAs, .name = "COPY:timeofday",
     .inBatch = true, .format = CopyFormat::TimeOfDay, .menuText = translatable("Zandrel", "&Time of day (HH:MM:SS)"), .menus = Menus::Main,
     .submenu = translatable("Zandrel", "Cop&y as"), .menuGroup = 0},
    {.command = C::CopyAsDaysAndTime, .kind = Kind::Menu, .operation = Op::CopyAs, .name = "COPY:days", .inBatch = true,
     .format = CopyFormat::DaysAndTime, .menuText = translatable("Zandrel", "D&ays and time (1d 03:46:40.00)"), .menus = Menus::Main,
     .submenu = translatable("Zandrel", "Cop&y as"), .menuGroup = 0},
    {.command = C::Paste, .kind = Kind::Menu, .operation = Op::Paste, .name = "PASTE:", .argument = Argument::Text,
     .inBatch = true, .keyboard = {K::Paste}, .keyboardName = translatable("Zandrel", "Control V"), .menuText = translatable("Zandrel", "&Paste"), .menus = Menus::Main,
     .menuGroup = 0},
    // The keyboard's Backspace: no key on the keypad, whose layout is fixed.
    {.command = C::Backspace, .kind = Kind::Menu, .operation = Op::Backspace, .name = "BACK", .inBatch = true,
     .spokenName = translatable("Zandrel", "Backspace"), .keyboard = {K::Backspace}, .keyboardName = translatable("Zandrel", "Backspace")},
    {.command = C::Now, .kind = Kind::Menu, .operation = Op::Now, .name = "NOW", .inBatch = true,
     .spokenName = translatable("Zandrel", "Now"), .keyboard = {K::N}, .keyboardName = "N", .menuText = translatable("Zandrel", "&Now"), .menus = Menus::Main,
     .menuGroup = 0},
    {.command = C::WrapToDay, .kind = Kind::Menu, .operation = Op::WrapToDay, .name = "WRAP", .inBatch = true,
     .spokenName = translatable("Zandrel", "Wrap to a day"), .keyboard = {K::W}, .keyboardName = "W", .menuText = translatable("Zandrel", "Wrap &to a day"),
     .menus = Menus::Main, .menuGroup = 0},
    {.command = C::CopyLine, .kind = Kind::Menu, .operation = Op::CopyLine, .name = "COPYLINE:", .argument = Argument::Line,
     .menuText = translatable("Zandrel", "Copy &line"), .menus = Menus::History, .menuGroup = 1},
    // A value line; the separators stay.
    {.command = C::DeleteLine, .kind = Kind::Menu, .operation = Op::DeleteLine, .name = "HISTORY:delete:",
     .argument = Argument::Line, .inBatch = true, .spokenName = translatable("Zandrel", "Delete line"), .menuText = translatable("Zandrel", "&Delete line"),
     .menus = Menus::History, .menuGroup = 1},
    {.command = C::CopyHistory, .kind = Kind::Menu, .operation = Op::CopyHistory, .name = "HISTORY:copy",
     .menuText = translatable("Zandrel", "Copy &History"), .menus = Menus::Both, .menuGroup = 1},
    {.command = C::SaveHistoryCsv, .kind = Kind::Menu, .operation = Op::SaveHistoryCsv, .name = "HISTORY:csv",
     .inBatch = true, .menuText = translatable("Zandrel", "&Save History as CSV…"), .menus = Menus::Both, .menuGroup = 1},
    {.command = C::ClearHistory, .kind = Kind::Menu, .operation = Op::ClearHistory, .name = "HISTORY:clear",
     .inBatch = true, .spokenName = translatable("Zandrel", "Clear History"), .menuText = translatable("Zandrel", "Clea&r History"), .menus = Menus::Both,
     .menuGroup = 1},
    // A double-click on a History line.
    {.command = C::RecallLine, .kind = Kind::Menu, .operation = Op::RecallLine, .name = "RECALL:",
     .argument = Argument::Line, .inBatch = true},
    {.command = C::AlwaysOnTop, .kind = Kind::Menu, .operation = Op::AlwaysOnTop, .name = "ONTOP",
     .menuText = translatable("Zandrel", "Al&ways on top"), .menus = Menus::Main, .menuGroup = 2, .option = true},
    {.command = C::MainKeyboard, .kind = Kind::Menu, .operation = Op::MainKeyboard, .name = "MAINKEYS",
     .menuText = translatable("Zandrel", "Type with the main &keyboard"), .menus = Menus::Main, .menuGroup = 2, .option = true},
    // The tape kept in a file beside the settings file: no batch word, as
    // the batch driver keeps no file.
    {.command = C::KeepHistory, .kind = Kind::Menu, .operation = Op::KeepHistory, .name = "KEEPHISTORY",
     .menuText = translatable("Zandrel", "K&eep History"), .menus = Menus::Main, .menuGroup = 2, .option = true},
    {.command = C::History, .kind = Kind::FunctionKey, .operation = Op::ToggleHistory, .name = "HIS", .caption = u"HIS",
     .spokenName = translatable("Zandrel", "History"), .keyboard = {K::L}, .keyboardName = "L", .menuText = translatable("Zandrel", "H&istory"), .menus = Menus::Main,
     .menuGroup = 3},
    {.command = C::Clock, .kind = Kind::FunctionKey, .operation = Op::ToggleClock, .name = "TIME", .caption = u"Time",
     .spokenName = translatable("Zandrel", "Clock"), .keyboard = {K::T}, .keyboardName = "T", .menuText = translatable("Zandrel", "Cl&ock"), .menus = Menus::Main,
     .menuGroup = 3},
    {.command = C::About, .kind = Kind::FunctionKey, .operation = Op::ToggleAbout, .name = "ABOUT", .caption = u"?",
     .spokenName = translatable("Zandrel", "About"), .keyboard = {K::A}, .keyboardName = "A", .menuText = translatable("Zandrel", "A&bout"), .menus = Menus::Main,
     .menuGroup = 3},
    {.command = C::Quit, .kind = Kind::FunctionKey, .operation = Op::Quit, .name = "OFF", .caption = u"OFF",
     .spokenName = translatable("Zandrel", "Off"), .keyboard = {K::F}, .keyboardName = "F", .menuText = translatable("Zandrel", "&Quit"), .menus = Menus::Main,
     .menuGroup = 4},
    {.command = C::Minimize, .kind = Kind::FunctionKey, .operation = Op::Minimize, .name = "MINIMIZE", .caption = u"▼",
     .spokenName = translatable("Zandrel", "Minimise")},

    {.command = C::SelectLine, .kind = Kind::Window, .operation = Op::SelectLine, .argument = Argument::Line},
    {.command = C::MoveOverPanel, .kind = Kind::Window, .operation = Op::MoveOverPanel},
    {.command = C::UnreadKey, .kind = Kind::Window, .operation = Op::UnreadKey},
    {.command = C::WindowStateChanged, .kind = Kind::Window, .operation = Op::WindowStateChanged},
    {.command = C::HistoryClosed, .kind = Kind::Window, .operation = Op::HistoryClosed},
    {.command = C::AboutClosed, .kind = Kind::Window, .operation = Op::AboutClosed},
    {.command = C::SystemClose, .kind = Kind::Window, .operation = Op::SystemClose},
    {.command = C::ClockTick, .kind = Kind::Window, .operation = Op::ClockTick},
    {.command = C::QuitConfirmed, .kind = Kind::Window, .operation = Op::QuitConfirmed},
    {.command = C::QuitDeclined, .kind = Kind::Window, .operation = Op::QuitDeclined},
};

// Compares each row's command with its own index. A row inserted in the wrong place, or one
// enumerator moved without its row, makes this false and stops the build, where commandRow would
// otherwise return a neighbour's row.
constexpr bool tableInCommandOrder() {
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (static_cast<std::size_t>(kCommands[i].command) != i) return false;
    return true;
}
// This alone would accept a table that ends too early, since it looks only at the rows that exist;
// the length check below covers that.
static_assert(tableInCommandOrder(), "one row per command, in the order of Command");
// The count is tied to QuitDeclined being the last enumerator. When a command is added after it,
// name the new last one here, or a forgotten row for that command would go unnoticed.
static_assert(std::size(kCommands) == static_cast<std::size_t>(Command::QuitDeclined) + 1, "a row for every command");

// The two sides are compared as booleans, so both mistakes are caught: a keypad row at or beyond
// kKeypadKeyCount, and a row of another kind before it. With the rows above, the check holds for a
// count of 25, Digit0 at index 0 to ClearAll at index 24.
constexpr bool keypadFirst() {
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if ((kCommands[i].kind == CommandKind::Keypad) != (i < kKeypadKeyCount)) return false;
    return true;
}
// keypadRows cuts its span by this count alone and does not look at the kinds, so it depends on
// this check.
static_assert(keypadFirst(), "the keypad's keys are the first kKeypadKeyCount rows");

// A tape line's number as a script writes it: digits only, far beyond any
// tape line counted as one.
std::optional<int> lineNumber(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    int line = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // The cap keeps the int from overflowing: the largest value that still grows is 999999,
        // which gives at most 9999999. Later digits are checked but no longer counted, so
        // "12345678" yields 1234567. Leading zeros do no harm: "007" is 7. Whether the tape has
        // such a line is left to whoever performs the call.
        if (line < 1000000) line = line * 10 + (c - '0');
    }
    return line;
}

// UTF-8 as the clipboard would give it; a character beyond U+FFFF stands
// as U+FFFD.
std::optional<Text> pastedText(std::string_view utf8) {
    // This check has to come first. The decoding below trusts the lead byte for the length and
    // reads the bytes after it without looking at the end of the text, so it needs input made of
    // complete, well-formed sequences.
    if (!isUtf8(utf8)) return std::nullopt;
    Text text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone tells the length of the sequence: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, otherwise four. A continuation byte, 0x80 to 0xBF, would count as
        // a two-byte lead here, but none stands at the start of a sequence in well-formed text.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Strips the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F for
        // three and 0x07 for four. A one-byte character is its own value and needs no mask.
        char32_t c = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        // Each continuation byte adds its low six bits. The bytes E2 82 AC start with 2, become
        // 0x82 and then 0x20AC.
        for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        // One char16_t is stored per character, with no surrogate pairs. The replacement keeps a
        // character's place in the text, so a paste containing an emoji is not silently read as if
        // the emoji were absent.
        text.push_back(c > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(c));
        // Steps over the whole sequence, so i stands on a lead byte at the start of each round or
        // at the end of the text.
        i += length;
    }
    return text;
}

// These words form the second column of commandListText. The switch has no default, so a compiler
// that warns about unhandled enumerators can point to a kind added without a word; at run time
// such a value would give an empty column.
const char* kindName(CommandKind kind) {
    switch (kind) {
        case CommandKind::Keypad: return "keypad";
        case CommandKind::FunctionKey: return "function";
        case CommandKind::Menu: return "menu";
        case CommandKind::Window: return "window";
    }
    return "";
}

// Tells a reader of the command list what must follow the name: nothing, a text or a tape line
// number. commandNamed switches on the same field, so the listed word and the parsing agree.
const char* argumentName(Argument argument) {
    switch (argument) {
        case Argument::None: return "none";
        case Argument::Text: return "text";
        case Argument::Line: return "line";
    }
    return "";
}

// The operation's name, as scripts and fuzzers tell the commands apart.
const char* operationName(Operation operation) {
    // The words are part of the output that scripts read, so renaming an enumerator should leave
    // its word alone. They need not mirror the enumerators: ToggleHistory is written "history".
    // Several commands can share one word, as the ten digits do, and meaningText then tells them
    // apart.
    switch (operation) {
        case Operation::Digit: return "digit";
        case Operation::Point: return "point";
        case Operation::Operator: return "operator";
        case Operation::Equals: return "equals";
        case Operation::Unit: return "unit";
        case Operation::Percent: return "percent";
        case Operation::Root: return "root";
        case Operation::ClearEntry: return "clear-entry";
        case Operation::ClearAll: return "clear-all";
        case Operation::SecondsMode: return "seconds-mode";
        case Operation::AutoUnit: return "auto-unit";
        case Operation::Copy: return "copy";
        case Operation::CopyAs: return "copy-as";
        case Operation::Paste: return "paste";
        case Operation::Backspace: return "backspace";
        case Operation::Now: return "now";
        case Operation::WrapToDay: return "wrap-to-day";
        case Operation::CopyLine: return "copy-line";
        case Operation::DeleteLine: return "delete-line";
        case Operation::CopyHistory: return "copy-history";
        case Operation::SaveHistoryCsv: return "save-history-csv";
        case Operation::ClearHistory: return "clear-history";
        case Operation::RecallLine: return "recall-line";
        case Operation::AlwaysOnTop: return "always-on-top";
        case Operation::MainKeyboard: return "main-keyboard";
        case Operation::KeepHistory: return "keep-history";
        case Operation::ToggleHistory: return "history";
        case Operation::ToggleClock: return "clock";
        case Operation::ToggleAbout: return "about";
        case Operation::Quit: return "quit";
        case Operation::Minimize: return "minimize";
        case Operation::SelectLine: return "select-line";
        case Operation::MoveOverPanel: return "move-over-panel";
        case Operation::UnreadKey: return "unread-key";
        case Operation::WindowStateChanged: return "window-state-changed";
        case Operation::HistoryClosed: return "history-closed";
        case Operation::AboutClosed: return "about-closed";
        case Operation::SystemClose: return "system-close";
        case Operation::ClockTick: return "clock-tick";
        case Operation::QuitConfirmed: return "quit-confirmed";
        case Operation::QuitDeclined: return "quit-declined";
    }
    return "";
}

// The digit, the operator or the unit the command means; "-" for none.
std::string meaningText(const CommandRow& row) {
    // Works for a single digit only; the table's digit rows carry 0 to 9.
    if (row.operation == Operation::Digit) return std::string(1, static_cast<char>('0' + row.digit));
    // The text comes from operatorTexts and not from the row's own name, so it follows whatever
    // that function gives for the operator.
    if (row.operation == Operation::Operator) return std::string(operatorTexts(row.op).csvField);
    // Whatever is neither hours nor minutes is written as "s". That fits the three unit rows; a
    // fourth unit would need its own branch here.
    if (row.operation == Operation::Unit) return row.unit == Unit::Hours ? "h" : row.unit == Unit::Minutes ? "m" : "s";
    // The copy-as commands end up here too, since they differ by format, which is not shown in
    // this column; their names tell them apart.
    return "-";
}

// The shared search behind digitKey, operatorKey and unitKey. The value travels as an int so that
// one function pointer type serves a digit, an operator and a unit alike; the lambdas capture
// nothing, which is what lets them convert to that pointer.
Command keyWhere(bool (*matches)(const CommandRow&, int), int value) {
    for (const CommandRow& row : keypadRows())
        if (matches(row, value)) return row.command;
    // A value that no keypad row carries also gives Digit0, and the caller cannot tell this from a
    // real match. Pass only values that have a key: digitKey(12) would answer with the zero key.
    return Command::Digit0;
}

}  // namespace

// A direct index, with no search and no bounds check: it rests on the order and length asserted
// above and on the argument being a real enumerator. The reference points into a constant table
// that lives as long as the program, so callers may keep it.
const CommandRow& commandRow(Command command) { return kCommands[static_cast<std::size_t>(command)]; }

std::span<const CommandRow> commandTable() { return kCommands; }

// A view of the table's first rows, not a copy; it stays valid for the whole run, and its index
// equals the Command value.
std::span<const CommandRow> keypadRows() { return std::span<const CommandRow>(kCommands).first(kKeypadKeyCount); }

// The operation is tested along with the digit because every row has a digit field, also those
// that mean no digit; the number alone could match a row such as Add. digitKey(7) passes over the
// first seven rows and returns Digit7.
Command digitKey(int digit) {
    return keyWhere([](const CommandRow& r, int d) { return r.operation == Operation::Digit && r.digit == d; }, digit);
}

Command operatorKey(Operator op) {
    // Both sides are cast to int because the value arrives as one. The operation test keeps out
    // rows that merely hold the operator field's default.
    return keyWhere([](const CommandRow& r, int o) { return r.operation == Operation::Operator && static_cast<int>(r.op) == o; },
                    static_cast<int>(op));
}

// Needed wherever a unit has to become the key that enters it. Only the rows for H, M and S have
// this operation, so the search ends at one of them for those three units.
Command unitKey(Unit unit) {
    return keyWhere([](const CommandRow& r, int u) { return r.operation == Operation::Unit && static_cast<int>(r.unit) == u; },
                    static_cast<int>(unit));
}

std::optional<CommandCall> commandNamed(std::string_view word) {
    for (const CommandRow& row : kCommands) {
        // A nameless row has to be skipped before the comparison: an empty name would equal an
        // empty word, and as a prefix it would fit every word, so SelectLine could claim anything
        // not matched earlier.
        if (row.name.empty()) continue;
        switch (row.argument) {
            case Argument::None:
                // The whole word must match, so "COPY:hours" is found while "COPY:hoursX" falls
                // through all the rows.
                if (word == row.name) return CommandCall{row.command, Gesture::Click, {}, -1};
                break;
            case Argument::Text:
                if (word.starts_with(row.name)) {
                    std::optional<Text> text = pastedText(word.substr(row.name.size()));
                    // Once the prefix fits, a bad argument ends the search instead of trying later
                    // rows: the word has named its command, and it is refused as a whole.
                    if (!text) return std::nullopt;
                    return CommandCall{row.command, Gesture::Click, std::move(*text), -1};
                }
                break;
            case Argument::Line:
                if (word.starts_with(row.name)) {
                    const std::optional<int> line = lineNumber(word.substr(row.name.size()));
                    // Covers a missing number, a sign and stray characters, so "RECALL:-1" cannot
                    // pass the value that stands for no line.
                    if (!line) return std::nullopt;
                    return CommandCall{row.command, Gesture::Click, {}, *line};
                }
                break;
        }
    }
    return std::nullopt;
}

// A row may list more than one key, as Equals does with Enter and End, so each row's whole list is
// searched. The Window rows take part but list no key.
std::optional<Command> commandFor(KeyCode code) {
    // None is the absence of a key. It is turned away before the search so that it can never be
    // taken for a command, whatever a row's key list holds in its unused places.
    if (code == KeyCode::None) return std::nullopt;
    for (const CommandRow& row : kCommands)
        for (KeyCode c : row.keyboard)
            if (c == code) return row.command;
    return std::nullopt;
}

// Unlike commandFor, this gives a call for any key: one that no row lists becomes UnreadKey, so
// the session still hears of it. The gesture is passed on as given, which lets a key going down be
// told from the same key coming up.
CommandCall keyboardCall(KeyCode code, Gesture gesture) {
    return {commandFor(code).value_or(Command::UnreadKey), gesture, {}, -1};
}

// Writes one line per named command in table order, with six columns separated by tabs: name,
// kind, operation, meaning, argument and where it can be used. DeleteLine gives "HISTORY:delete:",
// "menu", "delete-line", "-", "line" and "batch". Nothing is escaped, so a name must hold no tab
// or line break.
std::string commandListText() {
    std::string out;
    for (const CommandRow& row : kCommands) {
        // The same condition as in commandNamed, so the list shows exactly the rows that a word
        // can reach.
        if (row.name.empty()) continue;
        out += row.name;
        out += '\t';
        out += kindName(row.kind);
        out += '\t';
        out += operationName(row.operation);
        out += '\t';
        out += meaningText(row);
        out += '\t';
        out += argumentName(row.argument);
        out += '\t';
        // "window" marks a command that has a name but is not flagged for the batch driver, such
        // as ONTOP or KEEPHISTORY. commandNamed does not look at this flag, so a caller that runs
        // batches has to check it itself.
        out += row.inBatch ? "batch" : "window";
        out += '\n';
    }
    return out;
}

}  // namespace zandrel
