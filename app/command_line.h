// The programs' command line: every option is read here, once, for the
// batch driver and the desktop program alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

// What the command line asks the program to do.
enum class Action {
    Desktop,       // no option: the window
    Batch,         // --batch
    Screenshot,    // --screenshot FILE
    SettingsPath,  // --settings-path
    ListCommands,  // --list-commands
    Version,       // --version
    Help,          // --help, -h
    Refuse,        // a command line the program does not take
};

struct CommandLine {
    Action action = Action::Desktop;
    std::optional<std::string> hms;  // --hms N, already checked to be 0, 1 or 2
    std::string screenshotFile;      // --screenshot FILE
    std::string keys;                // --keys KEYS: blank-separated key names
    bool newInstance = false;        // --new-instance: a window of its own beside a running one
    // With Action::Refuse: the one-line reason, and whether the usage line
    // follows it (the options are right but do not go together).
    std::string refusal;
    bool refusalShowsUsage = false;
};

// Reads argv[1] ... argv[argc - 1]. The whole line is checked before
// anything is done, so a stray word after --settings-path, --version or
// --help refuses the line instead of being ignored.
CommandLine parseCommandLine(int argc, const char* const* argv);

// "Usage: PROGRAM [...]" and its line end.
std::string usageText(std::string_view program);
// What --help prints.
std::string helpText(std::string_view program);

}  // namespace zandrel
