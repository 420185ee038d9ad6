/*
 * Chooses the path of the settings file. settingsLocationFor tries the place beside the executable
 * first and turns to userConfigFolder only when that fails; userConfigFolder reads the environment
 * before AccountHome queries the account database. An empty string or path passed back means that
 * nothing usable was found.
 */
#include "engine/settings_location.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings_file.h"

namespace zandrel {

namespace fs = std::filesystem;

namespace {

// The home folder of the account the program runs as.
std::string AccountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    // pw_dir points into buffer, so it has to become a string before the buffer goes.
    return found->pw_dir;
}

}  // namespace

fs::path userConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable && *homeVariable ? std::string(homeVariable) : AccountHome();
    if (home.empty() || !fs::path(home).is_absolute()) return {};
    return fs::path(home) / ".config";
}

SettingsLocation settingsLocationFor(const fs::path& executable) {
    const fs::path beside = IniPathFor(executable);
    struct stat info {};
    // lstat does not follow links, so a link whose target is missing still counts as present.
    if (::lstat(beside.c_str(), &info) == 0) return {beside, false};
    const fs::path folder = beside.parent_path().empty() ? fs::path(".") : beside.parent_path();
    // Creating an entry takes write and search permission on the folder; AT_EACCESS tests both for
    // the effective user, the one AccountHome looks up.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {beside, false};
    const fs::path config = userConfigFolder();
    // Nowhere else to go: beside the program, where nothing will be stored.
    if (config.empty()) return {beside, false};
    return {config / "zandrel" / beside.filename(), true};
}

}  // namespace zandrel
