// The settings file: a profile (INI) file, read once and updated one value
// or one save (several values) at a time.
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
//   wrote (no save makes it larger than that): its values are taken from its
//   first kLargestSettingsFile bytes (whole lines only) and it is never
//   rewritten.
// - Bytes are characters one for one (Latin-1): names and values the program
//   stores are ASCII, and any other byte read comes back as the code point of
//   the same number, so a value's length in characters is its length in bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/session/ports.h"
#include "engine/settings/atomic_file.h"
#include "engine/settings/ini_text.h"
#include "engine/text.h"

namespace zandrel {

// The largest file read whole and rewritten: a thousand times what the
// program ever stores.
inline constexpr std::size_t kLargestSettingsFile = std::size_t{1} << 20;

// Stores values with one replacement of the file, each in turn as its own
// line (see withValues): a reader (or a crash) sees either the old file or
// all of them. A missing file is created; a value the file cannot hold is
// left out, and the others are stored.
//
// A symbolic link in the file's place is read through, but never written
// through: the first save puts a file of its own in the link's place (the
// settings read through the link with the new values), and the file the
// link names stays as it was. The file is replaced or, where its folder
// takes no new file, rewritten in place, as replaceContent does.
//
// Returns false when nothing was stored: a file that exists but cannot be
// read, or that the user may not write (a read-only file is kept as it is,
// even in a writable folder, and so is a link to one), a file larger than
// kLargestSettingsFile or a save that would make it larger (the program never
// writes a file that it would not read back whole), a missing file in a
// folder that refuses new files, a failed write, a chain of links that does
// not end, or no value the file can hold.
bool writeProfileValues(const std::filesystem::path& file, const std::vector<ProfileValue>& values,
                        const WriteCalls& calls = {});

// The settings port on a profile file. The file is read once, at the first
// read; later reads take their values from what was read then and from what
// has been stored since. A value is "-" when the file (missing, a directory,
// not readable), the section or the key is not there; reading never creates
// anything. The writes between beginSave() and endSave() are kept and stored
// together at endSave(), as one replacement of the file; reads in between
// see them. Outside a save each write stores at once.
class ProfileSettings final : public SettingsPort {
public:
    // createFolder: a missing folder of the file (and missing folders above
    // it) is created, private to the user, when a value is first stored.
    explicit ProfileSettings(std::filesystem::path file, WriteCalls calls = {}, bool createFolder = false);
    ~ProfileSettings() override;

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
