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
#include <limits>
#include <optional>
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

// The error that stopped the write, 0 once every byte is written.
int writeAll(int fd, std::string_view bytes, const WriteCalls& calls) {
    while (!bytes.empty()) {
        ssize_t n = calls.write ? calls.write(fd, bytes.data(), bytes.size())
                                : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

fs::path folderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The folder of a file, opened once: every later step names the file in it,
// so a folder renamed or replaced meanwhile is not followed.
class Folder {
public:
    explicit Folder(const fs::path& file)
        : fd_(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), error_(fd_ < 0 ? errno : 0) {}
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int fd() const { return fd_; }
    int error() const { return error_; }

private:
    int fd_;
    int error_;
};

// Temporary files are named ".<file name>.<pid>.<counter>.<time>.tmp", the
// three numbers in hexadecimal, as every version of the program has named
// them.
std::string tempName(const std::string& name) { return "." + name + tempSuffix() + ".tmp"; }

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
// left beside the file (a kill at the wrong moment, a file system without
// unnamed files): regular files of this user only, and never one whose
// process still runs.
void removeLeftovers(const Folder& folder, const std::string& fileName) {
    int dirFd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

int openIn(const Folder& folder, const char* name, int flags, mode_t mode, const WriteCalls& calls) {
    return calls.open ? calls.open(folder.fd(), name, flags, mode) : ::openat(folder.fd(), name, flags, mode);
}

// Gives the unnamed file fd the name `to`: directly where the process may
// (CAP_DAC_READ_SEARCH), otherwise through /proc.
int linkUnnamed(int fd, const Folder& folder, const char* to, const WriteCalls& calls) {
    if (calls.link) return calls.link(fd, folder.fd(), to);
    if (::linkat(fd, "", folder.fd(), to, AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return -1;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), folder.fd(), to, AT_SYMLINK_FOLLOW);
}

// What the new file takes over from the regular file it replaces: its
// permissions (those of `modes`), and its owner where the user may set it.
struct Kept {
    const struct stat* file = nullptr;  // none: a new name, or a link in its place
    bool owner = false;
    mode_t modes = 07777;
};

// Fills the new file: what it keeps of the old one, the bytes, on the disk.
// 0, or the error.
int fillNewFile(int fd, std::string_view bytes, Kept kept, const WriteCalls& calls) {
    if (kept.file) {
        if (kept.owner) {
            [[maybe_unused]] int ignored = ::fchown(fd, kept.file->st_uid, kept.file->st_gid);
        }
        ::fchmod(fd, kept.file->st_mode & kept.modes);
    }
    if (int error = writeAll(fd, bytes, calls)) return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Puts temp in name's place (whatever is there: a file, or a link, which is
// replaced itself) and makes the rename itself last.
int renameIntoPlace(const Folder& folder, const std::string& temp, const std::string& name, const WriteCalls& calls) {
    int r = calls.rename ? calls.rename(folder.fd(), temp.c_str(), name.c_str())
                         : ::renameat(folder.fd(), temp.c_str(), folder.fd(), name.c_str());
    if (r != 0) return errno;
    ::fsync(folder.fd());
    return 0;
}

// An error that stands for no error of the system: the file system has no
// unnamed files, the named way is to be taken.
constexpr int kNoUnnamedFiles = -1;

bool refusedByFolder(int error) { return error == EACCES || error == EPERM; }

// The new content in an unnamed file of the folder, named only once it is
// whole and on the disk, then renamed into place. Killed before the link,
// the process leaves nothing behind; between link and rename, one named
// temporary file, which a later write removes.
int replaceThroughUnnamedFile(const Folder& folder, const std::string& name, std::string_view bytes, Kept kept,
                              const WriteCalls& calls) {
    // 0666: a new file gets the permissions the user's umask allows.
    int fd = openIn(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666, calls);
    if (fd < 0) {
        // EISDIR: a kernel that does not know O_TMPFILE; EOPNOTSUPP: a file
        // system without unnamed files.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return kNoUnnamedFiles;
        return errno;
    }
    if (int error = fillNewFile(fd, bytes, kept, calls)) {
        ::close(fd);
        return error;
    }
    std::string temp;
    int linked = -1, linkError = 0;
    for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
        temp = tempName(name);
        linked = linkUnnamed(fd, folder, temp.c_str(), calls);
        linkError = linked == 0 ? 0 : errno;
        if (linked != 0 && linkError != EEXIST) break;
    }
    ::close(fd);
    // No way to name it (no /proc, say): the named way still works.
    if (linked != 0) return linkError == EEXIST ? EEXIST : kNoUnnamedFiles;
    const int error = renameIntoPlace(folder, temp, name, calls);
    if (error) ::unlinkat(folder.fd(), temp.c_str(), 0);
    return error;
}

// The new content in a named temporary file beside the old one.
int replaceThroughNamedFile(const Folder& folder, const std::string& name, std::string_view bytes, Kept kept,
                            const WriteCalls& calls) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempName(name);
        fd = openIn(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666, calls);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    int error = fillNewFile(fd, bytes, kept, calls);
    if (::close(fd) != 0 && !error) error = errno;
    if (!error) error = renameIntoPlace(folder, temp, name, calls);
    if (error) ::unlinkat(folder.fd(), temp.c_str(), 0);
    return error;
}

// Replaces name by a new file holding bytes; what was there is never opened
// for writing, so it is either whole or replaced. 0, or the error.
int replaceByNewFile(const Folder& folder, const std::string& name, std::string_view bytes, Kept kept,
                     const WriteCalls& calls) {
    const int unnamed = replaceThroughUnnamedFile(folder, name, bytes, kept, calls);
    return unnamed == kNoUnnamedFiles ? replaceThroughNamedFile(folder, name, bytes, kept, calls) : unnamed;
}

// What has the name now, looked at without following a link: 0 and info,
// or the error (ENOENT: nothing).
int entryAt(const Folder& folder, const std::string& name, struct stat& info) {
    return ::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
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

bool truncateTo(int fd, off_t size, const WriteCalls& calls) {
    return (calls.truncate ? calls.truncate(fd, size) : ::ftruncate(fd, size)) == 0;
}

// Rewrites the regular file that was read as `old` where it is (see
// replaceContent): only the bytes that change, in one write, the new text
// padded with blanks to the old length, and the file cut to the new length
// once that is on the disk. Every moment a kill can come at leaves the old
// text, the padded new one, or the new one.
bool rewriteInPlace(const Folder& folder, const std::string& name, std::string_view bytes, const LoadedFile& old,
                    const WriteCalls& calls) {
    int fd = openIn(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0, calls);
    if (fd < 0) return false;
    struct stat info {};
    // Still the very file that was read, as it was read, and still a
    // regular file.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == old.info.st_dev &&
              info.st_ino == old.info.st_ino && info.st_size == static_cast<off_t>(old.bytes.size());
    std::string padded(bytes);
    if (padded.size() < old.bytes.size()) padded.append(old.bytes.size() - padded.size(), ' ');
    // The bytes that change: from the first that differs to the last.
    std::size_t from = 0;
    while (from < old.bytes.size() && from < padded.size() && old.bytes[from] == padded[from]) ++from;
    std::size_t to = padded.size();
    if (padded.size() == old.bytes.size())
        while (to > from && old.bytes[to - 1] == padded[to - 1]) --to;
    ok = ok && reserveSpace(fd, static_cast<off_t>(padded.size()), calls) &&
         ::lseek(fd, static_cast<off_t>(from), SEEK_SET) == static_cast<off_t>(from) &&
         writeAll(fd, std::string_view(padded).substr(from, to - from), calls) == 0 && ::fsync(fd) == 0;
    if (ok && padded.size() > bytes.size())
        ok = truncateTo(fd, static_cast<off_t>(bytes.size()), calls) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

WriteOutcome outcomeOf(int error) {
    switch (error) {
        case 0: return WriteOutcome::Written;
        case EACCES:
        case EPERM:
        case EROFS: return WriteOutcome::FolderRefuses;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return WriteOutcome::DiskFull;
        case EISDIR:
        case ENOTDIR: return WriteOutcome::NotAFile;
        default: return WriteOutcome::Failed;
    }
}

}  // namespace

LoadedFile loadFile(const fs::path& file, std::size_t largest) {
    LoadedFile loaded;
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) {
        loaded.link = true;
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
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

WriteOutcome writeFileAtomically(const fs::path& file, std::string_view bytes, const WriteCalls& calls) {
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") return WriteOutcome::NotAFile;
    Folder folder(file);
    if (folder.fd() < 0) return outcomeOf(folder.error());
    removeLeftovers(folder, name);
    struct stat info {};
    const int there = entryAt(folder, name, info);
    if (there != 0 && there != ENOENT) return outcomeOf(there);
    if (there == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return WriteOutcome::NotAFile;
    // Read and write permissions only: a file that another user left by the
    // name (in a sticky folder) makes no executable or set-user file of it.
    const Kept kept{there == 0 && S_ISREG(info.st_mode) ? &info : nullptr, false, 0666};
    return outcomeOf(replaceByNewFile(folder, name, bytes, kept, calls));
}

bool replaceContent(const fs::path& file, std::string_view bytes, const LoadedFile& old, const WriteCalls& calls) {
    const std::string name = file.filename().string();
    if (name.empty()) return false;
    Folder folder(file);
    if (folder.fd() < 0) return false;
    removeLeftovers(folder, name);
    if (old.status == LoadedFile::Status::Read && bytes == old.bytes) return true;
    struct stat info {};
    const int there = entryAt(folder, name, info);
    if (there != 0 && there != ENOENT) return false;
    if (there == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return false;
    const bool regular = there == 0 && S_ISREG(info.st_mode);
    const int error = replaceByNewFile(folder, name, bytes, Kept{regular ? &info : nullptr, true}, calls);
    if (error == 0) return true;
    // Only the very regular file that was read is rewritten in place.
    if (!refusedByFolder(error) || !regular || old.link || old.status != LoadedFile::Status::Read ||
        info.st_dev != old.info.st_dev || info.st_ino != old.info.st_ino)
        return false;
    return rewriteInPlace(folder, name, bytes, old, calls);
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
