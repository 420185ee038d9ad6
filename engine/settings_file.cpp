/*
 * Reads and writes single values of an INI file. Both directions turn the names into bytes, load
 * the whole file, split it into lines and let Locate find the section and key. A read then cuts
 * out the value; a write builds the complete new text in memory and renames a temporary file over
 * the old one. No file content is kept between calls, so each call loads the file again.
 * ProfileSettings puts the settings port on top of this, and the number functions convert the
 * texts it carries.
 */
#include "engine/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace zandrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// --- Characters ----------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a view into the caller's bytes, so those must outlive the result. A stray '\r' at either
// end goes too, as IsBlank counts it as a blank.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds only a to z, so names that differ in the case of an accented letter do not match.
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
        // Refusing the whole text keeps a name from being matched, or a value stored, with a
        // character missing or altered.
        if (c > 0xFF) return std::nullopt;
        out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    }
    return out;
}

Text FromBytes(std::string_view s) {
    Text out;
    out.reserve(s.size());
    // The step through unsigned char matters where char is signed: byte 0xE9 would otherwise widen
    // to 0xFFE9 instead of 0x00E9.
    for (char c : s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

// --- The file's lines ----------------------------------------------------

struct Line {
    std::size_t begin;  // first byte of the line
    std::size_t end;    // end of its text, before "\r\n" or "\n"
    std::size_t next;   // first byte of the following line
};

// Cuts the content into lines given as offsets, each line's next being the begin of the one after
// it. "A=1\r\nB" gives {0, 3, 5} and {5, 6, 6}: the last line needs no break, and its next is then
// the size of the content.
std::vector<Line> SplitLines(std::string_view s) {
    std::vector<Line> lines;
    // Left in place, the mark would become part of the first line, and a '[' right behind it would
    // not be seen as the start of a section.
    std::size_t pos = s.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos < s.size()) {
        std::size_t nl = s.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? s.size() : nl;
        std::size_t next = nl == std::string_view::npos ? s.size() : nl + 1;
        if (end > pos && s[end - 1] == '\r') --end;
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
    // For "[AB]" the ']' is at 3, so two characters are taken from offset 1. Without a ']' the
    // rest of the line is the name, and text after the first ']' is ignored. "[]" gives an empty
    // name, which is still a section.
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

// Finds the first section of that name, then looks for the key up to the next section line. The
// offsets in lines must come from the same s. When the section is not there, header and key both
// stay empty, which tells WithValue to append a new section.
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
        // Any section line ends the search, even one that repeats the same name, so keys under a
        // second copy of a section are not found. Testing this before KeyName also keeps a line
        // such as "[A=B]" from passing as a key.
        if (SectionName(text)) break;
        auto name = KeyName(text);
        // The first of several equal keys is kept; later ones are passed over.
        if (!place.key && name && SameName(*name, key)) place.key = i;
    }
    place.sectionEnd = i;
    return place;
}

// The line ending new lines get: that of the file's first line.
std::string_view LineEnding(std::string_view s) {
    std::size_t nl = s.find('\n');
    return nl != std::string_view::npos && nl > 0 && s[nl - 1] == '\r' ? "\r\n" : "\n";
}

// Ends `out` with a line break unless it ends with one already or is empty.
void EndLine(std::string& out, std::string_view eol) {
    if (out.empty() || out == kByteOrderMark || out.back() == '\n') return;
    // A final '\r' alone is completed to "\r\n"; adding a full "\r\n" there would leave a doubled
    // '\r'.
    out += out.back() == '\r' ? "\n" : eol;
}

// Nothing means the section or key is missing, while a key with no text after '=' gives an empty
// string. Only the first '=' separates, so "K=a=b" has the value "a=b". Blanks are trimmed before
// the cut and so do not use up its length.
std::optional<std::string> StoredValue(std::string_view s, std::string_view section, std::string_view key) {
    auto lines = SplitLines(s);
    Place place = Locate(s, lines, section, key);
    if (!place.key) return std::nullopt;
    std::string_view text = TextOf(s, lines[*place.key]);
    std::string_view value = Trim(text.substr(text.find('=') + 1));
    return std::string(value.substr(0, kMaxValueLength));
}

// Builds the new content for one of three cases: the key exists, only its section exists, or
// neither does. It does no checks of its own; names and value must have passed Storable, or they
// could break up the lines around them.
std::string WithValue(std::string_view s, std::string_view section, std::string_view key,
                      std::string_view value) {
    auto lines = SplitLines(s);
    std::string_view eol = LineEnding(s);
    Place place = Locate(s, lines, section, key);
    std::string out;
    if (place.key) {
        const Line& line = lines[*place.key];
        // Locate matched this line through KeyName, so it is sure to hold an '='. Storing 34 over
        // "X = 12" copies up to and including the blank after '=', giving "X = 34"; the line's own
        // ending follows unchanged from line.end.
        std::size_t from = s.find('=', line.begin) + 1;
        while (from < line.end && (s[from] == ' ' || s[from] == '\t')) ++from;
        out.reserve(s.size() + value.size());
        out.append(s.substr(0, from)).append(value).append(s.substr(line.end));
        return out;
    }
    if (place.header) {
        // Starts at the section line itself, so a section without keys gets the new line right
        // below its header. Blank lines before the next section stay below the addition: Y=2
        // stored in "[A]\nX=1\n\n[B]\n" gives "[A]\nX=1\nY=2\n\n[B]\n".
        std::size_t last = *place.header;
        for (std::size_t i = last + 1; i < place.sectionEnd; ++i)
            if (!Trim(TextOf(s, lines[i])).empty()) last = i;
        std::size_t at = lines[last].next;
        out.reserve(s.size() + key.size() + value.size() + 4);
        out.append(s.substr(0, at));
        // Needed when the section's last line is also the file's last and has no break; the new
        // key would otherwise be joined to it.
        EndLine(out, eol);
        out.append(key).append("=").append(value).append(eol).append(s.substr(at));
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
    // The sv suffix keeps the NUL in the set; a view made from the plain literal would stop before
    // it.
    constexpr std::string_view breaks = "\r\n\0"sv;
    // An empty value is allowed. A key that starts with '[' is refused because its line would be
    // read back as a section.
    return !section.empty() && !key.empty() && !has(section, breaks) && !has(key, breaks) &&
           !has(value, breaks) && !has(section, "]") && !has(key, "=") && !key.starts_with('[');
}

// --- File access ---------------------------------------------------------

struct Loaded {
    enum Status { kMissing, kRead, kUnreadable } status = kMissing;
    std::string bytes;
    struct stat info {};
};

// Reads a whole regular file and tells a missing one, which a write may create, from one that
// exists but cannot be read, which a write must leave alone. info is filled from the open
// descriptor, so it describes the very file whose bytes were read.
Loaded Load(const fs::path& file) {
    Loaded loaded;
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        loaded.status = errno == ENOENT || errno == ENOTDIR ? Loaded::kMissing : Loaded::kUnreadable;
        return loaded;
    }
    // Assumed until the end of the file is reached, so a failed fstat, a directory or other
    // special file, and a read error all end up here.
    loaded.status = Loaded::kUnreadable;
    if (::fstat(fd, &loaded.info) == 0 && S_ISREG(loaded.info.st_mode)) {
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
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
    // Part of a file must not pass for its content.
    if (loaded.status != Loaded::kRead) loaded.bytes.clear();
    return loaded;
}

// Joins process id, a counter and a clock reading in hexadecimal, each after a dot, so names
// differ between processes and between calls in one process. Sixteen digits hold any 64-bit part,
// so buf is large enough.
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

// A write may take only some of the bytes, so the loop goes on with the remainder. An interrupted
// call is repeated; a result of 0 counts as failure, which keeps the loop from running forever.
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

// Writes the new content beside the old file and renames it into place; the
// old file is never opened for writing, so it is either whole or replaced.
bool Replace(const fs::path& target, std::string_view bytes, const Loaded& old, const WriteCalls& calls) {
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The temporary file lies in the target's own folder because a rename cannot cross file
        // systems.
        temp = target.parent_path() / ("." + target.filename().string() + TempSuffix() + ".tmp");
        constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
        // 0666: a new file gets the permissions the user's umask allows.
        fd = calls.open ? calls.open(temp.c_str(), flags, 0666) : ::open(temp.c_str(), flags, 0666);
        // Only a name already taken is worth another try, with a fresh suffix; O_EXCL makes sure
        // an existing file is never opened instead.
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // For a missing file info is all zero and must not be applied. The owner is set before the
    // mode because a change of owner can clear set-ID bits.
    if (old.status == Loaded::kRead) {
        // The file keeps its owner (where we may set it) and permissions.
        [[maybe_unused]] int ignored = ::fchown(fd, old.info.st_uid, old.info.st_gid);
        ::fchmod(fd, old.info.st_mode & 07777);
    }
    // The data is flushed before the rename, so that the file's name does not come to stand for
    // content that has not reached the disk.
    bool ok = WriteAll(fd, bytes, calls) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write; its own error also prevents
    // the rename.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        ok = (calls.rename ? calls.rename(temp.c_str(), target.c_str())
                           : std::rename(temp.c_str(), target.c_str())) == 0;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// A settings file reached through a symbolic link is updated where it lies,
// and the link stays.
fs::path Resolved(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec)) return file;
    fs::path real = fs::canonical(file, ec);
    return ec ? file : real;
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
    // More than four characters are required, so ".EXE" alone keeps its name, while "A.EXE"
    // becomes "A.INI". A dot among the last three characters rules the extension out: "ab.c.d"
    // becomes "ab.c.d.INI".
    bool extension = n > 4 && name[n - 4] == '.' && name.find('.', n - 3) == std::string::npos;
    if (extension) ini.replace_filename(name.substr(0, n - 4));
    ini += ".INI";
    return ini;
}

Text ReadProfileValue(const fs::path& file, TextView section, TextView key) {
    auto sectionBytes = ToBytes(section);
    auto keyBytes = ToBytes(key);
    if (!sectionBytes || !keyBytes) return u"-";
    Loaded loaded = Load(file);
    if (loaded.status != Loaded::kRead) return u"-";
    // The names are trimmed here because Locate trims only the file's side of the comparison.
    auto value = StoredValue(loaded.bytes, Trim(*sectionBytes), Trim(*keyBytes));
    return value ? FromBytes(*value) : Text(u"-");
}

// Names and value are checked before the file is touched. The value is written as given, but a
// later read drops the blanks around it.
bool WriteProfileValue(const fs::path& file, TextView section, TextView key, TextView value,
                       const WriteCalls& calls) {
    auto sectionBytes = ToBytes(section);
    auto keyBytes = ToBytes(key);
    auto valueBytes = ToBytes(value);
    if (!sectionBytes || !keyBytes || !valueBytes) return false;
    std::string_view sectionName = Trim(*sectionBytes), keyName = Trim(*keyBytes);
    if (!Storable(sectionName, keyName, *valueBytes)) return false;

    fs::path target = Resolved(file);
    Loaded old = Load(target);
    // What cannot be read cannot be rewritten without losing it.
    if (old.status == Loaded::kUnreadable) return false;
    std::string bytes = WithValue(old.bytes, sectionName, keyName, *valueBytes);
    // Storing what is already there succeeds without replacing the file. A missing file goes on to
    // Replace, which creates it.
    if (old.status == Loaded::kRead && bytes == old.bytes) return true;
    return Replace(target, bytes, old, calls);
}

double readPosition(const Text& value) {
    double v = textValue(value);
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return 0;
    return v;
}

std::int16_t readSettingNumber(const Text& value) {
    double v = textValue(value);
    // NaN fails both comparisons.
    if (!(v >= -32768.5 && v <= 32767.5)) return 0;
    double r = std::floor(v);
    double fraction = v - r;
    // A half goes to the even neighbour: 2.5 stays 2, 3.5 becomes 4. -32768.5 has the floor
    // -32769, which is odd, and so rises to -32768, still in range.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    if (r < -32768 || r > 32767) return 0;
    return static_cast<std::int16_t>(r);
}

Text ValueText(double value) {
    double v = value;
    if (std::isfinite(v) && v != 0) {
        char buf[32];
        // Printing and parsing back does the rounding: 1530.0999755859375 prints as 1.530100e+03
        // and returns as 1530.1. Zero and non-finite numbers skip this step.
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
        double rounded = 0;
        if (std::from_chars(buf, res.ptr, rounded).ec == std::errc{}) v = rounded;
    }
    Text t = numberText(v);
    if (t.starts_with(u' ')) t.erase(0, 1);
    return t;
}

ProfileSettings::ProfileSettings(fs::path file, WriteCalls calls)
    : file_(std::move(file)), calls_(std::move(calls)) {}

// Loads the file at each call, so changes made to it since the last read are seen.
Text ProfileSettings::readSetting(const Text& section, const Text& key) {
    return ReadProfileValue(file_, section, key);
}

void ProfileSettings::writeSetting(const Text& section, const Text& key, const Text& value) {
    WriteProfileValue(file_, section, key, value, calls_);
}

}  // namespace zandrel
