#include "engine/settings/settings_location.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>


#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace zandrel {

namespace fs = std::filesystem;

namespace {

// The home folder of the account the program runs as.
std::string accountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

// The file name the program was started by, as the system handed it to the
// program (not argv[0], which the starter may set to anything).
fs::path startedAs() {
    const auto* name = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    return name ? fs::path(name).filename() : fs::path();
}

// The account the program runs as: its name and its own group.
struct Account {
    std::string name;
    gid_t group = 0;
    bool known = false;
};

Account account() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return {found->pw_name ? found->pw_name : "", found->pw_gid, true};
}

// Whether an account other than the user's belongs to the group: by the
// group's list of members, or as its own group.
bool groupHasOthers(gid_t group) {
    const Account me = account();
    if (!me.known || me.group != group) return true;
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct group entry {};
    struct group* found = nullptr;
    while (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == ERANGE) buffer.resize(buffer.size() * 2);
    if (!found) return true;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (me.name != *member) return true;
    bool others = false;
    ::setpwent();
    std::vector<char> accountBuffer(16384);
    passwd user{};
    passwd* next = nullptr;
    while (!others && ::getpwent_r(&user, accountBuffer.data(), accountBuffer.size(), &next) == 0 && next)
        others = next->pw_gid == group && next->pw_uid != ::geteuid();
    ::endpwent();
    return others;
}

// Whether another account may create, remove or rename files in the folder:
// anyone may write it (a sticky /tmp as well), or a group that has other
// members than the user, or an access list gives others the right (its
// mask then stands in the group's bits).
bool othersMayWrite(const fs::path& folder, const struct stat& info) {
    if (info.st_mode & S_IWOTH) return true;
    if (!(info.st_mode & S_IWGRP)) return false;
    if (::getxattr(folder.c_str(), "system.posix_acl_access", nullptr, 0) >= 0) return true;
    return groupHasOthers(info.st_gid);
}

// Whether another account may put a folder of its own in place of this one:
// a folder above it that is not root's or the user's, or that others may
// write without its sticky bit (which keeps them from renaming what is not
// theirs).
bool replaceableByOthers(const fs::path& folder) {
    for (fs::path above = folder.parent_path(); ; above = above.parent_path()) {
        struct stat info {};
        if (::stat(above.c_str(), &info) != 0) return true;
        if (info.st_uid != 0 && info.st_uid != ::geteuid()) return true;
        if (!(info.st_mode & S_ISVTX) && othersMayWrite(above, info)) return true;
        if (above == above.parent_path()) return false;
    }
}

// Whether a program in folder is an installed one (see the header).
bool installed(const fs::path& folder, const std::vector<fs::path>& installFolders) {
    struct stat info {};
    // A folder that cannot be looked at is nobody's own.
    if (::stat(folder.c_str(), &info) != 0) return true;
    if (info.st_uid != ::geteuid()) return true;
    // Not the user's own either: a folder in which another user may plant a
    // file or a link by the settings file's name, or swap the folder.
    if (othersMayWrite(folder, info) || replaceableByOthers(folder)) return true;
    for (const fs::path& install : installFolders) {
        struct stat other {};
        // The same folder by any name (/bin and /usr/bin on a merged system).
        if (::stat(install.c_str(), &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino)
            return true;
    }
    return false;
}

SettingsLocation inConfigFolder(const fs::path& iniName) {
    const fs::path config = userConfigFolder();
    if (config.empty() || iniName.empty()) return {};
    return {config / "zandrel" / iniName, true};
}

}  // namespace

fs::path runningExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe;
}

fs::path iniPathFor(const fs::path& executable) {
    std::string name = executable.filename().string();
    fs::path ini = executable;
    std::size_t n = name.size();
    bool extension = n > 4 && name[n - 4] == '.' && name.find('.', n - 3) == std::string::npos;
    if (extension) ini.replace_filename(name.substr(0, n - 4));
    ini += ".INI";
    return ini;
}

fs::path userConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable && *homeVariable ? std::string(homeVariable) : accountHome();
    if (home.empty() || !fs::path(home).is_absolute()) return {};
    return fs::path(home) / ".config";
}

std::vector<fs::path> installFolders() {
    std::vector<fs::path> folders = {"/usr/bin", "/usr/local/bin", "/bin", "/usr/games", "/usr/local/games"};
#ifdef ZANDREL_INSTALL_BINDIR
    folders.emplace_back(ZANDREL_INSTALL_BINDIR);
#endif
    return folders;
}

SettingsLocation settingsLocationFor(const fs::path& executable) {
    return settingsLocationFor(executable, installFolders());
}

SettingsLocation settingsLocationFor(const fs::path& executable, const std::vector<fs::path>& installFolders) {
    if (!executable.is_absolute()) {
        // No folder of its own to look at; never a file relative to wherever
        // the program happened to be started.
        const fs::path name = executable.has_filename() ? executable.filename() : startedAs();
        return inConfigFolder(name.empty() ? fs::path() : iniPathFor(name));
    }
    const fs::path beside = iniPathFor(executable);
    const fs::path folder = beside.parent_path();
    if (installed(folder, installFolders)) return inConfigFolder(beside.filename());
    struct stat info {};
    if (::lstat(beside.c_str(), &info) == 0) return {beside, false};
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {beside, false};
    const SettingsLocation config = inConfigFolder(beside.filename());
    // Nowhere else to go: beside the program, where nothing will be stored.
    return config.file.empty() ? SettingsLocation{beside, false} : config;
}

}  // namespace zandrel
