// Where the settings file lives: beside the program whenever that works,
// otherwise in the user's configuration folder.
#pragma once

#include <filesystem>

namespace zandrel {

struct SettingsLocation {
    std::filesystem::path file;
    // The file lies in the user's configuration folder, which may not exist
    // yet: it is created when a value is first stored.
    bool inConfigFolder = false;
};

// The folder for this user's configuration files: $XDG_CONFIG_HOME when it
// is set to an absolute path, otherwise ~/.config ($HOME, or the home folder
// of the user's account when HOME is not set). Empty when neither is known.
std::filesystem::path userConfigFolder();

// The settings file of an executable: IniPathFor(executable) when that file
// (or a link by its name) already exists, or when the user may create files
// in the executable's folder; otherwise the same file name in
// userConfigFolder()/zandrel/ (an installed program). Looks only: creates
// nothing.
SettingsLocation settingsLocationFor(const std::filesystem::path& executable);

}  // namespace zandrel
