#include "engine/settings/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/number/number_text.h"

namespace zandrel {

namespace fs = std::filesystem;

namespace {

// --- Characters ----------------------------------------------------------

std::string_view Trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// One byte per character; nothing when the text holds a character that has
// no byte of its own.
std::optional<std::string> ToBytes(TextView t) {
    std::string out;
    out.reserve(t.size());
    for (char16_t c : t) {
        if (c > 0xFF) return std::nullopt;
        out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    }
    return out;
}

Text FromBytes(std::string_view s) {
    Text out;
    out.reserve(s.size());
    for (char c : s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

// --- The file's lines ----------------------------------------------------

struct Line {
    std::size_t begin;  // first byte of the line
    std::size_t end;    // end of its text, before "\r\n", "\n" or "\r"
    std::size_t next;   // first byte of the following line
};

constexpr std::string_view kLineBreaks = "\r\n";

std::vector<Line> SplitLines(std::string_view s) {
    std::vector<Line> lines;
    std::size_t pos = s.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos < s.size()) {
        const std::size_t end = s.find_first_of(kLineBreaks, pos);
        if (end == std::string_view::npos) {
            lines.push_back({pos, s.size(), s.size()});
            break;
        }
        std::size_t next = end + 1;
        if (s[end] == '\r' && next < s.size() && s[next] == '\n') ++next;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

std::string_view TextOf(std::string_view s, const Line& line) {
    return s.substr(line.begin, line.end - line.begin);
}

std::optional<std::string_view> SectionName(std::string_view text) {
    text = Trim(text);
    if (!text.starts_with('[')) return std::nullopt;
    std::size_t close = text.find(']');
    return Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

std::optional<std::string_view> KeyName(std::string_view text) {
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Trim(text.substr(0, eq));
}

// Where a section and a key stand in the file.
struct Place {
    std::optional<std::size_t> header;  // line of the first matching section
    std::size_t sectionEnd = 0;         // line after the section's last line
    std::optional<std::size_t> key;     // line of the first matching key in it
};

Place Locate(std::string_view s, const std::vector<Line>& lines, std::string_view section,
             std::string_view key) {
    Place place;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        auto name = SectionName(TextOf(s, lines[i]));
        if (name && SameName(*name, section)) break;
    }
    if (i == lines.size()) return place;
    place.header = i;
    for (++i; i < lines.size(); ++i) {
        std::string_view text = TextOf(s, lines[i]);
        if (SectionName(text)) break;
        auto name = KeyName(text);
        if (!place.key && name && SameName(*name, key)) place.key = i;
    }
    place.sectionEnd = i;
    return place;
}

// The line ending new lines get: that of the file's first line, "\n" when
// no line has one.
std::string_view LineEnding(std::string_view s) {
    const std::size_t at = s.find_first_of(kLineBreaks);
    if (at == std::string_view::npos || s[at] == '\n') return "\n";
    return s.substr(at + 1).starts_with('\n') ? "\r\n" : "\r";
}

// Ends `out` with a line break unless it ends with one already or is empty.
void EndLine(std::string& out, std::string_view eol) {
    if (out.empty() || out == kByteOrderMark || out.back() == '\n' || out.back() == '\r') return;
    out += eol;
}

std::optional<std::string> StoredValue(std::string_view s, std::string_view section, std::string_view key) {
    auto lines = SplitLines(s);
    Place place = Locate(s, lines, section, key);
    if (!place.key) return std::nullopt;
    std::string_view text = TextOf(s, lines[*place.key]);
    std::string_view value = Trim(text.substr(text.find('=') + 1));
    return std::string(value.substr(0, kMaxValueLength));
}

std::string WithValue(std::string_view s, std::string_view section, std::string_view key,
                      std::string_view value) {
    auto lines = SplitLines(s);
    std::string_view eol = LineEnding(s);
    Place place = Locate(s, lines, section, key);
    std::string out;
    if (place.key) {
        const Line& line = lines[*place.key];
        std::size_t from = s.find('=', line.begin) + 1;
        while (from < line.end && (s[from] == ' ' || s[from] == '\t')) ++from;
        out.reserve(s.size() + value.size());
        out.append(s.substr(0, from)).append(value).append(s.substr(line.end));
        return out;
    }
    if (place.header) {
        std::size_t last = *place.header;
        for (std::size_t i = last + 1; i < place.sectionEnd; ++i)
            if (!Trim(TextOf(s, lines[i])).empty()) last = i;
        std::size_t at = lines[last].next;
        out.reserve(s.size() + key.size() + value.size() + 4);
        out.append(s.substr(0, at));
        EndLine(out, eol);
        // A lone CR before an empty LF line would join the two into one CR LF.
        const std::string_view end = eol == "\r" && s.substr(at).starts_with('\n') ? "\r\n" : eol;
        out.append(key).append("=").append(value).append(end).append(s.substr(at));
        return out;
    }
    out.reserve(s.size() + section.size() + key.size() + value.size() + 8);
    out.append(s);
    EndLine(out, eol);
    out.append("[").append(section).append("]").append(eol);
    out.append(key).append("=").append(value).append(eol);
    return out;
}

// Whether the names and the value fit the file's line form.
bool Storable(std::string_view section, std::string_view key, std::string_view value) {
    auto has = [](std::string_view s, std::string_view chars) {
        return s.find_first_of(chars) != std::string_view::npos;
    };
    using namespace std::string_view_literals;
    constexpr std::string_view breaks = "\r\n\0"sv;
    return !section.empty() && !key.empty() && !has(section, breaks) && !has(key, breaks) &&
           !has(value, breaks) && !has(section, "]") && !has(key, "=") && !key.starts_with('[');
}

// --- File access ---------------------------------------------------------

struct Loaded {
    // kOversized: larger than kLargestSettingsFile; bytes holds the whole
    // lines of its first kLargestSettingsFile bytes.
    enum Status { kMissing, kRead, kOversized, kUnreadable } status = kMissing;
    std::string bytes;
    struct stat info {};
};

// The file's bytes, read up to one byte beyond kLargestSettingsFile: a huge
// file (a sparse one of gigabytes, say) costs no more time or memory than a
// settings file.
Loaded Load(const fs::path& file) {
    Loaded loaded;
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        loaded.status = errno == ENOENT || errno == ENOTDIR ? Loaded::kMissing : Loaded::kUnreadable;
        return loaded;
    }
    loaded.status = Loaded::kUnreadable;
    if (::fstat(fd, &loaded.info) == 0 && S_ISREG(loaded.info.st_mode)) {
        constexpr std::size_t kLimit = kLargestSettingsFile + 1;
        loaded.bytes.reserve(static_cast<std::size_t>(std::clamp<off_t>(loaded.info.st_size, 0, kLimit)));
        char buf[65536];
        for (;;) {
            if (loaded.bytes.size() == kLimit) {
                loaded.status = Loaded::kOversized;
                break;
            }
            ssize_t n = ::read(fd, buf, std::min(sizeof buf, kLimit - loaded.bytes.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (n == 0) {
                loaded.status = Loaded::kRead;
                break;
            }
            loaded.bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (loaded.status == Loaded::kOversized) {
        // A line cut at the limit would give a cut value: only whole lines.
        loaded.bytes.resize(kLargestSettingsFile);
        const std::size_t lastBreak = loaded.bytes.find_last_of(kLineBreaks);
        loaded.bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    if (loaded.status == Loaded::kUnreadable) loaded.bytes.clear();
    return loaded;
}

std::string TempSuffix() {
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

bool WriteAll(int fd, std::string_view bytes, const WriteCalls& calls) {
    while (!bytes.empty()) {
        ssize_t n = calls.write ? calls.write(fd, bytes.data(), bytes.size())
                                : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Temporary files are named ".<file name>.<pid>.<counter>.<time>.tmp", the
// three numbers in hexadecimal, as every version of the program has named
// them.
fs::path TempName(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + TempSuffix() + ".tmp");
}

// The process a temporary file name of ours names, if it is one.
std::optional<pid_t> TempFileProcess(std::string_view name, std::string_view fileName) {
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
void RemoveLeftovers(const fs::path& target) {
    const std::string fileName = target.filename().string();
    int dirFd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        std::optional<pid_t> pid = TempFileProcess(entry->d_name, fileName);
        if (!pid) continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (::kill(*pid, 0) == -1 && errno == ESRCH) ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

int OpenFile(const char* path, int flags, mode_t mode, const WriteCalls& calls) {
    return calls.open ? calls.open(path, flags, mode) : ::open(path, flags, mode);
}

// Gives the unnamed file fd the name `to`: directly where the process may
// (CAP_DAC_READ_SEARCH), otherwise through /proc.
int LinkUnnamed(int fd, const char* to, const WriteCalls& calls) {
    if (calls.link) return calls.link(fd, to);
    if (::linkat(fd, "", AT_FDCWD, to, AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return -1;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

// Fills the new file: the old file's owner (where we may set it) and
// permissions, the bytes, on the disk.
bool Fill(int fd, std::string_view bytes, const Loaded& old, const WriteCalls& calls) {
    if (old.status == Loaded::kRead) {
        [[maybe_unused]] int ignored = ::fchown(fd, old.info.st_uid, old.info.st_gid);
        ::fchmod(fd, old.info.st_mode & 07777);
    }
    return WriteAll(fd, bytes, calls) && ::fsync(fd) == 0;
}

// Puts temp in target's place and makes the rename itself last.
bool RenameIntoPlace(const fs::path& temp, const fs::path& target, const WriteCalls& calls) {
    int r = calls.rename ? calls.rename(temp.c_str(), target.c_str()) : std::rename(temp.c_str(), target.c_str());
    if (r != 0) return false;
    int dirFd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// kFolderRefuses: the folder takes no new file, or no file of the user's in
// the old one's place (a sticky folder and another user's file).
enum class Replaced { kYes, kNo, kFolderRefuses, kNoUnnamedFiles };

bool RefusedByFolder(int error) { return error == EACCES || error == EPERM; }

// The new content in an unnamed file of the folder, named only once it is
// whole and on the disk, then renamed over the old file. Killed before the
// link, the process leaves nothing behind; between link and rename, one
// named temporary file, which a later write removes.
Replaced ReplaceThroughUnnamedFile(const fs::path& target, std::string_view bytes, const Loaded& old,
                                   const WriteCalls& calls) {
    // 0666: a new file gets the permissions the user's umask allows.
    int fd = OpenFile(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666, calls);
    if (fd < 0) {
        // EISDIR: a kernel that does not know O_TMPFILE; EOPNOTSUPP: a file
        // system without unnamed files.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Replaced::kNoUnnamedFiles;
        return RefusedByFolder(errno) ? Replaced::kFolderRefuses : Replaced::kNo;
    }
    if (!Fill(fd, bytes, old, calls)) {
        ::close(fd);
        return Replaced::kNo;
    }
    fs::path temp;
    int linked = -1;
    for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
        temp = TempName(target);
        linked = LinkUnnamed(fd, temp.c_str(), calls);
        if (linked != 0 && errno != EEXIST) break;
    }
    const int linkError = errno;
    ::close(fd);
    // No way to name it (no /proc, say): the named way still works.
    if (linked != 0) return linkError == EEXIST ? Replaced::kNo : Replaced::kNoUnnamedFiles;
    if (RenameIntoPlace(temp, target, calls)) return Replaced::kYes;
    const int renameError = errno;
    ::unlink(temp.c_str());
    return RefusedByFolder(renameError) ? Replaced::kFolderRefuses : Replaced::kNo;
}

// The new content in a named temporary file beside the old one.
Replaced ReplaceThroughNamedFile(const fs::path& target, std::string_view bytes, const Loaded& old,
                                 const WriteCalls& calls) {
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempName(target);
        fd = OpenFile(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666, calls);
        if (fd < 0 && errno != EEXIST) return RefusedByFolder(errno) ? Replaced::kFolderRefuses : Replaced::kNo;
    }
    if (fd < 0) return Replaced::kNo;
    bool filled = Fill(fd, bytes, old, calls);
    filled = ::close(fd) == 0 && filled;
    if (filled && RenameIntoPlace(temp, target, calls)) return Replaced::kYes;
    const int error = errno;
    ::unlink(temp.c_str());
    return filled && RefusedByFolder(error) ? Replaced::kFolderRefuses : Replaced::kNo;
}

// Replaces target by a new file holding bytes; the old file is never opened
// for writing, so it is either whole or replaced.
Replaced Replace(const fs::path& target, std::string_view bytes, const Loaded& old, const WriteCalls& calls) {
    const Replaced unnamed = ReplaceThroughUnnamedFile(target, bytes, old, calls);
    return unnamed == Replaced::kNoUnnamedFiles ? ReplaceThroughNamedFile(target, bytes, old, calls) : unnamed;
}

// Reserves the disk space the new content needs, so that a full disk is
// met before the old content is touched. A file system that cannot reserve
// space is written all the same.
bool Allocate(int fd, off_t size, const WriteCalls& calls) {
    int r = 0;
    do {
        r = calls.allocate ? calls.allocate(fd, size) : ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
    } while (r != 0 && errno == EINTR);
    return r == 0 || (errno != ENOSPC && errno != EDQUOT && errno != EFBIG);
}

// Rewrites the file that was read as `old` where it is: the whole content in
// one write, the rest of the old content cut off, then on the disk. For a
// folder that takes no new file; a profile writer does no more.
bool RewriteInPlace(const fs::path& target, std::string_view bytes, const Loaded& old, const WriteCalls& calls) {
    int fd = OpenFile(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0, calls);
    if (fd < 0) return false;
    struct stat info {};
    // Still the very file that was read, and still a regular file.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == old.info.st_dev &&
              info.st_ino == old.info.st_ino;
    ok = ok && Allocate(fd, static_cast<off_t>(bytes.size()), calls) && WriteAll(fd, bytes, calls) &&
         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The file a path names once every symbolic link on it is followed, whether
// that file exists or not (a dangling link names the file it would create);
// nothing for a loop or too long a chain.
std::optional<fs::path> Resolved(const fs::path& file) {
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

// The file's content after storing each storable value in turn, as that
// many single writes would leave it; `stored` tells whether any was.
std::string WithValues(std::string bytes, const std::vector<ProfileValue>& values, bool& stored) {
    stored = false;
    for (const ProfileValue& v : values) {
        auto sectionBytes = ToBytes(v.section);
        auto keyBytes = ToBytes(v.key);
        auto valueBytes = ToBytes(v.value);
        if (!sectionBytes || !keyBytes || !valueBytes) continue;
        std::string_view sectionName = Trim(*sectionBytes), keyName = Trim(*keyBytes);
        if (!Storable(sectionName, keyName, *valueBytes)) continue;
        bytes = WithValue(bytes, sectionName, keyName, *valueBytes);
        stored = true;
    }
    return bytes;
}

// Creates the missing folders above file, each private to the user.
void MakeFolders(const fs::path& file) {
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

}  // namespace

// --- Public --------------------------------------------------------------

fs::path RunningExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe;
}

fs::path IniPathFor(const fs::path& executable) {
    std::string name = executable.filename().string();
    fs::path ini = executable;
    std::size_t n = name.size();
    bool extension = n > 4 && name[n - 4] == '.' && name.find('.', n - 3) == std::string::npos;
    if (extension) ini.replace_filename(name.substr(0, n - 4));
    ini += ".INI";
    return ini;
}

namespace {

Text ValueIn(std::string_view content, TextView section, TextView key) {
    auto sectionBytes = ToBytes(section);
    auto keyBytes = ToBytes(key);
    if (!sectionBytes || !keyBytes) return u"-";
    auto value = StoredValue(content, Trim(*sectionBytes), Trim(*keyBytes));
    return value ? FromBytes(*value) : Text(u"-");
}

}  // namespace

Text ReadProfileValue(const fs::path& file, TextView section, TextView key) {
    return ValueIn(Load(file).bytes, section, key);
}

bool WriteProfileValue(const fs::path& file, TextView section, TextView key, TextView value,
                       const WriteCalls& calls) {
    return writeProfileValues(file, {{Text(section), Text(key), Text(value)}}, calls);
}

namespace {

// writeProfileValues, handing back the file's new content when it is stored.
bool Store(const fs::path& file, const std::vector<ProfileValue>& values, const WriteCalls& calls,
           std::string* content) {
    bool storable = false;
    WithValues({}, values, storable);
    if (!storable || file.empty()) return false;

    std::optional<fs::path> target = Resolved(file);
    if (!target) return false;
    Loaded old = Load(*target);
    // What cannot be read cannot be rewritten without losing it; a huge file
    // is no settings file of ours.
    if (old.status == Loaded::kUnreadable || old.status == Loaded::kOversized) return false;
    // A file the user may not write was made so to keep it: it stays.
    if (old.status == Loaded::kRead && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    RemoveLeftovers(*target);
    bool stored = false;
    std::string bytes = WithValues(old.bytes, values, stored);
    bool done = old.status == Loaded::kRead && bytes == old.bytes;
    if (!done) {
        switch (Replace(*target, bytes, old, calls)) {
            case Replaced::kYes: done = true; break;
            case Replaced::kFolderRefuses:
                done = old.status == Loaded::kRead && RewriteInPlace(*target, bytes, old, calls);
                break;
            case Replaced::kNo:
            case Replaced::kNoUnnamedFiles: break;
        }
    }
    if (done && content) *content = std::move(bytes);
    return done;
}

}  // namespace

bool writeProfileValues(const fs::path& file, const std::vector<ProfileValue>& values, const WriteCalls& calls) {
    return Store(file, values, calls, nullptr);
}

double readPosition(const Text& value) {
    double v = settingTextValue(value);
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return 0;
    return v;
}

std::int16_t readSettingNumber(const Text& value) {
    double v = settingTextValue(value);
    // NaN fails both comparisons.
    if (!(v >= -32768.5 && v <= 32767.5)) return 0;
    double r = std::floor(v);
    double fraction = v - r;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    if (r < -32768 || r > 32767) return 0;
    return static_cast<std::int16_t>(r);
}

Text ValueText(double value) {
    double v = value;
    if (std::isfinite(v) && v != 0) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
        double rounded = 0;
        if (std::from_chars(buf, res.ptr, rounded).ec == std::errc{}) v = rounded;
    }
    Text t = settingNumberText(v);
    if (t.starts_with(u' ')) t.erase(0, 1);
    return t;
}

ProfileSettings::ProfileSettings(fs::path file, WriteCalls calls, bool createFolder)
    : file_(std::move(file)), calls_(std::move(calls)), createFolder_(createFolder) {}

ProfileSettings::~ProfileSettings() {
    // A save left open still stores what it was given.
    if (!pending_.empty()) store(pending_);
}

Text ProfileSettings::readSetting(const Text& section, const Text& key) {
    if (!loaded_) {
        content_ = file_.empty() ? std::string() : Load(file_).bytes;
        loaded_ = true;
    }
    if (pending_.empty()) return ValueIn(content_, section, key);
    // Inside a save: the file as the save will leave it.
    bool stored = false;
    return ValueIn(WithValues(content_, pending_, stored), section, key);
}

void ProfileSettings::writeSetting(const Text& section, const Text& key, const Text& value) {
    if (saveDepth_ > 0) {
        pending_.push_back({section, key, value});
        return;
    }
    store({{section, key, value}});
}

void ProfileSettings::beginSave() { ++saveDepth_; }

void ProfileSettings::endSave() {
    if (saveDepth_ == 0 || --saveDepth_ > 0) return;
    std::vector<ProfileValue> values = std::move(pending_);
    pending_.clear();
    if (!values.empty()) store(values);
}

bool ProfileSettings::store(const std::vector<ProfileValue>& values) {
    if (createFolder_ && !file_.empty()) MakeFolders(file_);
    std::string content;
    if (!Store(file_, values, calls_, &content)) return false;
    content_ = std::move(content);
    loaded_ = true;
    return true;
}

}  // namespace zandrel
