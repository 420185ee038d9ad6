#include "engine/settings/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace zandrel {

namespace fs = std::filesystem;

namespace {

std::string tempSuffix() {
    static std::atomic<unsigned> counter{0};
    unsigned long long parts[] = {
        static_cast<unsigned long long>(::getpid()), counter.fetch_add(1),
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::string out;
    for (auto part : parts) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, part, 16);
        out.push_back('.');
        out.append(buf, res.ptr);
    }
    return out;
}

bool writeAll(int fd, std::string_view bytes, const WriteCalls& calls) {
    while (!bytes.empty()) {
        ssize_t n = calls.write ? calls.write(fd, bytes.data(), bytes.size())
                                : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

fs::path folderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Temporary files are named ".<file name>.<pid>.<counter>.<time>.tmp", the
// three numbers in hexadecimal, as every version of the program has named
// them.
fs::path tempName(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + tempSuffix() + ".tmp");
}

// The process a temporary file name of ours names, if it is one.
std::optional<pid_t> tempFileProcess(std::string_view name, std::string_view fileName) {
    if (!name.starts_with('.')) return std::nullopt;
    name.remove_prefix(1);
    if (!name.starts_with(fileName) || !name.ends_with(".tmp")) return std::nullopt;
    name.remove_prefix(fileName.size());
    name.remove_suffix(4);
    unsigned long long pid = 0;
    for (int field = 0; field < 3; ++field) {
        if (!name.starts_with('.')) return std::nullopt;
        name.remove_prefix(1);
        unsigned long long number = 0;
        auto res = std::from_chars(name.data(), name.data() + name.size(), number, 16);
        if (res.ec != std::errc{} || res.ptr == name.data()) return std::nullopt;
        if (field == 0) pid = number;
        name.remove_prefix(static_cast<std::size_t>(res.ptr - name.data()));
    }
    if (!name.empty() || pid == 0 || pid > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max()))
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// Removes the temporary files that writes of processes no longer running
// left beside target (a kill at the wrong moment, a file system without
// unnamed files): regular files of this user only, and never one whose
// process still runs.
void removeLeftovers(const fs::path& target) {
    const std::string fileName = target.filename().string();
    int dirFd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        std::optional<pid_t> pid = tempFileProcess(entry->d_name, fileName);
        if (!pid) continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (::kill(*pid, 0) == -1 && errno == ESRCH) ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

int openFile(const char* path, int flags, mode_t mode, const WriteCalls& calls) {
    return calls.open ? calls.open(path, flags, mode) : ::open(path, flags, mode);
}

// Gives the unnamed file fd the name `to`: directly where the process may
// (CAP_DAC_READ_SEARCH), otherwise through /proc.
int linkUnnamed(int fd, const char* to, const WriteCalls& calls) {
    if (calls.link) return calls.link(fd, to);
    if (::linkat(fd, "", AT_FDCWD, to, AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return -1;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

// Fills the new file: the old file's owner (where we may set it) and
// permissions, the bytes, on the disk.
bool fillNewFile(int fd, std::string_view bytes, const LoadedFile& old, const WriteCalls& calls) {
    if (old.status == LoadedFile::Status::Read) {
        [[maybe_unused]] int ignored = ::fchown(fd, old.info.st_uid, old.info.st_gid);
        ::fchmod(fd, old.info.st_mode & 07777);
    }
    return writeAll(fd, bytes, calls) && ::fsync(fd) == 0;
}

// Puts temp in target's place and makes the rename itself last.
bool renameIntoPlace(const fs::path& temp, const fs::path& target, const WriteCalls& calls) {
    int r = calls.rename ? calls.rename(temp.c_str(), target.c_str()) : std::rename(temp.c_str(), target.c_str());
    if (r != 0) return false;
    int dirFd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// kFolderRefuses: the folder takes no new file, or no file of the user's in
// the old one's place (a sticky folder and another user's file).
enum class Replaced { kYes, kNo, kFolderRefuses, kNoUnnamedFiles };

bool refusedByFolder(int error) { return error == EACCES || error == EPERM; }

// The new content in an unnamed file of the folder, named only once it is
// whole and on the disk, then renamed over the old file. Killed before the
// link, the process leaves nothing behind; between link and rename, one
// named temporary file, which a later write removes.
Replaced replaceThroughUnnamedFile(const fs::path& target, std::string_view bytes, const LoadedFile& old,
                                   const WriteCalls& calls) {
    // 0666: a new file gets the permissions the user's umask allows.
    int fd = openFile(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666, calls);
    if (fd < 0) {
        // EISDIR: a kernel that does not know O_TMPFILE; EOPNOTSUPP: a file
        // system without unnamed files.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Replaced::kNoUnnamedFiles;
        return refusedByFolder(errno) ? Replaced::kFolderRefuses : Replaced::kNo;
    }
    if (!fillNewFile(fd, bytes, old, calls)) {
        ::close(fd);
        return Replaced::kNo;
    }
    fs::path temp;
    int linked = -1;
    for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
        temp = tempName(target);
        linked = linkUnnamed(fd, temp.c_str(), calls);
        if (linked != 0 && errno != EEXIST) break;
    }
    const int linkError = errno;
    ::close(fd);
    // No way to name it (no /proc, say): the named way still works.
    if (linked != 0) return linkError == EEXIST ? Replaced::kNo : Replaced::kNoUnnamedFiles;
    if (renameIntoPlace(temp, target, calls)) return Replaced::kYes;
    const int renameError = errno;
    ::unlink(temp.c_str());
    return refusedByFolder(renameError) ? Replaced::kFolderRefuses : Replaced::kNo;
}

// The new content in a named temporary file beside the old one.
Replaced replaceThroughNamedFile(const fs::path& target, std::string_view bytes, const LoadedFile& old,
                                 const WriteCalls& calls) {
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempName(target);
        fd = openFile(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666, calls);
        if (fd < 0 && errno != EEXIST) return refusedByFolder(errno) ? Replaced::kFolderRefuses : Replaced::kNo;
    }
    if (fd < 0) return Replaced::kNo;
    bool filled = fillNewFile(fd, bytes, old, calls);
    filled = ::close(fd) == 0 && filled;
    if (filled && renameIntoPlace(temp, target, calls)) return Replaced::kYes;
    const int error = errno;
    ::unlink(temp.c_str());
    return filled && refusedByFolder(error) ? Replaced::kFolderRefuses : Replaced::kNo;
}

// Replaces target by a new file holding bytes; the old file is never opened
// for writing, so it is either whole or replaced.
Replaced replaceByNewFile(const fs::path& target, std::string_view bytes, const LoadedFile& old, const WriteCalls& calls) {
    const Replaced unnamed = replaceThroughUnnamedFile(target, bytes, old, calls);
    return unnamed == Replaced::kNoUnnamedFiles ? replaceThroughNamedFile(target, bytes, old, calls) : unnamed;
}

// Reserves the disk space the new content needs, so that a full disk is
// met before the old content is touched. A file system that cannot reserve
// space is written all the same.
bool reserveSpace(int fd, off_t size, const WriteCalls& calls) {
    int r = 0;
    do {
        r = calls.allocate ? calls.allocate(fd, size) : ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
    } while (r != 0 && errno == EINTR);
    return r == 0 || (errno != ENOSPC && errno != EDQUOT && errno != EFBIG);
}

// Rewrites the file that was read as `old` where it is: the whole content in
// one write, the rest of the old content cut off, then on the disk. Only for
// a folder that takes no new file, where no replacement is possible.
bool rewriteInPlace(const fs::path& target, std::string_view bytes, const LoadedFile& old, const WriteCalls& calls) {
    int fd = openFile(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0, calls);
    if (fd < 0) return false;
    struct stat info {};
    // Still the very file that was read, and still a regular file.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == old.info.st_dev &&
              info.st_ino == old.info.st_ino;
    ok = ok && reserveSpace(fd, static_cast<off_t>(bytes.size()), calls) && writeAll(fd, bytes, calls) &&
         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace

LoadedFile loadFile(const fs::path& file, std::size_t largest) {
    LoadedFile loaded;
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        loaded.status = errno == ENOENT || errno == ENOTDIR ? LoadedFile::Status::Missing : LoadedFile::Status::Unreadable;
        return loaded;
    }
    loaded.status = LoadedFile::Status::Unreadable;
    if (::fstat(fd, &loaded.info) == 0 && S_ISREG(loaded.info.st_mode)) {
        const std::size_t limit = largest + 1;
        loaded.bytes.reserve(static_cast<std::size_t>(std::clamp<off_t>(loaded.info.st_size, 0, static_cast<off_t>(limit))));
        char buf[65536];
        for (;;) {
            if (loaded.bytes.size() == limit) {
                loaded.status = LoadedFile::Status::Oversized;
                break;
            }
            ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - loaded.bytes.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (n == 0) {
                loaded.status = LoadedFile::Status::Read;
                break;
            }
            loaded.bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (loaded.status == LoadedFile::Status::Oversized) loaded.bytes.resize(largest);
    if (loaded.status == LoadedFile::Status::Unreadable) loaded.bytes.clear();
    return loaded;
}

std::optional<fs::path> linkTarget(const fs::path& file) {
    fs::path path = file;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::error_code ec;
        fs::path link = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return std::nullopt;
}

bool replaceContent(const fs::path& target, std::string_view bytes, const LoadedFile& old, const WriteCalls& calls) {
    removeLeftovers(target);
    if (old.status == LoadedFile::Status::Read && bytes == old.bytes) return true;
    switch (replaceByNewFile(target, bytes, old, calls)) {
        case Replaced::kYes: return true;
        case Replaced::kFolderRefuses:
            return old.status == LoadedFile::Status::Read && rewriteInPlace(target, bytes, old, calls);
        case Replaced::kNo:
        case Replaced::kNoUnnamedFiles: return false;
    }
    return false;
}

void makePrivateFolders(const fs::path& file) {
    const fs::path folder = file.parent_path();
    if (folder.empty()) return;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return;
    fs::path path;
    for (const fs::path& part : folder) {
        path /= part;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

}  // namespace zandrel
