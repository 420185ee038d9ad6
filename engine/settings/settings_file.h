// The settings file: a profile (INI) file, read one value at a time and
// updated one value or one save (several values) at a time.
//
// File rules:
// - A line whose first non-blank character is '[' opens a section; its name
//   is the text up to the first ']' (or the end of the line).
// - A line holding '=' inside a section holds a key (the text before the
//   first '=') and its value (the rest of the line).
// - Names are matched without regard to ASCII case, surrounding blanks left
//   out. The first matching section is the only one searched, and in it the
//   first matching key wins. Lines before the first section belong to none.
// - Lines end in "\r\n", "\n" or "\r" alone; a UTF-8 byte-order mark at the
//   start of the file is passed over.
// - A file larger than kLargestSettingsFile is no settings file the program
//   wrote: its values are taken from its first kLargestSettingsFile bytes
//   (whole lines only) and it is never rewritten.
// - Bytes are characters one for one (Latin-1): names and values the program
//   stores are ASCII, and any other byte read comes back as the code point of
//   the same number, so a value's length in characters is its length in bytes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/text.h"
#include "engine/session/ports.h"

namespace zandrel {

// The longest value a read hands back; a longer one is cut.
inline constexpr std::size_t kMaxValueLength = 15;

// The largest file read whole and rewritten: a thousand times what the
// program ever stores.
inline constexpr std::size_t kLargestSettingsFile = std::size_t{1} << 20;

// The path of the running executable as the system reports it (Linux:
// /proc/self/exe); empty when the system does not tell.
std::filesystem::path RunningExecutable();

// The settings file that belongs to an executable: a final extension of a dot
// and three characters gives way (CALC.EXE -> CALC.INI), any other file name
// is kept whole (zandrel32 -> zandrel32.INI).
std::filesystem::path IniPathFor(const std::filesystem::path& executable);

// The system calls through which a write reaches the disk. An empty entry
// stands for the real call; tests fill one in to act out a full disk, a
// folder that refuses new files, a file system without unnamed files, or a
// program killed half-way.
//
// open serves both ways of making the new file: an unnamed one in the
// folder (flags hold O_TMPFILE, path is the folder), and a named temporary
// file when the file system has no unnamed ones (flags hold O_CREAT); and,
// without either flag, the opening of the file itself for a rewrite in
// place. link gives the unnamed file (by its descriptor) its temporary name
// in the folder. allocate reserves the disk space of the first size bytes of
// a file that is rewritten in place, before anything in it is changed
// (fallocate keeping the size; the call returns -1 and sets errno).
struct WriteCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd, const char* to)> link;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(int fd, off_t size)> allocate;
};

// One value to store.
struct ProfileValue {
    Text section;
    Text key;
    Text value;
};

// The value of key in section, blanks around it trimmed and cut to its first
// kMaxValueLength characters; "-" when the file (missing, a directory, not
// readable), the section or the key is not there. Never creates anything.
Text ReadProfileValue(const std::filesystem::path& file, TextView section, TextView key);

// Stores value under key in section. Only one line changes: the key's line
// (its spelling and the blanks after '=' kept, the rest replaced) or a new
// "key=value" line after the last non-blank line of the section; a missing
// section is added at the end of the file as "[section]" and the key line, a
// missing file is created. New lines end the way the file's first line does.
//
// The new content goes to a new file in the same folder (unnamed until it is
// whole and on the disk, where the file system allows), which then replaces
// the old one by a rename: a failed or killed write leaves the old file
// whole, and no temporary file of its own behind. Temporary files that
// earlier writes of processes no longer running left in the folder are
// removed. A symbolic link is followed to the file it names, which is
// written (created, when the link dangles) while the link stays.
//
// Where the folder takes no new file (the user may not write it, or it is a
// sticky folder and the file another user's) but the user may write the file
// itself, the file is rewritten in place instead: once the disk space is
// reserved (a full disk leaves the file as it was), the whole content in one
// write, then cut to its length and flushed to the disk.
//
// Returns false when nothing was stored: a file that exists but cannot be
// read, or that the user may not write (a read-only file is kept as it is,
// even in a writable folder), a file larger than kLargestSettingsFile, a
// missing file in a folder that refuses new files, a failed write, a chain
// of links that does not end, or a name or value the file cannot hold
// (empty name, line breaks, '=' in a key, ']' in a section, characters
// beyond U+00FF).
bool WriteProfileValue(const std::filesystem::path& file, TextView section, TextView key,
                       TextView value, const WriteCalls& calls = {});

// Stores several values with one replacement of the file: the content is
// exactly what writing them one after the other with WriteProfileValue
// would leave, and a reader (or a crash) sees either the old file or all of
// them. A value the file cannot hold is left out, as its own write would
// fail; the others are stored. False when nothing was stored.
bool writeProfileValues(const std::filesystem::path& file, const std::vector<ProfileValue>& values,
                        const WriteCalls& calls = {});

// A stored position: its settingTextValue, or 0 when that is not finite or lies
// outside the single-precision range.
double readPosition(const Text& value);

// A stored 16-bit number (HMS, HIS): its settingTextValue rounded to the nearest
// integer, a half to the even one; 0 when not finite or outside -32768..32767.
std::int16_t readSettingNumber(const Text& value);

// The text stored for a number: settingNumberText without the leading blank of a zero
// or positive number. The number is first rounded to 7 significant digits,
// so a single-precision position is written as the float it is ("1530.1",
// not "1530.09997558594"); the 16-bit values pass through unchanged.
Text ValueText(double value);

// The settings port on a profile file. The file is read once, at the first
// read; later reads take their values from what was read then and from what
// has been stored since. The writes between beginSave() and endSave() are
// kept and stored together at endSave(), as one replacement of the file;
// reads in between see them. Outside a save each write stores at once.
class ProfileSettings final : public SettingsPort {
public:
    // createFolder: a missing folder of the file (and missing folders above
    // it) is created, private to the user, when a value is first stored.
    explicit ProfileSettings(std::filesystem::path file, WriteCalls calls = {}, bool createFolder = false);
    ~ProfileSettings() override;

    const std::filesystem::path& File() const { return file_; }

    Text readSetting(const Text& section, const Text& key) override;
    void writeSetting(const Text& section, const Text& key, const Text& value) override;
    void beginSave() override;
    void endSave() override;

private:
    bool store(const std::vector<ProfileValue>& values);

    std::filesystem::path file_;
    WriteCalls calls_;
    bool createFolder_ = false;
    int saveDepth_ = 0;
    std::vector<ProfileValue> pending_;
    // The file's bytes as read at the first read, or as last stored (empty
    // for a missing or unreadable file); loaded_ once they are known.
    bool loaded_ = false;
    std::string content_;
};

}  // namespace zandrel
