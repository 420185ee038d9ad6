// The settings file as the program reads and stores it: a read creates
// nothing, a save is one replacement with every value, and files the
// program did not write, files the user may not write and links by its
// name have their defined outcome; the configuration folder is made private.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/settings_files.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

TEST_F(SettingsFile, ReadCreatesNothing) {
    EXPECT_EQ(Read(u"INIT_XY", u"X"), u"-");
    EXPECT_FALSE(fs::exists(ini_));
    EXPECT_TRUE(Entries(folder_).empty());
}

TEST_F(SettingsFile, ShutdownWritesCreateTheFileAndTheSections) {
    ProfileSettings settings(ini_);
    settings.writeSetting(u"INIT_XY", u"X", u"1530");
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=1530\n");
    settings.writeSetting(u"INIT_XY", u"Y", u"-300");
    settings.writeSetting(u"INIT_MODE", u"HMS", u"1");
    settings.writeSetting(u"INIT_MODE", u"HIS", u"0");
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=1530\nY=-300\n[INIT_MODE]\nHMS=1\nHIS=0\n");
    EXPECT_EQ(settings.readSetting(u"INIT_XY", u"Y"), u"-300");
    EXPECT_EQ(settings.readSetting(u"init_mode", u"his"), u"0");
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"});  // no temporary file left
}

// --- Files the program did not write -----------------------------------------

// A write seam standing for a disk that fills up halfway through the new file.
WriteCalls FullDisk() {
    WriteCalls calls;
    calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
        if (size > 1) return ::write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    };
    calls.allocate = [](int, off_t) {
        errno = ENOSPC;
        return -1;
    };
    return calls;
}

// Neither a new file nor the file itself opens for writing.
WriteCalls NothingOpensForWriting() {
    WriteCalls calls;
    calls.open = [](int, const char*, int, mode_t) {
        errno = EACCES;
        return -1;
    };
    return calls;
}

WriteCalls RenameFails() {
    WriteCalls calls;
    calls.rename = [](int, const char*, const char*) {
        errno = EIO;
        return -1;
    };
    return calls;
}

std::string Garbage() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // A section name and a key with a NUL in them, and no final line break.
    using namespace std::string_literals;
    bytes += "\r\x1A\n[INIT_XY\x00]\nX\x00=5\xFF"s;
    return bytes;
}

const std::string kLongLine = "NOTE=" + std::string(100000, 'a');

// Far larger than any settings file: its values at the start, then notes.
std::string Oversized() {
    std::string bytes = "[INIT_XY]\nX=7\n";
    const std::string note = "; " + std::string(1000, 'n') + "\n";
    while (bytes.size() <= 2 * kLargestSettingsFile) bytes += note;
    return bytes;
}

// A file just over the limit whose key line is cut by it: the cut line is
// not read, so no cut value ("15") comes back.
std::string CutAtTheLimit() {
    std::string bytes = "[INIT_XY]\n";
    bytes += "; " + std::string(kLargestSettingsFile - bytes.size() - 7, 'n') + "\n";
    bytes += "X=1530\n";
    return bytes;
}

// A file of exactly the size limit, ending in `line`.
std::string AtTheLimit(const std::string& line) {
    std::string bytes = "[INIT_XY]\n; ";
    bytes += std::string(kLargestSettingsFile - bytes.size() - 1 - line.size(), 'n') + "\n" + line;
    return bytes;
}

enum class Setup { kNone, kFile, kDirectory, kUnreadableFile, kReadOnlyFolder };

struct BadFile {
    const char* name;
    Setup setup;
    std::string bytes = {};  // the file as found
    Text section = u"INIT_XY";
    Text key = u"X";
    Text read;  // what a read of section/key gives
    // The file after writing "1530" to section/key; nothing: the write is
    // refused and what was there stays as it was.
    std::optional<std::string> afterWrite;
    WriteCalls calls = {};
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadFiles : public SettingsFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, ReadAndWriteHaveTheirDefinedOutcome) {
    const BadFile& c = GetParam();
    switch (c.setup) {
        case Setup::kNone:
            break;
        case Setup::kFile:
            WriteBytes(ini_, c.bytes);
            break;
        case Setup::kDirectory:
            fs::create_directory(ini_);
            break;
        case Setup::kUnreadableFile:
            if (RunningAsRoot()) GTEST_SKIP() << "root reads any file";
            WriteBytes(ini_, c.bytes);
            fs::permissions(ini_, fs::perms::none);
            break;
        case Setup::kReadOnlyFolder:
            if (RunningAsRoot()) GTEST_SKIP() << "root writes into read-only folders; see the seam case";
            WriteBytes(ini_, c.bytes);
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
            break;
    }
    const auto entries = Entries(folder_);

    EXPECT_EQ(Read(c.section, c.key), c.read);
    EXPECT_EQ(Entries(folder_), entries) << "a read created something";

    EXPECT_EQ(Write(c.section, c.key, u"1530", c.calls), c.afterWrite.has_value());
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    if (c.setup == Setup::kDirectory) {
        EXPECT_TRUE(fs::is_directory(ini_));
    } else if (c.setup == Setup::kNone && !c.afterWrite) {
        EXPECT_FALSE(fs::exists(ini_));
    } else {
        fs::permissions(ini_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(ReadBytes(ini_), c.afterWrite.value_or(c.bytes));
    }
    // Whatever happened, no temporary file stays behind.
    auto after = Entries(folder_);
    after.insert(ini_.filename().string());
    EXPECT_EQ(after, std::set<std::string>{ini_.filename().string()});
}

const std::string kNew = "[INIT_XY]\nX=1530\n[INIT_MODE]\nHMS=2\n";

// A file system without unnamed files (EOPNOTSUPP), or a kernel that does
// not know them (EISDIR): the new file is a named one.
WriteCalls UnnamedFilesFail(int error, WriteCalls calls = {}) {
    calls.open = [error](int dir, const char* name, int flags, mode_t mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = error;
            return -1;
        }
        return ::openat(dir, name, flags, mode);
    };
    return calls;
}

// No way to give the unnamed file a name (no /proc mounted).
WriteCalls LinkFails() {
    WriteCalls calls;
    calls.link = [](int, int, const char*) {
        errno = ENOENT;
        return -1;
    };
    return calls;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BadFiles,
    ::testing::Values(
        BadFile{.name = "MissingFile", .setup = Setup::kNone, .read = u"-",
                .afterWrite = "[INIT_XY]\nX=1530\n"},
        BadFile{.name = "MissingFileOnAFullDisk", .setup = Setup::kNone, .read = u"-",
                .afterWrite = std::nullopt, .calls = FullDisk()},
        BadFile{.name = "EmptyFile", .setup = Setup::kFile, .bytes = "", .read = u"-",
                .afterWrite = "[INIT_XY]\nX=1530\n"},
        BadFile{.name = "Directory", .setup = Setup::kDirectory, .read = u"-", .afterWrite = std::nullopt},
        BadFile{.name = "UnreadableFile", .setup = Setup::kUnreadableFile, .bytes = kOld, .read = u"-",
                .afterWrite = std::nullopt},
        BadFile{.name = "BinaryGarbage", .setup = Setup::kFile, .bytes = Garbage(), .read = u"-",
                .afterWrite = Garbage() + "\n[INIT_XY]\nX=1530\n"},
        BadFile{.name = "LineOf100000Characters", .setup = Setup::kFile,
                .bytes = "[INIT_XY]\n" + kLongLine + "\nX=1\n", .read = u"1",
                .afterWrite = "[INIT_XY]\n" + kLongLine + "\nX=1530\n"},
        BadFile{.name = "ValueOf100000Characters", .setup = Setup::kFile,
                .bytes = "[INIT_XY]\n" + kLongLine + "\n", .key = u"note", .read = u"aaaaaaaaaaaaaaa",
                .afterWrite = "[INIT_XY]\nNOTE=1530\n"},
        BadFile{.name = "LowerCaseKey", .setup = Setup::kFile, .bytes = "[INIT_MODE]\nhms=2\n",
                .section = u"INIT_MODE", .key = u"HMS", .read = u"2",
                .afterWrite = "[INIT_MODE]\nhms=1530\n"},
        BadFile{.name = "MixedCaseSection", .setup = Setup::kFile, .bytes = "[Init_Mode]\r\nHMS=1\r\n",
                .section = u"INIT_MODE", .key = u"HMS", .read = u"1",
                .afterWrite = "[Init_Mode]\r\nHMS=1530\r\n"},
        // The file itself may be written: rewritten in place.
        BadFile{.name = "ReadOnlyFolder", .setup = Setup::kReadOnlyFolder, .bytes = kOld, .read = u"7",
                .afterWrite = kNew},
        BadFile{.name = "FolderRefusesNewFiles", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = kNew, .calls = FolderRefusesNewFiles()},
        BadFile{.name = "FolderRefusesNewFilesAndNoFileYet", .setup = Setup::kNone, .read = u"-",
                .afterWrite = std::nullopt, .calls = FolderRefusesNewFiles()},
        BadFile{.name = "FolderRefusesNewFilesOnAFullDisk", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = std::nullopt, .calls = FolderRefusesNewFiles(FullDisk())},
        BadFile{.name = "NothingOpensForWriting", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = std::nullopt, .calls = NothingOpensForWriting()},
        BadFile{.name = "FileOfTwoMebibytes", .setup = Setup::kFile, .bytes = Oversized(), .read = u"7",
                .afterWrite = std::nullopt},
        BadFile{.name = "KeyLineCutByTheSizeLimit", .setup = Setup::kFile, .bytes = CutAtTheLimit(), .read = u"-",
                .afterWrite = std::nullopt},
        // A save never makes a file the next start would not read whole.
        BadFile{.name = "FileOfExactlyTheSizeLimit", .setup = Setup::kFile, .bytes = AtTheLimit("X=15"),
                .read = u"15", .afterWrite = std::nullopt},
        BadFile{.name = "FileOfExactlyTheSizeLimitKeptAtIt", .setup = Setup::kFile, .bytes = AtTheLimit("X=9999"),
                .read = u"9999", .afterWrite = AtTheLimit("X=1530")},
        BadFile{.name = "FullDisk", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = std::nullopt, .calls = FullDisk()},
        BadFile{.name = "RenameFails", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = std::nullopt, .calls = RenameFails()},
        BadFile{.name = "NoUnnamedFiles", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = kNew, .calls = UnnamedFilesFail(EOPNOTSUPP)},
        BadFile{.name = "KernelWithoutUnnamedFiles", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = kNew, .calls = UnnamedFilesFail(EISDIR)},
        BadFile{.name = "UnnamedFileCannotBeNamed", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = kNew, .calls = LinkFails()},
        BadFile{.name = "NoUnnamedFilesOnAFullDisk", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = std::nullopt, .calls = UnnamedFilesFail(EOPNOTSUPP, FullDisk())}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, ASaveReplacesTheFileOnceWithWhatFourWritesWouldLeave) {
    const std::optional<std::string> befores[] = {
        std::nullopt,
        "",
        "[INIT_XY]\nX=1\nY=2\n[INIT_MODE]\nHMS=2\nHIS=1\n",
        "; mine\r\n[init_mode]\r\nhis = 1\r\n[OTHER]\r\nA=1",
        "[INIT_MODE]\nHMS=0\n\n[INIT_XY]\nY=5\n\n[LAST]\n",
        "\xEF\xBB\xBF[INIT_XY]\nX=1\nX=2\n",
    };
    const fs::path single = folder_ / "single.INI";
    for (const auto& before : befores) {
        const std::string name = before ? "\"" + *before + "\"" : "no file";
        fs::remove(ini_);
        fs::remove(single);
        if (before) WriteBytes(ini_, *before), WriteBytes(single, *before);
        for (const ProfileValue& v : kSave) ASSERT_TRUE(WriteProfileValue(single, v.section, v.key, v.value));

        int renames = 0;
        {
            ProfileSettings settings(ini_, CountingRenames(renames));
            settings.beginSave();
            for (const ProfileValue& v : kSave) settings.writeSetting(v.section, v.key, v.value);
            // Nothing is stored before the save ends, but reads see it.
            EXPECT_EQ(fs::exists(ini_), before.has_value()) << name;
            if (before) {
                EXPECT_EQ(ReadBytes(ini_), *before) << name;
            }
            EXPECT_EQ(settings.readSetting(u"init_xy", u"y"), u"-300") << name;
            settings.endSave();
        }
        EXPECT_EQ(renames, 1) << name;
        EXPECT_EQ(ReadBytes(ini_), ReadBytes(single)) << name;
        EXPECT_EQ(Entries(folder_), (std::set<std::string>{"single.INI", "zandrel32.INI"})) << name;
    }
}

TEST_F(SettingsFile, ASaveLeavesOutOnlyTheValuesTheFileCannotHold) {
    WriteBytes(ini_, "[INIT_XY]\nX=7\n");
    EXPECT_TRUE(writeProfileValues(ini_, {{u"INIT_XY", u"X", u"1\n[EVIL]"}, {u"INIT_XY", u"Y", u"2"}}));
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=7\nY=2\n");
    EXPECT_FALSE(writeProfileValues(ini_, {{u"", u"X", u"1"}, {u"INIT_XY", u"X=", u"2"}}));
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=7\nY=2\n");
}

// --- Files the user may not write -------------------------------------------------

TEST_F(SettingsFile, AFileTheUserMayNotWriteIsKept) {
    struct Case {
        const char* name;
        fs::perms perms;
        bool theirs;   // the file is the user's own
        bool replaced;
    };
    const Case cases[] = {
        {"read-only (chmod 444)", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true,
         false},
        {"writable", fs::perms::owner_read | fs::perms::owner_write, true, true},
        {"another user's, readable", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
         false, false},
    };
    if (!RunningAsRoot()) GTEST_SKIP() << "another user's file needs root to set up; see the next test";
    GiveToUser(folder_);
    for (const Case& c : cases) {
        WriteBytes(ini_, kOld);
        fs::permissions(ini_, c.perms);
        if (c.theirs) GiveToUser(ini_);
        else ASSERT_EQ(::chown(ini_.c_str(), 0, 0), 0);
        const std::string result = AsUser([this] {
            ProfileSettings settings(ini_);
            settings.beginSave();
            for (const ProfileValue& v : kSave) settings.writeSetting(v.section, v.key, v.value);
            settings.endSave();
            return toUtf8(settings.readSetting(u"INIT_XY", u"X"));
        });
        EXPECT_EQ(result, c.replaced ? "1530" : "7") << c.name;
        EXPECT_EQ(ReadBytes(ini_) == kOld, !c.replaced) << c.name;
        EXPECT_EQ(fs::status(ini_).permissions() & fs::perms::all, c.perms) << c.name;
        EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"}) << c.name;
    }
}

TEST_F(SettingsFile, AReadOnlyFileIsKeptForAnOrdinaryUser) {
    if (RunningAsRoot()) GTEST_SKIP() << "root writes any file; see AFileTheUserMayNotWriteIsKept";
    WriteBytes(ini_, kOld);
    fs::permissions(ini_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(Write(u"INIT_XY", u"X", u"1530"));
    EXPECT_EQ(ReadBytes(ini_), kOld);
}

// --- Symbolic links ----------------------------------------------------------------

// A link by the settings file's name is read through, but the save never
// writes through it: the link itself gives way to a file of the program's
// own, and what it names (a file elsewhere, or a file it would create) is
// left as it was. A link that leads nowhere readable, or to a file the user
// may not write, keeps everything as it is.
TEST_F(SettingsFile, ASaveReplacesALinkItselfAndNeverWritesThroughIt) {
    fs::create_directory(folder_ / "sub");
    const std::string theirs = "[INIT_XY]\nX=1\nY=2\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it names
        const char* existing;  // a file a link names, holding `theirs`, if any
        bool readOnly;         // that file is read-only
        const char* saved;     // the file zandrel32.INI becomes; nothing: the save is refused
    };
    const Case cases[] = {
        {"absolute, to a file", {{"zandrel32.INI", (folder_ / "real.ini").string()}}, "real.ini", false,
         "[INIT_XY]\nX=1530\nY=2\n"},
        {"relative, through a second link", {{"zandrel32.INI", "sub/link"}, {"sub/link", "../real.ini"}}, "real.ini",
         false, "[INIT_XY]\nX=1530\nY=2\n"},
        {"dangling", {{"zandrel32.INI", "sub/real.ini"}}, nullptr, false, "[INIT_XY]\nX=1530\n"},
        {"into a missing folder", {{"zandrel32.INI", "missing/real.ini"}}, nullptr, false, "[INIT_XY]\nX=1530\n"},
        {"a loop", {{"zandrel32.INI", "loop"}, {"loop", "zandrel32.INI"}}, nullptr, false, nullptr},
        {"to a read-only file", {{"zandrel32.INI", "real.ini"}}, "real.ini", true, nullptr},
    };
    for (const Case& c : cases) {
        if (c.readOnly && RunningAsRoot()) continue;  // root writes any file; see AFileTheUserMayNotWriteIsKept
        if (c.existing) {
            WriteBytes(folder_ / c.existing, theirs);
            if (c.readOnly) fs::permissions(folder_ / c.existing, fs::perms::owner_read);
        }
        for (const auto& [link, to] : c.links) fs::create_symlink(to, folder_ / link);
        EXPECT_EQ(Write(u"INIT_XY", u"X", u"1530"), c.saved != nullptr) << c.name;
        if (c.existing) {
            EXPECT_EQ(ReadBytes(folder_ / c.existing), theirs) << c.name << ": written through";
        }
        if (c.saved) {
            EXPECT_FALSE(fs::is_symlink(ini_)) << c.name;
            EXPECT_EQ(ReadBytes(ini_), c.saved) << c.name;
            EXPECT_EQ(Read(u"INIT_XY", u"X"), u"1530") << c.name;
        } else {
            EXPECT_EQ(fs::read_symlink(ini_), c.links.front().second) << c.name;
        }
        std::set<std::string> expected{"sub", "zandrel32.INI"};
        for (const auto& [link, to] : c.links) expected.insert(fs::path(link).begin()->string());
        if (c.existing) expected.insert(c.existing);
        EXPECT_EQ(Entries(folder_), expected) << c.name << ": nothing created where a link points";
        EXPECT_LE(Entries(folder_ / "sub").size(), 1u) << c.name;
        for (const auto& entry : fs::directory_iterator(folder_ / "sub")) fs::remove(entry.path());
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename() != "sub") fs::remove(entry.path());
    }
}

TEST_F(SettingsFile, TheConfigFolderIsCreatedPrivateWhenFirstWritten) {
    const fs::path file = folder_ / "config/zandrel/zandrel32.INI";
    ProfileSettings settings(file, {}, true);
    EXPECT_EQ(settings.readSetting(u"INIT_XY", u"X"), u"-");
    EXPECT_FALSE(fs::exists(folder_ / "config"));
    settings.beginSave();
    for (const ProfileValue& v : kSave) settings.writeSetting(v.section, v.key, v.value);
    settings.endSave();
    EXPECT_EQ(ReadBytes(file), "[INIT_XY]\nX=1530\nY=-300\n[INIT_MODE]\nHMS=1\nHIS=0\n");
    for (const fs::path& f : {folder_ / "config", folder_ / "config/zandrel"})
        EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms::owner_all) << f;
    EXPECT_EQ(Entries(file.parent_path()), std::set<std::string>{"zandrel32.INI"});
    // Without the flag, a missing folder is not made: nothing is stored.
    EXPECT_FALSE(WriteProfileValue(folder_ / "other/zandrel32.INI", u"INIT_XY", u"X", u"1"));
    EXPECT_FALSE(fs::exists(folder_ / "other"));
}

}  // namespace
}  // namespace zandrel
