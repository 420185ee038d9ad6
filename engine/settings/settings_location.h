// Where the settings file lives: beside a copy of the program in a folder of
// the user's own, otherwise (an installed program) in the user's
// configuration folder.
#pragma once

#include <filesystem>
#include <vector>

namespace zandrel {

// The path of the running executable as the system reports it (Linux:
// /proc/self/exe); empty when the system does not tell.
std::filesystem::path runningExecutable();

// The settings file that belongs to an executable: a final extension of a dot
// and three characters gives way (CALC.EXE -> CALC.INI), any other file name
// is kept whole (zandrel32 -> zandrel32.INI).
std::filesystem::path iniPathFor(const std::filesystem::path& executable);

struct SettingsLocation {
    // Empty when there is nowhere to keep it: nothing is then read or stored.
    std::filesystem::path file;
    // The file lies in the user's configuration folder, which may not exist
    // yet: it is created when a value is first stored.
    bool inConfigFolder = false;
};

// The folder for this user's configuration files: $XDG_CONFIG_HOME when it
// is set to an absolute path, otherwise ~/.config ($HOME, or the home folder
// of the user's account when HOME is not set). Empty when neither is known.
std::filesystem::path userConfigFolder();

// The folders an install puts programs in: /usr/bin, /usr/local/bin, /bin,
// the games folders, and the bin folder of the prefix this build installs to.
std::vector<std::filesystem::path> installFolders();

// The settings file of an executable, iniPathFor(executable) or the same
// file name in userConfigFolder()/zandrel/. Looks only: creates nothing.
//
// An installed program never keeps its settings beside itself, so that one
// run by root cannot leave a file there that every user then reads and
// cannot write. It is installed when it runs from one of installFolders, or
// from a folder that is not the user's own (root included: root's settings
// then go to root's own configuration folder): a folder of another owner,
// one that others may write (anyone, as a sticky /tmp; a group with other
// members than the user; an access list), or one below a folder that is
// neither root's nor the user's or that others may write without its sticky
// bit. So no other user can plant the settings file or a link by its name
// where the program keeps it.
//
// A copy in a folder of the user's own keeps its settings beside itself when
// that file (or a link by its name) already exists, or when the user may
// create files there; otherwise (a folder made read-only) they go to the
// configuration folder.
//
// When the executable's path is not known (empty: too long a path, /proc
// not mounted), its folder is not either: the file is in the configuration
// folder, named after the program as it was started.
SettingsLocation settingsLocationFor(const std::filesystem::path& executable);
SettingsLocation settingsLocationFor(const std::filesystem::path& executable,
                                     const std::vector<std::filesystem::path>& installFolders);

}  // namespace zandrel
