/*
 * Turns the argument vector into one CommandLine value, and builds the usage and help texts.
 * Parsing runs in two stages: a loop reads the arguments one by one and stops at the first it
 * cannot take, then the options gathered are checked against each other and one action is chosen.
 * Both stages report failure through the same helper, as a returned value with Action::Refuse, so
 * nothing is printed here and the caller decides what to write. No state is kept between calls.
 */
#include "app/command_line.h"

namespace zandrel {

namespace {

// Starts from a fresh CommandLine, so options read before the refusal do not reach the caller. The
// loop's refusals leave withUsage false; those for options that do not go together pass true.
CommandLine refused(std::string reason, bool withUsage = false) {
    CommandLine line;
    line.action = Action::Refuse;
    line.refusal = std::move(reason);
    line.refusalShowsUsage = withUsage;
    return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // These flags record that an option was given, which its value cannot show: --keys "" leaves
    // line.keys empty and must still count as given in the checks after the loop.
    bool batch = false;
    bool screenshot = false;
    bool keys = false;
    // The first of --help, --version and --settings-path is done, whatever
    // else the line holds, once the line as a whole is one the program takes.
    std::optional<Action> asked;
    // Starts at 1 to pass over the program's name; with no further arguments the loop does nothing
    // and the action ends as Desktop.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            if (!asked) asked = Action::Help;
        } else if (arg == "--version") {
            if (!asked) asked = Action::Version;
        } else if (arg == "--settings-path") {
            if (!asked) asked = Action::SettingsPath;
        } else if (arg == "--list-commands") {
            if (!asked) asked = Action::ListCommands;
        } else if (arg == "--batch") {
            batch = true;
        } else if (arg == "--new-instance") {
            line.newInstance = true;
        } else if (arg == "--hms" || arg == "--screenshot" || arg == "--keys") {
            // Checked before argv is read again: argv[argc] is a null pointer, from which no
            // std::string may be made.
            if (i + 1 >= argc) return refused("option " + arg + " needs a value");
            // The next argument is the value whatever it looks like, so "--keys --batch" sets the
            // keys to "--batch" and does not turn batch on. When an option is repeated, the last
            // value stays.
            const std::string value = argv[++i];
            if (arg == "--hms") {
                // Compared as text, so "01" and an empty value are refused too.
                if (value != "0" && value != "1" && value != "2")
                    return refused("--hms takes 0 (H:M:S-Auto), 1 (seconds) or 2 (H:M:S-Unit), not '" + value + "'");
                line.hms = value;
            } else if (arg == "--screenshot") {
                screenshot = true;
                line.screenshotFile = value;
            } else {
                keys = true;
                line.keys = value;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" or an empty argument is not taken for an option and falls to the refusal
            // below.
            return refused("unknown option: " + arg);
        } else {
            return refused("unexpected argument: " + arg);
        }
    }
    // Returns ahead of the combination checks: "--help --batch --keys 1" still gives Help, while
    // "--help --bogus" was refused in the loop.
    if (asked) {
        line.action = *asked;
        return line;
    }
    if (batch && (screenshot || keys))
        return refused(std::string("option ") + (screenshot ? "--screenshot" : "--keys") + " does not go with --batch",
                       true);
    if (!batch && !screenshot && line.hms) return refused("option --hms goes with --batch or --screenshot", true);
    // Keys together with --batch were refused above, so this catches --keys with neither mode.
    if (!screenshot && keys) return refused("option --keys goes with --screenshot", true);
    if (line.newInstance && (batch || screenshot))
        return refused(std::string("option --new-instance does not go with ") + (batch ? "--batch" : "--screenshot"), true);
    // At most one of the two flags is still set here, so the order of the tests does not matter.
    line.action = batch ? Action::Batch : screenshot ? Action::Screenshot : Action::Desktop;
    return line;
}

std::string usageText(std::string_view program) {
    return "Usage: " + std::string(program) +
           " [--new-instance | --batch [--hms N] | --screenshot FILE [--hms N] [--keys KEYS] |"
           " --settings-path | --list-commands | --version | --help]\n";
}

// The text is fixed apart from the program's name, so a change to the options in parseCommandLine
// has to be made here and in usageText by hand. The name also forms the settings file's name,
// NAME.INI, near the end.
std::string helpText(std::string_view program) {
    const std::string name(program);
    return usageText(program) +
           "A calculator for durations in hours, minutes and seconds.\n\n"
           "  --batch [--hms N]      read key names from standard input and print the\n"
           "                         state after each key as one JSON line\n"
           "  --hms N                with --batch or --screenshot: start in mode N\n"
           "                         (0 H:M:S-Auto, 1 seconds, 2 H:M:S-Unit) as if stored\n"
           "  --screenshot FILE      start, press --keys, write a PNG of the window, exit\n"
           "  --keys \"KEYS\"          key names for --screenshot, e.g. \"1 3 0 0 +\"\n"
           "  --new-instance         open a window of its own even while the program runs\n"
           "                         over the same settings file (otherwise that one's\n"
           "                         window comes forward and this start ends)\n"
           "  --settings-path        print where the settings file is kept\n"
           "  --list-commands        print the key names, one a line, with what each does\n"
           "                         and whether --batch takes it or only --keys\n"
           "  --version              print the name, version and build texts\n"
           "  -h, --help             print this help\n\n"
           "In the window, a right-click on the display, the Menu key or Shift+F10 opens a\n"
           "menu: Copy (C), Copy as a duration, seconds, decimal hours or minutes, time of\n"
           "day or days and time, Paste (Ctrl+V), Now (N: the time of day as the entry),\n"
           "Wrap to a day (W: the value modulo 24 hours), Copy History, Save History as\n"
           "CSV, Clear History, Always on top, Type with the main keyboard (its digits and\n"
           "+ - * / = as the keypad's), Keep History (kept in a .HIS file beside the\n"
           "settings file), History (L), Clock (T), About (A), Quit (F). Backspace takes\n"
           "back the last digit typed. --batch takes COPY:duration, COPY:seconds,\n"
           "COPY:hours, COPY:minutes, COPY:timeofday, COPY:days, HISTORY:csv, BACK, NOW\n"
           "(its time from ZANDREL_NOW=HH:MM:SS when set), WRAP, HISTORY:clear and\n"
           "HISTORY:delete:N for the same.\n\n"
           "The window keeps its position, mode, History state and options in\n" +
           name +
           ".INI beside a copy of the program in a folder of your own when that\n"
           "file exists or the folder is writable; an installed program keeps it in\n"
           "$XDG_CONFIG_HOME/zandrel/ (by default ~/.config/zandrel/). --batch and\n"
           "--screenshot never read or write it.\n";
}

}  // namespace zandrel
