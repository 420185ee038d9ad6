// The settings file: its path, reading and writing single values, and how
// the program copes with files it did not write.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text.h"
#include "engine/settings_file.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

// Every test gets a fresh, empty folder, removed afterwards.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "zandrel-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder_ = pattern;
        ini_ = folder_ / "zandrel32.INI";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(ini_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }

    Text Read(TextView section, TextView key) { return ReadProfileValue(ini_, section, key); }
    bool Write(TextView section, TextView key, TextView value, const WriteCalls& calls = {}) {
        return WriteProfileValue(ini_, section, key, value, calls);
    }

    fs::path folder_;
    fs::path ini_;
};

// --- Where the file lies -------------------------------------------------

TEST(IniPath, ReplacesAThreeLetterExtensionOtherwiseAppends) {
    struct Case {
        const char* executable;
        const char* ini;
    };
    const Case cases[] = {
        {"/usr/bin/zandrel32", "/usr/bin/zandrel32.INI"},  // the last four characters are not an extension
        {"/tools/CALC.EXE", "/tools/CALC.INI"},
        {"/opt/zandrel/zandrel.bin", "/opt/zandrel/zandrel.INI"},
        {"/opt/zandrel/zandrel.v2", "/opt/zandrel/zandrel.v2.INI"},  // two characters: kept
        {"/opt/zandrel/z.tar.gz", "/opt/zandrel/z.tar.gz.INI"},
        {"/opt/zandrel/z.a.b", "/opt/zandrel/z.a.b.INI"},  // ".a.b" is no three-letter extension
        {"/opt/app.d/run", "/opt/app.d/run.INI"},          // a dot in the folder does not count
        {"/opt/app/.EXE", "/opt/app/.EXE.INI"},            // nothing would be left of the name
        {"zandrel16", "zandrel16.INI"},
    };
    for (const Case& c : cases) EXPECT_EQ(IniPathFor(c.executable), fs::path(c.ini)) << c.executable;
}

TEST(IniPath, RunningExecutableIsThisTestProgram) {
    fs::path exe = RunningExecutable();
    ASSERT_TRUE(exe.is_absolute()) << exe;
    EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
    EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe"));
}

// --- Reading ---------------------------------------------------------------

TEST_F(SettingsFile, ReadFindsTheFirstMatchRegardlessOfCaseAndBlanks) {
    WriteBytes(ini_,
               "X=7\n"  // before any section: belongs to none
               "; a note\n"
               "  [ init_xy ]  \n"
               "  x =  1530  \n"
               "Y=2595\n"
               "X=99\n"  // a second X: the first wins
               "[INIT_MODE]\n"
               "HMS=2\n"
               "[INIT_XY]\n"  // a second INIT_XY: never searched
               "Y=1\n"
               "Z=5\n");
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    };
    const Case cases[] = {
        {u"INIT_XY", u"X", u"1530"},  {u"Init_Xy", u"x", u"1530"},   {u" INIT_XY ", u" X ", u"1530"},
        {u"INIT_XY", u"Y", u"2595"},  {u"INIT_XY", u"Z", u"-"},      {u"INIT_MODE", u"hms", u"2"},
        {u"INIT_MODE", u"X", u"-"},   {u"INIT_MODE", u"HIS", u"-"},  {u"NO_SUCH", u"X", u"-"},
        {u"a note", u"X", u"-"},      {u"INIT_XY", u"INIT_MODE", u"-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.section, c.key), c.value) << toUtf8(c.section) << " / " << toUtf8(c.key);
}

TEST_F(SettingsFile, ReadTrimsThenCutsToFifteenCharacters) {
    WriteBytes(ini_,
               "[S]\n"
               "LONG=12345678901234567890\n"
               "PADDED=                    1530\t \n"
               "EXACT=123456789012345\n"
               "EMPTY=\n"
               "BLANKS=   \n"
               "EQUALS=a=b\n"
               "INNER=1 530\n"
               "CUTNUMBER=0000000000000001530\n");
    struct Case {
        const char16_t* key;
        const char16_t* value;
    };
    const Case cases[] = {
        {u"LONG", u"123456789012345"},  {u"PADDED", u"1530"}, {u"EXACT", u"123456789012345"},
        {u"EMPTY", u""},                {u"BLANKS", u""},     {u"EQUALS", u"a=b"},
        {u"INNER", u"1 530"},           {u"CUTNUMBER", u"000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(u"S", c.key), c.value) << toUtf8(c.key);
    // The cut happens before the number is taken.
    EXPECT_EQ(readPosition(Read(u"S", u"CUTNUMBER")), 0);
}

TEST_F(SettingsFile, ReadKeepsNonAsciiBytesAsLatin1) {
    WriteBytes(ini_, "[S]\nK=\xE9t\xE9\xFF\n");
    EXPECT_EQ(Read(u"S", u"K"), Text(u"\u00E9t\u00E9\u00FF"));
    EXPECT_EQ(Read(u"S\u4E00", u"K"), u"-");  // a name no byte can spell
}

TEST_F(SettingsFile, ReadCreatesNothing) {
    EXPECT_EQ(Read(u"INIT_XY", u"X"), u"-");
    EXPECT_FALSE(fs::exists(ini_));
    EXPECT_TRUE(Entries(folder_).empty());
}

// --- Numbers in value texts -------------------------------------------------

TEST(SettingsNumbers, ReadPositionTakesTheLeadingNumberWithinFloatRange) {
    struct Case {
        const char16_t* text;
        double value;
    };
    const Case cases[] = {
        {u"1530", 1530},     {u"  1530", 1530},     {u"1530abc", 1530},  {u"abc", 0},
        {u"-", 0},           {u"", 0},              {u"-300", -300},     {u"1 530", 1530},
        {u"+12.5", 12.5},    {u"1.5e3", 1500},      {u"-0", 0},          {u"nan", 0},
        {u"inf", 0},         {u"1e400", 0},         {u"-1e400", 0},      {u"3.4e38", 3.4e38},
        {u"3.5e38", 0},      {u"-3.5e38", 0},       {u"0x10", 0},        {u"&H10", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(readPosition(c.text), c.value) << toUtf8(c.text);
}

TEST(SettingsNumbers, ReadInt16RoundsHalvesToEvenAndRejectsOutOfRange) {
    struct Case {
        const char16_t* text;
        std::int16_t value;
    };
    const Case cases[] = {
        {u"2", 2},           {u"  1  ", 1},       {u"2.5", 2},          {u"3.5", 4},
        {u"0.5", 0},         {u"1.5", 2},         {u"-2.5", -2},        {u"-3.5", -4},
        {u"2.4999", 2},      {u"2.5001", 3},      {u"1e4", 10000},      {u"32767", 32767},
        {u"32767.4", 32767}, {u"32767.5", 0},     {u"32768", 0},        {u"40000", 0},
        {u"-32768", -32768}, {u"-32768.5", -32768}, {u"-32768.6", 0},   {u"-32769", 0},
        {u"1e400", 0},       {u"nan", 0},         {u"-0", 0},           {u"x", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(readSettingNumber(c.text), c.value) << toUtf8(c.text);
}

TEST(SettingsNumbers, ValueTextHasNoBlankAndSevenDigitsAtMost) {
    struct Case {
        double number;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u"0"},
        {-0.0, u"0"},
        {1, u"1"},
        {2, u"2"},
        {32767, u"32767"},
        {-32768, u"-32768"},
        {1530, u"1530"},
        {-300, u"-300"},
        {1530.1f, u"1530.1"},  // not 1530.09997558594
        {0.1f, u".1"},
        {-2595.25f, u"-2595.25"},
        {123456.7f, u"123456.7"},
        {16777216.0f, u"16777220"},
        {1e20f, u"1E+20"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueText(c.number), c.text) << c.number;
}

TEST_F(SettingsFile, PositionsSurviveAWriteAndARead) {
    const float positions[] = {-300, 0, 1530, 2595, 1530.1f, -0.5f, 123456.7f};
    for (float p : positions) {
        ASSERT_TRUE(Write(u"INIT_XY", u"X", ValueText(p)));
        EXPECT_EQ(static_cast<float>(readPosition(Read(u"INIT_XY", u"X"))), p) << p;
    }
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=123456.7\n");
}

// --- Writing ---------------------------------------------------------------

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

TEST_F(SettingsFile, WriteChangesOneLineAndLeavesEveryOtherByteAlone) {
    struct Case {
        const char* name;
        std::string before;
        const char16_t* section;
        const char16_t* key;
        std::string after;
    };
    const Case cases[] = {
        {"replace, key spelling and blanks after '=' kept",
         "[init_xy]\n  x =  5  \nY=1\n", u"INIT_XY", u"X", "[init_xy]\n  x =  1530\nY=1\n"},
        {"replace only the first of two keys",
         "[INIT_XY]\nX=1\nX=2\n", u"INIT_XY", u"X", "[INIT_XY]\nX=1530\nX=2\n"},
        {"replace in the first of two sections",
         "[INIT_XY]\nX=1\n[INIT_XY]\nX=2\n", u"INIT_XY", u"X", "[INIT_XY]\nX=1530\n[INIT_XY]\nX=2\n"},
        {"add after the last non-blank line of the section",
         "[INIT_XY]\nY=1\n\n\n[INIT_MODE]\nHMS=1\n", u"INIT_XY", u"X",
         "[INIT_XY]\nY=1\nX=1530\n\n\n[INIT_MODE]\nHMS=1\n"},
        {"add to an empty section",
         "[INIT_XY]\n   \n[B]\n", u"INIT_XY", u"X", "[INIT_XY]\nX=1530\n   \n[B]\n"},
        {"add to a section that ends the file without a line break",
         "[INIT_XY]\nY=1", u"INIT_XY", u"X", "[INIT_XY]\nY=1\nX=1530\n"},
        {"a key of the same name in another section is not ours",
         "[OTHER]\nX=1\n", u"INIT_XY", u"X", "[OTHER]\nX=1\n[INIT_XY]\nX=1530\n"},
        {"new section after a last line without a line break",
         "; mine", u"INIT_XY", u"X", "; mine\n[INIT_XY]\nX=1530\n"},
        {"lines of other sections and notes untouched, unterminated last line kept",
         "; written by hand\n[OTHER]\n\tkey = value with  blanks \n junk line\n[INIT_XY]\nX=9\n"
         "[LAST]\nQ=1",
         u"INIT_XY", u"X",
         "; written by hand\n[OTHER]\n\tkey = value with  blanks \n junk line\n[INIT_XY]\nX=1530\n"
         "[LAST]\nQ=1"},
        {"CRLF file: replaced line keeps its CRLF",
         "[INIT_XY]\r\nX=1\r\nY=2\r\n", u"INIT_XY", u"X", "[INIT_XY]\r\nX=1530\r\nY=2\r\n"},
        {"CRLF file: an added key ends in CRLF",
         "[INIT_XY]\r\nY=2\r\n", u"INIT_XY", u"X", "[INIT_XY]\r\nY=2\r\nX=1530\r\n"},
        {"CRLF file: an added section ends in CRLF, a stray LF line stays LF",
         "[OTHER]\r\nA=1\nB=2\r\n", u"INIT_MODE", u"HMS", "[OTHER]\r\nA=1\nB=2\r\n[INIT_MODE]\r\nHMS=1530\r\n"},
        {"CR at the very end becomes CRLF",
         "[INIT_XY]\r\nY=2\r", u"INIT_XY", u"X", "[INIT_XY]\r\nY=2\r\nX=1530\r\n"},
        {"byte-order mark kept",
         "\xEF\xBB\xBF[INIT_XY]\nX=1\n", u"INIT_XY", u"X", "\xEF\xBB\xBF[INIT_XY]\nX=1530\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(ini_, c.before);
        EXPECT_TRUE(Write(c.section, c.key, u"1530")) << c.name;
        EXPECT_EQ(ReadBytes(ini_), c.after) << c.name;
    }
}

TEST_F(SettingsFile, WriteRefusesWhatALineCannotHold) {
    const std::string before = "[INIT_XY]\nX=1\n";
    struct Case {
        const char* name;
        Text section, key, value;
    };
    const Case cases[] = {
        {"empty section", u"", u"X", u"1"},
        {"blank key", u"INIT_XY", u"  ", u"1"},
        {"line break in value", u"INIT_XY", u"X", u"1\n[EVIL]"},
        {"carriage return in value", u"INIT_XY", u"X", u"1\r"},
        {"NUL in value", u"INIT_XY", Text(u"X"), Text(u"1\0" u"2", 3)},
        {"'=' in key", u"INIT_XY", u"X=Y", u"1"},
        {"key looking like a section", u"INIT_XY", u"[X", u"1"},
        {"']' in section", u"INIT]XY", u"X", u"1"},
        {"character beyond U+00FF", u"INIT_XY", u"X", u"\u4E00"},
    };
    for (const Case& c : cases) {
        WriteBytes(ini_, before);
        EXPECT_FALSE(Write(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(ReadBytes(ini_), before) << c.name;
    }
}

TEST_F(SettingsFile, WriteKeepsPermissionsAndFollowsALink) {
    fs::path real = folder_ / "elsewhere.ini";
    WriteBytes(real, "[INIT_XY]\nX=1\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, ini_);

    ASSERT_TRUE(Write(u"INIT_XY", u"X", u"1530"));
    EXPECT_TRUE(fs::is_symlink(ini_));
    EXPECT_EQ(ReadBytes(real), "[INIT_XY]\nX=1530\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(folder_), (std::set<std::string>{"elsewhere.ini", "zandrel32.INI"}));
}

TEST_F(SettingsFile, NewFileGetsThePermissionsTheUmaskAllows) {
    mode_t mask = ::umask(022);
    ASSERT_TRUE(Write(u"INIT_XY", u"X", u"1"));
    ::umask(mask);
    EXPECT_EQ(fs::status(ini_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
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
    return calls;
}

// A folder that refuses new files, as a read-only one does for anyone but root.
WriteCalls FolderRefusesNewFiles() {
    WriteCalls calls;
    calls.open = [](const char*, int, mode_t) {
        errno = EACCES;
        return -1;
    };
    return calls;
}

WriteCalls RenameFails() {
    WriteCalls calls;
    calls.rename = [](const char*, const char*) {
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

const std::string kOld = "[INIT_XY]\nX=7\n[INIT_MODE]\nHMS=2\n";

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
        BadFile{.name = "ReadOnlyFolder", .setup = Setup::kReadOnlyFolder, .bytes = kOld, .read = u"7",
                .afterWrite = std::nullopt},
        BadFile{.name = "FolderRefusesNewFiles", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = std::nullopt, .calls = FolderRefusesNewFiles()},
        BadFile{.name = "FullDisk", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = std::nullopt, .calls = FullDisk()},
        BadFile{.name = "RenameFails", .setup = Setup::kFile, .bytes = kOld, .read = u"7",
                .afterWrite = std::nullopt, .calls = RenameFails()}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Stored values as a user might leave them, and what startup makes of them.
TEST_F(SettingsFile, StoredValuesReadAsTheirLeadingNumber) {
    struct Case {
        std::string line;
        const char16_t* text;
        double position;
        std::int16_t int16;
    };
    const Case cases[] = {
        {"HMS=  1530  ", u"1530", 1530, 1530},
        {"HMS=1530abc", u"1530abc", 1530, 1530},
        {"HMS=abc", u"abc", 0, 0},
        {"HMS=-300", u"-300", -300, -300},
        {"HMS=+2", u"+2", 2, 2},
        {"HMS=- 2", u"- 2", -2, -2},
        {"HMS=1.5e2", u"1.5e2", 150, 150},
        {"HMS=2.5E0", u"2.5E0", 2.5, 2},
        {"HMS=1e400", u"1e400", 0, 0},
        {"HMS=nan", u"nan", 0, 0},
        {"HMS=-0", u"-0", 0, 0},
        {"HMS=40000", u"40000", 40000, 0},
        {"HMS=", u"", 0, 0},
        {"HMS", u"-", 0, 0},  // no '=': not a key
    };
    for (const Case& c : cases) {
        WriteBytes(ini_, "[INIT_MODE]\n" + c.line + "\n");
        Text value = Read(u"INIT_MODE", u"HMS");
        EXPECT_EQ(value, c.text) << c.line;
        EXPECT_EQ(readPosition(value), c.position) << c.line;
        EXPECT_EQ(readSettingNumber(value), c.int16) << c.line;
    }
}

}  // namespace
}  // namespace zandrel
