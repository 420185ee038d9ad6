// The settings file: its path, reading and writing single values and whole
// saves, and how the program copes with files it did not write, with being
// killed half-way and with other programs writing at the same time.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/session/plain_ports.h"
#include "engine/session/session.h"
#include "engine/settings/settings_file.h"
#include "engine/settings/settings_location.h"
#include "engine/settings/stored_numbers.h"
#include "engine/text.h"
#include "fixtures/files.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using fixtures::kAddressSanitizer;
using fixtures::Entries;
using fixtures::ReadBytes;
using fixtures::WriteBytes;

// One value stored as the program stores a save, alone.
bool WriteProfileValue(const fs::path& file, TextView section, TextView key, TextView value,
                       const WriteCalls& calls = {}) {
    // The call returns what the whole-save function returns, so a value that a line cannot hold
    // comes back here as false with the file untouched.
    return writeProfileValues(file, {{Text(section), Text(key), Text(value)}}, calls);
}

// One value read from the file as it is now.
Text ReadProfileValue(const fs::path& file, TextView section, TextView key) {
    // A new ProfileSettings is built for each read, so the answer comes from the file on disk and
    // not from text an earlier object has loaded or from values still waiting in a save.
    return ProfileSettings(file).readSetting(Text(section), Text(key));
}

// The effective id is the one to ask for, since the system goes by it when it grants root its way
// past file permissions.
bool RunningAsRoot() { return ::geteuid() == 0; }

// The unprivileged account that stands for a user when the tests run as
// root, who would pass every permission check.
constexpr uid_t kNobody = 65534;

// The user the permission cases run as: nobody under root, else ourselves.
uid_t TestUser() { return RunningAsRoot() ? kNobody : ::geteuid(); }

// Runs fn as TestUser() and hands back what it returns: in a child that
// drops to nobody when the tests run as root, in this process otherwise.
std::string AsUser(const std::function<std::string()>& fn) {
    // Without root fn runs right here, and its side effects in memory last. Under root it runs in
    // a forked copy, where they are lost. A caller must therefore return everything it wants
    // checked in the string, and must not count on captured variables having changed.
    if (!RunningAsRoot()) return fn();
    int out[2];
    // The error text matches none of the values callers expect, so their own comparison fails and
    // prints it.
    if (::pipe(out) != 0) return "pipe failed";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // This text stands until the change of user has worked. If any of the three calls fails,
        // fn is not run at all, since as root it would pass permission checks that the case wants
        // to see refused.
        std::string result = "cannot become nobody";
        // The order matters: groups go first and the user id last, because a process that has
        // given up root may no longer change its groups. Setting the real, effective and saved ids
        // together leaves no way back to root.
        if (::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
            ::setresuid(kNobody, kNobody, kNobody) == 0)
            result = fn();
        // The pipe carries only the bytes of the result. The child then leaves by _exit, so that
        // it neither runs the exit handlers nor flushes the buffers it inherited from the test
        // program.
        [[maybe_unused]] ssize_t n = ::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    // The parent has closed its own copy of the writing end by now. While any copy stays open, the
    // read below waits for more data instead of reporting the end.
    std::string result;
    char buf[4096];
    // A result may arrive in several pieces, and a read of 0 means that the child has closed its
    // end. Reading comes before waiting for the child: a result larger than the pipe holds would
    // block the child in write, and a parent already waiting for its exit would never empty the
    // pipe.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) result.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    // The wait collects the ended child. Its exit status is not looked at, since the result text
    // alone tells the caller how it went.
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

// Gives a path to TestUser() (nothing to do when that is ourselves).
void GiveToUser(const fs::path& path) {
    if (RunningAsRoot()) {
        // lchown changes a symbolic link itself and not the file it names. A failed assertion
        // leaves only this helper; the calling test is marked as failed but goes on with its next
        // line.
        ASSERT_EQ(::lchown(path.c_str(), TestUser(), TestUser()), 0) << path;
    }
}

// A process id that no process has: a child's, once it has ended.
pid_t EndedProcess() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    // The wait is what frees the id. A child that has ended but has not been waited for still
    // occupies its entry in the process table, and would count as an existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::string Hex(unsigned long long n) {
    // A 64-bit number has at most 16 hexadecimal digits, so 24 bytes hold it with the closing NUL.
    // There are no leading zeros: 255 becomes "ff" and 0 becomes "0".
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", n);
    return buf;
}

// A temporary file name as a write of process pid makes it.
std::string TempFileOf(const std::string& file, pid_t pid) {
    // For the file "zandrel32.INI" and process 4660, which is 1234 in hexadecimal, this gives
    // ".zandrel32.INI.1234.0.1a2b3c.tmp". The process id is the part that lets a later write tell
    // whether the maker of the file still runs.
    return "." + file + "." + Hex(static_cast<unsigned long long>(pid)) + ".0.1a2b3c.tmp";
}

// Every test gets a fresh, empty folder, removed afterwards.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the six X characters, so it needs a writable
        // buffer, and the string holds the real path afterwards. If it fails, the assertion ends
        // the set-up and the test body is not run.
        std::string pattern = (fs::path(::testing::TempDir()) / "zandrel-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder_ = pattern;
        ini_ = folder_ / "zandrel32.INI";
    }
    void TearDown() override {
        std::error_code ec;
        // Some tests take the write right from the folder, and without it an ordinary user could
        // not remove the entries inside. The error codes are passed in and ignored because the
        // settings file often does not exist, and the other overloads would throw.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(ini_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }

    Text Read(TextView section, TextView key) { return ReadProfileValue(ini_, section, key); }
    // The calls are the seam through which a test replaces single system calls, such as open or
    // rename, with its own. With the default the write goes to the real file system.
    bool Write(TextView section, TextView key, TextView value, const WriteCalls& calls = {}) {
        return WriteProfileValue(ini_, section, key, value, calls);
    }

    // The folder is empty at the start of each test, so a test can compare its whole list of
    // entries and notice any file left behind.
    fs::path folder_;
    // This is only a path at first: the file does not exist until a test or a write makes it.
    fs::path ini_;
};

// --- Where the file lies -------------------------------------------------

TEST(IniPath, ReplacesAThreeLetterExtensionOtherwiseAppends) {
    struct Case {
        const char* executable;
        const char* ini;
    };
    // The extension is replaced only when the last four characters are a dot and three others
    // without a dot, and some name is left before them. "CALC.EXE" ends in ".EXE" and becomes
    // "CALC.INI". "zandrel.v2" ends in "l.v2", which does not begin with a dot, so ".INI" is added
    // to the whole name.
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
    for (const Case& c : cases) EXPECT_EQ(iniPathFor(c.executable), fs::path(c.ini)) << c.executable;
}

TEST(IniPath, RunningExecutableIsThisTestProgram) {
    fs::path exe = runningExecutable();
    ASSERT_TRUE(exe.is_absolute()) << exe;
    EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
    // equivalent compares the device and the file itself and not the spelling, so the check holds
    // even where the two paths are written differently.
    EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe"));
}

// --- Reading ---------------------------------------------------------------

TEST_F(SettingsFile, ReadFindsTheFirstMatchRegardlessOfCaseAndBlanks) {
    // The same names appear in several places, so that a search that starts too early, stops too
    // late or prefers the last match gives a different number. For X the rivals of 1530 are the 7
    // before any section and the 99 further down.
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
    // "-" is the answer for a value that is not there. Z gets it although a line "Z=5" exists,
    // because that line lies in the second INIT_XY. A note and a section header are no sections or
    // keys to be found either, which the last two cases ask for.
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
    // The order of trimming and cutting shows in PADDED, which has more than fifteen blanks before
    // its number: cutting first would leave nothing of 1530. CUTNUMBER has fifteen zeros before
    // its 1530, so the cut leaves only the zeros.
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
    // EMPTY and BLANKS give an empty text and not "-", so a key with nothing after '=' can be told
    // from one that is absent. EQUALS shows that a line is split at its first '=' only, and INNER
    // that blanks inside a value stay.
    const Case cases[] = {
        {u"LONG", u"123456789012345"},  {u"PADDED", u"1530"}, {u"EXACT", u"123456789012345"},
        {u"EMPTY", u""},                {u"BLANKS", u""},     {u"EQUALS", u"a=b"},
        {u"INNER", u"1 530"},           {u"CUTNUMBER", u"000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(u"S", c.key), c.value) << toUtf8(c.key);
    // The cut happens before the number is taken.
    EXPECT_EQ(storedPosition(Read(u"S", u"CUTNUMBER")), 0);
}

TEST_F(SettingsFile, ReadKeepsNonAsciiBytesAsLatin1) {
    // The bytes E9 and FF are no valid UTF-8 in this place. Each byte becomes the character of the
    // same number, E9 becoming U+00E9, so no input is malformed and none is dropped.
    WriteBytes(ini_, "[S]\nK=\xE9t\xE9\xFF\n");
    EXPECT_EQ(Read(u"S", u"K"), Text(u"\u00E9t\u00E9\u00FF"));
    EXPECT_EQ(Read(u"S\u4E00", u"K"), u"-");  // a name no byte can spell
}

TEST_F(SettingsFile, ReadTakesCrLfCrAndLfAsLineEnds) {
    // The last file mixes the ends on purpose. "\r\n" is one end, while "\n\r" is two with an
    // empty line between them. Two of the files stop without a final line end, so their last key
    // must be found without one.
    const std::string files[] = {
        "[INIT_XY]\rX=1530\rY=2595\r[INIT_MODE]\rHMS=1\rHIS=1\r",
        "[INIT_XY]\r\nX=1530\r\nY=2595\r\n[INIT_MODE]\r\nHMS=1\r\nHIS=1",
        "[INIT_XY]\nX=1530\nY=2595\n[INIT_MODE]\nHMS=1\nHIS=1\n",
        "[INIT_XY]\rX=1530\nY=2595\r\n\r[INIT_MODE]\n\rHMS=1\r\rHIS=1",
    };
    for (const std::string& file : files) {
        WriteBytes(ini_, file);
        EXPECT_EQ(Read(u"INIT_XY", u"X"), u"1530") << file;
        EXPECT_EQ(Read(u"INIT_XY", u"Y"), u"2595") << file;
        EXPECT_EQ(Read(u"INIT_MODE", u"HMS"), u"1") << file;
        EXPECT_EQ(Read(u"INIT_MODE", u"HIS"), u"1") << file;
    }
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
    // The number is read as far as it makes sense and the rest is ignored: "1530abc" gives 1530,
    // and "0x10" stops after its leading 0. Blanks inside are passed over, so "1 530" is 1530. The
    // largest float is about 3.4028e38, which is why 3.4e38 is kept and 3.5e38 becomes 0. The
    // comparison does not tell -0 from 0.
    const Case cases[] = {
        {u"1530", 1530},     {u"  1530", 1530},     {u"1530abc", 1530},  {u"abc", 0},
        {u"-", 0},           {u"", 0},              {u"-300", -300},     {u"1 530", 1530},
        {u"+12.5", 12.5},    {u"1.5e3", 1500},      {u"-0", 0},          {u"nan", 0},
        {u"inf", 0},         {u"1e400", 0},         {u"-1e400", 0},      {u"3.4e38", 3.4e38},
        {u"3.5e38", 0},      {u"-3.5e38", 0},       {u"0x10", 0},        {u"&H10", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(storedPosition(c.text), c.value) << toUtf8(c.text);
}

TEST(SettingsNumbers, ReadInt16RoundsHalvesToEvenAndRejectsOutOfRange) {
    struct Case {
        const char16_t* text;
        std::int16_t value;
    };
    // The rounding comes before the range check. 32767.5 lies halfway and goes to the even 32768,
    // which no longer fits, so the result is 0. -32768.5 goes to the even -32768 and fits.
    // -32768.6 rounds to -32769 and is out. A value outside the range becomes 0 and is not clamped
    // to the nearest limit.
    const Case cases[] = {
        {u"2", 2},           {u"  1  ", 1},       {u"2.5", 2},          {u"3.5", 4},
        {u"0.5", 0},         {u"1.5", 2},         {u"-2.5", -2},        {u"-3.5", -4},
        {u"2.4999", 2},      {u"2.5001", 3},      {u"1e4", 10000},      {u"32767", 32767},
        {u"32767.4", 32767}, {u"32767.5", 0},     {u"32768", 0},        {u"40000", 0},
        {u"-32768", -32768}, {u"-32768.5", -32768}, {u"-32768.6", 0},   {u"-32769", 0},
        {u"1e400", 0},       {u"nan", 0},         {u"-0", 0},           {u"x", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(storedInt16(c.text), c.value) << toUtf8(c.text);
}

TEST(SettingsNumbers, StoredTextHasNoBlankAndSevenDigitsAtMost) {
    struct Case {
        double number;
        const char16_t* text;
    };
    // Seven significant digits are kept: 16777216 becomes 1677722 with a zero behind it, 16777220.
    // A zero before the decimal point is left out, so 0.1 is stored as ".1", and minus zero loses
    // its sign. Positive numbers have no blank or plus sign in front.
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
    for (const Case& c : cases) EXPECT_EQ(storedText(c.number), c.text) << c.number;
}

TEST_F(SettingsFile, PositionsSurviveAWriteAndARead) {
    // Seven digits do not bring back every float, as 16777216 shows in the table above. These
    // positions are of the size and precision that do come back exactly, negative and fractional
    // ones included.
    const float positions[] = {-300, 0, 1530, 2595, 1530.1f, -0.5f, 123456.7f};
    for (float p : positions) {
        ASSERT_TRUE(Write(u"INIT_XY", u"X", storedText(p)));
        EXPECT_EQ(static_cast<float>(storedPosition(Read(u"INIT_XY", u"X"))), p) << p;
    }
    // Seven writes of the same key leave one line, the last value's, so each write replaced the
    // one before it and added nothing.
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=123456.7\n");
}

// --- Writing ---------------------------------------------------------------

TEST_F(SettingsFile, ShutdownWritesCreateTheFileAndTheSections) {
    // No save has been begun on this object, so each writeSetting goes to the file at once. That
    // is why the file can be compared right after the first call.
    ProfileSettings settings(ini_);
    settings.writeSetting(u"INIT_XY", u"X", u"1530");
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=1530\n");
    settings.writeSetting(u"INIT_XY", u"Y", u"-300");
    settings.writeSetting(u"INIT_MODE", u"HMS", u"1");
    settings.writeSetting(u"INIT_MODE", u"HIS", u"0");
    // Y joined the section that was already there, and INIT_MODE was appended at the end with its
    // first key. The order of the writes is thus the order in the new file.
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
    // Each case writes 1530. A replaced value keeps the text before it, but blanks after the old
    // value go with it. An added key follows the last line of its section that is not blank, or
    // the header if there is none. New lines take the line end of the file's first line, and LF
    // when the file has none. An unterminated last line first gets a line end, or the new text
    // would run into it.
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
        {"a lone CR at the very end is a line end of its own, kept",
         "[INIT_XY]\r\nY=2\r", u"INIT_XY", u"X", "[INIT_XY]\r\nY=2\rX=1530\r\n"},
        {"CR file: replaced line keeps its CR",
         "[INIT_XY]\rX=1\rY=2\r", u"INIT_XY", u"X", "[INIT_XY]\rX=1530\rY=2\r"},
        {"CR file: an added key ends in CR",
         "[INIT_XY]\rY=2\r[INIT_MODE]\rHMS=1\r", u"INIT_XY", u"X", "[INIT_XY]\rY=2\rX=1530\r[INIT_MODE]\rHMS=1\r"},
        {"CR file: an added section ends in CR after an unterminated last line",
         "[OTHER]\rA=1", u"INIT_XY", u"X", "[OTHER]\rA=1\r[INIT_XY]\rX=1530\r"},
        {"mixed ends: the first line's end is the one new lines get",
         "[OTHER]\rA=1\r\nB=2\n", u"INIT_MODE", u"HMS", "[OTHER]\rA=1\r\nB=2\n[INIT_MODE]\rHMS=1530\r"},
        {"CR file: a key added before an empty LF line ends in CR LF, so that the two stay apart",
         "[OTHER]\r[INIT_XY]\rY=2\n\n[B]\r", u"INIT_XY", u"X", "[OTHER]\r[INIT_XY]\rY=2\nX=1530\r\n\n[B]\r"},
        {"CR then CRLF: an empty line between, both kept",
         "[INIT_XY]\r\r\nY=2\r\n", u"INIT_XY", u"X", "[INIT_XY]\r\r\nY=2\r\nX=1530\r"},
        {"byte-order mark kept",
         "\xEF\xBB\xBF[INIT_XY]\nX=1\n", u"INIT_XY", u"X", "\xEF\xBB\xBF[INIT_XY]\nX=1530\n"},
    };
    // Whole files are compared byte for byte, so a change to any other line, even to a blank or a
    // line end, fails the case.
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
    // Each of these would read back as something else: "X=Y" as the key X with the value "Y=1",
    // and the value with the line break as a new section. The NUL case gives the length 3 because
    // a plain literal would end at the NUL. Its literal is split in two because "\02" would be
    // read as one octal escape.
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
    // The file is written anew for each case, and both signs of a refusal are checked: the result
    // false and the bytes unchanged.
    for (const Case& c : cases) {
        WriteBytes(ini_, before);
        EXPECT_FALSE(Write(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(ReadBytes(ini_), before) << c.name;
    }
}

TEST_F(SettingsFile, WriteKeepsPermissions) {
    WriteBytes(ini_, "[INIT_XY]\nX=1\n");
    // A save puts a new file in the place of the old one, so the old permissions survive only if
    // they are carried over. The group's read right is set so that a private default mode would
    // show.
    fs::permissions(ini_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Write(u"INIT_XY", u"X", u"1530"));
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=1530\n");
    EXPECT_EQ(fs::status(ini_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(folder_), (std::set<std::string>{"zandrel32.INI"}));
}

TEST_F(SettingsFile, NewFileGetsThePermissionsTheUmaskAllows) {
    // The mode of a new file depends on the umask of the process, so the test sets a known one and
    // puts the former back after the write. With 022 the usual 0666 becomes 0644, which is what is
    // expected below.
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
    // Every call takes half of what it is given, so a caller that carries on after short writes
    // gets nearer to the end but never there. Of 40 bytes it takes 20, 10, 5, 2, 1 and 1, and then
    // refuses the single byte that is left. The new file is thus partly written when the error
    // comes.
    calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
        if (size > 1) return ::write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    };
    // Reserving space fails at once. A rewrite in place can learn from this that the disk is full
    // before it has touched the old text, and the case that combines both seams expects the old
    // text to be kept.
    calls.allocate = [](int, off_t) {
        errno = ENOSPC;
        return -1;
    };
    return calls;
}

// A folder that refuses new files, as a read-only one does for anyone but
// root; the file itself still opens for writing.
WriteCalls FolderRefusesNewFiles(WriteCalls calls = {}) {
    // Only the open call of the given set is replaced, so the other calls stay as they are. This
    // lets a test join two troubles, such as this one and the full disk.
    calls.open = [](int dir, const char* name, int flags, mode_t mode) {
        // O_TMPFILE includes the bit of O_DIRECTORY. Testing for any common bit would also refuse
        // the plain opening of a folder, so all its bits have to be present.
        if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EACCES;
            return -1;
        }
        return ::openat(dir, name, flags, mode);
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
    // By the time of this call the new file is complete and lies beside the old one under a
    // temporary name. The failure must leave the old file in place and the temporary one removed.
    calls.rename = [](int, const char*, const char*) {
        errno = EIO;
        return -1;
    };
    return calls;
}

std::string Garbage() {
    std::string bytes;
    // All 256 byte values occur once, among them the line ends. The LF, byte 10, comes before the
    // CR, byte 13, so the first line ends in LF, and lines added to this file do as well.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // A section name and a key with a NUL in them, and no final line break.
    using namespace std::string_literals;
    // The s suffix makes a string with its full length; as a plain literal the text would end at
    // the first NUL. Because of the NULs the header is not INIT_XY and the key is not X, so a read
    // finds nothing and a write appends a section of its own.
    bytes += "\r\x1A\n[INIT_XY\x00]\nX\x00=5\xFF"s;
    return bytes;
}

// One line serves two cases: as a long line that has to be passed over to reach X, and as a value
// of 100000 characters that is cut to fifteen.
const std::string kLongLine = "NOTE=" + std::string(100000, 'a');

// Far larger than any settings file: its values at the start, then notes.
std::string Oversized() {
    // The value stands before the notes, so it lies within the part that is read. The read gives 7
    // while the write is refused, since a rewrite would lose what lies beyond the limit.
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
    // The text so far has 12 bytes, the filling L - 13 less the length of the line, and then come
    // the line break and the line itself, which adds up to L. Replacing "X=15" by "X=1530" needs
    // two bytes more than the limit allows, while "X=9999" is replaced at equal length.
    bytes += std::string(kLargestSettingsFile - bytes.size() - 1 - line.size(), 'n') + "\n" + line;
    return bytes;
}

// What the test lays at the settings path before it reads. The last two kinds rest on permissions,
// so they are skipped under root, for whom permissions do not count.
enum class Setup { kNone, kFile, kDirectory, kUnreadableFile, kReadOnlyFolder };

// The cases name the fields they set, which C++ allows only in the order of declaration, and the
// others take the defaults given here. Most cases therefore leave section and key at INIT_XY and
// X.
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
    // These calls are used for the write only. The read before it runs on the real file system, so
    // a case with a refusing seam still states what the file holds.
    WriteCalls calls = {};
};

// Google Test finds this function by the type of its argument and uses it to name the parameter in
// its messages. Otherwise it would print the bytes of the object.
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
            // A skip returns from the test at once, so nothing has been set up and only the
            // fixture's clean-up follows.
            if (RunningAsRoot()) GTEST_SKIP() << "root reads any file";
            WriteBytes(ini_, c.bytes);
            fs::permissions(ini_, fs::perms::none);
            break;
        case Setup::kReadOnlyFolder:
            if (RunningAsRoot()) GTEST_SKIP() << "root writes into read-only folders; see the seam case";
            WriteBytes(ini_, c.bytes);
            // With read and execute but no write right, the entries can be listed and opened, but
            // none can be added, renamed or removed.
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
            break;
    }
    // The list is taken before the first read, so that a file created by reading shows as a
    // difference.
    const auto entries = Entries(folder_);

    EXPECT_EQ(Read(c.section, c.key), c.read);
    EXPECT_EQ(Entries(folder_), entries) << "a read created something";

    // One field states two things: an expected text means that the write must report success, and
    // no text means that it must report failure.
    EXPECT_EQ(Write(c.section, c.key, u"1530", c.calls), c.afterWrite.has_value());
    // The rights come back before the checks, so that the folder can be examined and cleaned
    // whatever the case took away.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    if (c.setup == Setup::kDirectory) {
        EXPECT_TRUE(fs::is_directory(ini_));
    } else if (c.setup == Setup::kNone && !c.afterWrite) {
        EXPECT_FALSE(fs::exists(ini_));
    } else {
        // The unreadable file was set to no permissions at all. Its bytes can only be compared
        // after the owner may read it again.
        fs::permissions(ini_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        // A refused write has no expected text, and the comparison then falls back to the bytes as
        // they were found.
        EXPECT_EQ(ReadBytes(ini_), c.afterWrite.value_or(c.bytes));
    }
    // Whatever happened, no temporary file stays behind.
    auto after = Entries(folder_);
    // The name is put in even if it is there already, because a refused write on a missing file
    // leaves the folder empty. After this only a surplus name can make the two sets differ.
    after.insert(ini_.filename().string());
    EXPECT_EQ(after, std::set<std::string>{ini_.filename().string()});
}

// The second section is not written to by these cases. It shows that a rewrite by any route
// carries the rest of the file along.
const std::string kOld = "[INIT_XY]\nX=7\n[INIT_MODE]\nHMS=2\n";
const std::string kNew = "[INIT_XY]\nX=1530\n[INIT_MODE]\nHMS=2\n";

// A file system without unnamed files (EOPNOTSUPP), or a kernel that does
// not know them (EISDIR): the new file is a named one.
WriteCalls UnnamedFilesFail(int error, WriteCalls calls = {}) {
    // The error number is captured by value, since the seam is used after this function has
    // returned. Opens that create a named file still go through, so the save has another way left,
    // and its result must be the same.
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
    // The unnamed file can be opened and filled but not given a name. The case expects the new
    // text all the same, so the save has to fall back on a file that was named from the start.
    calls.link = [](int, int, const char*) {
        errno = ENOENT;
        return -1;
    };
    return calls;
}

// The function at the end turns the name of each case into a part of the test's name. Google Test
// accepts only letters, digits and underscores there and wants each name once, so these are single
// words, unlike the phrases in the other tables of this file.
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

// Stored values as a user might leave them, and what startup makes of them.
TEST_F(SettingsFile, StoredValuesReadAsTheirLeadingNumber) {
    struct Case {
        std::string line;
        const char16_t* text;
        double position;
        std::int16_t int16;
    };
    // One text goes through both conversions, which may disagree: 40000 is a valid position but
    // does not fit sixteen bits and gives 0 there, and 2.5 rounds to the even 2. In "- 2" the
    // blank after the sign is passed over. The stored text itself comes back unchanged but for the
    // blanks around it.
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
        EXPECT_EQ(storedPosition(value), c.position) << c.line;
        EXPECT_EQ(storedInt16(value), c.int16) << c.line;
    }
}

// --- Whole saves ------------------------------------------------------------

// The four values of a shutdown, as the shutdown writes them.
const std::vector<ProfileValue> kSave = {
    {u"INIT_XY", u"X", u"1530"}, {u"INIT_XY", u"Y", u"-300"}, {u"INIT_MODE", u"HMS", u"1"}, {u"INIT_MODE", u"HIS", u"0"}};

// Counts the renames, each a replacement of the file.
WriteCalls CountingRenames(int& renames) {
    WriteCalls calls;
    // The counter is held by reference, so it has to outlive every object that keeps these calls.
    // Both names are relative to the same open folder, which is why dir is passed twice to the
    // real call.
    calls.rename = [&renames](int dir, const char* from, const char* to) {
        ++renames;
        return ::renameat(dir, from, dir, to);
    };
    return calls;
}

TEST_F(SettingsFile, ASaveReplacesTheFileOnceWithWhatFourWritesWouldLeave) {
    // No value means that there is no file, which is not the same as the empty text. The others
    // cover keys to replace, keys to add, sections in reverse order, a CRLF file with an
    // unterminated end and a key that occurs twice.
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
        // The second file gets the same values one at a time, each as a save of its own. It serves
        // as the expected result below, so the table needs no texts for afterwards.
        for (const ProfileValue& v : kSave) ASSERT_TRUE(WriteProfileValue(single, v.section, v.key, v.value));

        int renames = 0;
        {
            ProfileSettings settings(ini_, CountingRenames(renames));
            // From here on the object gathers the values, and only endSave turns them into a file.
            // The value of Y is asked for in between to show that a pending value is found under
            // other letter cases too.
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
        // One rename for four values means that another program sees either none of them or all.
        // Four single replacements would let it read a mixture.
        EXPECT_EQ(renames, 1) << name;
        EXPECT_EQ(ReadBytes(ini_), ReadBytes(single)) << name;
        EXPECT_EQ(Entries(folder_), (std::set<std::string>{"single.INI", "zandrel32.INI"})) << name;
    }
}

TEST_F(SettingsFile, ASaveLeavesOutOnlyTheValuesTheFileCannotHold) {
    WriteBytes(ini_, "[INIT_XY]\nX=7\n");
    // The two values are judged one by one: the first is left out and the second stored, and the
    // call reports success. When none of the values can be stored, as in the second call, it
    // reports failure and the file stays as it is.
    EXPECT_TRUE(writeProfileValues(ini_, {{u"INIT_XY", u"X", u"1\n[EVIL]"}, {u"INIT_XY", u"Y", u"2"}}));
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=7\nY=2\n");
    EXPECT_FALSE(writeProfileValues(ini_, {{u"", u"X", u"1"}, {u"INIT_XY", u"X=", u"2"}}));
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=7\nY=2\n");
}

TEST_F(SettingsFile, ShutdownStoresItsFourValuesInOneReplacement) {
    WriteBytes(ini_, "[INIT_XY]\nX=1530\nY=2595\n[INIT_MODE]\nHMS=2\nHIS=0\n");
    int renames = 0;
    PlainPorts ports;
    ProfileSettings settings(ini_, CountingRenames(renames));
    // The same plain object fills every port but the one for settings, which is the real
    // file-backed class. Start and shutdown thus run through the code that reads and writes the
    // file.
    Session calc(buildTexts32(), Ports{ports, ports, ports, ports, settings, ports, ports});
    calc.start();
    // The start has loaded 1530 and 2595 into the ports. Changing them imitates a moved window, so
    // the save has something new to store and cannot pass by leaving the file alone.
    ports.left = 100;
    ports.top = 200.5f;
    calc.perform(Command::SystemClose);
    EXPECT_EQ(renames, 1);
    // The position has changed and the two mode values are written back as they were read. The
    // fraction in 200.5 is kept.
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=100\nY=200.5\n[INIT_MODE]\nHMS=2\nHIS=0\n");
}

// --- Killed half-way ----------------------------------------------------------

// Where a save is killed, through the seam.
enum class KillAt { kHalfWritten, kNaming, kRenaming };

// One point at which a save is cut off. The number of leftovers depends on whether the new file
// had a name at that moment: an unnamed one vanishes with the process that held it open.
struct Kill {
    const char* name;
    bool unnamedFiles;  // the file system has them
    KillAt at;
    // Files the killed save leaves beside the settings file, before the next
    // write clears them up.
    std::size_t leftovers;
};

WriteCalls KilledAt(const Kill& k) {
    WriteCalls calls;
    if (!k.unnamedFiles) {
        // Refusing unnamed files forces the save onto the route with a named temporary file, where
        // even a half-written file stays visible.
        calls.open = [](int dir, const char* name, int flags, mode_t mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return ::openat(dir, name, flags, mode);
        };
    }
    // SIGKILL cannot be caught, so no destructor and no clean-up of the program runs. The return
    // statements after it are only there to satisfy the compiler.
    auto die = [] { ::kill(::getpid(), SIGKILL); };
    switch (k.at) {
        case KillAt::kHalfWritten:
            // Half of the bytes really reach the new file before the end, so that a save which
            // worked on the settings file directly would leave it visibly cut.
            calls.write = [die](int fd, const void* data, std::size_t size) -> ssize_t {
                [[maybe_unused]] ssize_t n = ::write(fd, data, size / 2);
                die();
                return -1;
            };
            break;
        case KillAt::kNaming:
            // The file is complete here but has no name yet, so it disappears with the process.
            calls.link = [die](int, int, const char*) {
                die();
                return -1;
            };
            break;
        case KillAt::kRenaming:
            // The new file has its temporary name by now and the old one is still in place. This
            // leaves one file over on both routes.
            calls.rename = [die](int, const char*, const char*) {
                die();
                return -1;
            };
            break;
    }
    return calls;
}

TEST_F(SettingsFile, ASaveKilledHalfWayLeavesTheOldFileAndTheNextWriteClearsUp) {
    const Kill kills[] = {
        {"unnamed file, killed while writing", true, KillAt::kHalfWritten, 0},
        {"unnamed file, killed before it is named", true, KillAt::kNaming, 0},
        {"unnamed file, killed between naming and rename", true, KillAt::kRenaming, 1},
        {"named file, killed while writing", false, KillAt::kHalfWritten, 1},
        {"named file, killed before the rename", false, KillAt::kRenaming, 1},
    };
    const std::string old = "[INIT_XY]\nX=1\nY=2\n[INIT_MODE]\nHMS=2\nHIS=1\n";
    for (const Kill& k : kills) {
        WriteBytes(ini_, old);
        pid_t child = ::fork();
        if (child == 0) {
            // The save runs in a child, because the kill would otherwise end the test program. The
            // exit after it is reached only if the chosen call was never made.
            ProfileSettings settings(ini_, KilledAt(k));
            settings.beginSave();
            for (const ProfileValue& v : kSave) settings.writeSetting(v.section, v.key, v.value);
            settings.endSave();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died by the signal. A normal exit would mean that the save never
        // came to the chosen call, and the checks after it would prove nothing about a cut-off
        // save.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << k.name;
        EXPECT_EQ(ReadBytes(ini_), old) << k.name;
        // The settings file itself counts as one, so with one leftover there are two entries.
        EXPECT_EQ(Entries(folder_).size(), 1 + k.leftovers) << k.name;

        // The child has been waited for, so its id belongs to no process any more, and the next
        // write may treat its temporary file as abandoned.
        ASSERT_TRUE(writeProfileValues(ini_, kSave)) << k.name;
        EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=1530\nY=-300\n[INIT_MODE]\nHMS=1\nHIS=0\n") << k.name;
        EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"}) << k.name;
    }
}

// A rewrite in place (the folder takes no new file) killed before or after
// any of its system calls: the file holds the old text or the new (padded
// with blanks to the old length when it is shorter, which reads as nothing),
// and the values read are the old ones or the new ones, never a mix; the
// next save finds the new values.
TEST_F(SettingsFile, ARewriteInPlaceKilledAtAnyStepLeavesTheOldOrTheNewText) {
    struct Case {
        const char* name;
        std::string before;
    };
    // In the first case X and Y go from seven characters to four, so the new text is 6 bytes
    // shorter. In the second X grows by 3 bytes and the lines for Y and HIS add 13, which makes 16
    // more. The third keeps its length, as 7777 and -999 are as long as their new values.
    const Case cases[] = {
        {"the new text is shorter", "; kept\n[INIT_XY]\nX=1234567\nY=1234567\n[INIT_MODE]\nHMS=2\nHIS=1\n[LAST]\n"},
        {"the new text is longer", "[INIT_XY]\nX=7\n[INIT_MODE]\nHMS=2\n"},
        {"as long as the old", "[INIT_XY]\nX=7777\nY=-999\n[INIT_MODE]\nHMS=2\nHIS=1\n"},
    };
    // The four values are joined into one text, so that a mix of old and new shows in a single
    // comparison. For the second case the old text is "7,-,2,-," and the new one "1530,-300,1,0,".
    auto valuesOf = [this] {
        std::string values;
        for (const ProfileValue& v : kSave) values += toUtf8(Read(v.section, v.key)) + ",";
        return values;
    };
    for (const Case& c : cases) {
        WriteBytes(ini_, c.before);
        const std::string oldValues = valuesOf();
        // A run without a kill gives the reference for what follows: the complete new text and the
        // values read from it.
        ASSERT_TRUE(writeProfileValues(ini_, kSave, FolderRefusesNewFiles())) << c.name;
        const std::string after = ReadBytes(ini_), newValues = valuesOf();
        int kills = 0;
        // The number of calls is not fixed here. The steps go up until a child gets through
        // without being killed, which means that the step lies beyond its last call.
        for (int step = 1;; ++step) {
            bool ended = false;
            for (bool afterTheCall : {false, true}) {
                WriteBytes(ini_, c.before);
                pid_t child = ::fork();
                if (child == 0) {
                    // Counts the calls that reach the file and dies at the
                    // step-th, before it or once it is made.
                    int calls = 0;
                    // The count goes up once per call, before it is made, and the check after the
                    // call uses the same number. For step 2 with afterTheCall false the process
                    // dies as it is about to make its second call; with true it makes the call and
                    // dies right after.
                    auto at = [&calls, step, afterTheCall](bool made) {
                        if ((made ? calls : ++calls) == step && made == afterTheCall) ::kill(::getpid(), SIGKILL);
                    };
                    WriteCalls seam = FolderRefusesNewFiles();
                    // A copy of the first seam is kept, because the next line puts another
                    // function in its place and still has to hand refused opens on to it.
                    const auto refuse = seam.open;
                    seam.open = [&](int dir, const char* name, int flags, mode_t mode) {
                        // Attempts to create a file are turned away before they are counted. They
                        // never reach the settings file, so a kill there would add no new state.
                        if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) return refuse(dir, name, flags, mode);
                        at(false);
                        const int fd = ::openat(dir, name, flags, mode);
                        at(true);
                        return fd;
                    };
                    seam.allocate = [&](int fd, off_t size) {
                        at(false);
                        // The flag reserves the space without changing the size of the file, so
                        // after this call alone the old text still reads as before.
                        const int r = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
                        at(true);
                        return r;
                    };
                    seam.write = [&](int fd, const void* data, std::size_t size) {
                        at(false);
                        const ssize_t n = ::write(fd, data, size);
                        at(true);
                        return n;
                    };
                    seam.truncate = [&](int fd, off_t size) {
                        // Shortening the file is a step of its own. A kill just before it is the
                        // moment at which blanks may still follow the new text.
                        at(false);
                        const int r = ::ftruncate(fd, size);
                        at(true);
                        return r;
                    };
                    ::_exit(writeProfileValues(ini_, kSave, seam) ? 0 : 1);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                const std::string where = std::string(c.name) + ", killed " + (afterTheCall ? "after" : "before") +
                                          " call " + std::to_string(step);
                // A child that ended by itself was not reached by the kill, so its save must have
                // succeeded. This is the end of the search and not a failure.
                if (WIFEXITED(status)) {
                    EXPECT_EQ(WEXITSTATUS(status), 0) << where;
                    ended = true;
                    break;
                }
                ++kills;
                // The new text may be followed by blanks and nothing else. For a file that gets 6
                // bytes shorter that means up to six blanks at the end, while a remnant of the old
                // text there makes this false.
                auto newText = [&after](const std::string& now) {
                    return now.starts_with(after) && now.find_first_not_of(' ', after.size()) == std::string::npos;
                };
                const std::string now = ReadBytes(ini_);
                EXPECT_TRUE(now == c.before || newText(now)) << where << ":\n" << now;
                const std::string values = valuesOf();
                EXPECT_TRUE(values == oldValues || values == newValues) << where << ": " << values;
                // The next save starts from whatever the killed one left and must bring the file
                // to the new values, again without being able to create a file.
                ASSERT_TRUE(writeProfileValues(ini_, kSave, FolderRefusesNewFiles())) << where;
                EXPECT_TRUE(newText(ReadBytes(ini_))) << where << ": the next save";
                EXPECT_EQ(valuesOf(), newValues) << where << ": the next save";
                EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"}) << where;
            }
            if (ended) break;
        }
        // Each step is tried before and after its call, so four kills stand for at least two calls
        // that reached the file. Fewer would mean that the seam was bypassed and little had been
        // tested.
        EXPECT_GE(kills, 4) << c.name << ": the rewrite made fewer calls than it has steps";
    }
}

// The file after a save of the values of one program: A or B.
std::string SaveOf(char program) {
    // A file of program A holds only ones and a file of B only twos, so a mixture of two saves is
    // easy to tell from either.
    const std::string v(1, program == 'A' ? '1' : '2');
    return "[INIT_XY]\nX=" + v + "\nY=" + v + "\n[INIT_MODE]\nHMS=" + v + "\nHIS=" + v + "\n";
}

// Saves one program's values over and over until it is killed, or `times`.
[[noreturn]] void SaveRepeatedly(const fs::path& file, char program, int times) {
    const Text v(1, program == 'A' ? u'1' : u'2');
    ProfileSettings settings(file);
    // A negative count means no end: the loop then runs until the process is killed. With a count
    // the function still does not return but ends the process, as it is meant for a forked child.
    for (int i = 0; times < 0 || i < times; ++i) {
        settings.beginSave();
        settings.writeSetting(u"INIT_XY", u"X", v);
        settings.writeSetting(u"INIT_XY", u"Y", v);
        settings.writeSetting(u"INIT_MODE", u"HMS", v);
        settings.writeSetting(u"INIT_MODE", u"HIS", v);
        settings.endSave();
        // Alternate with the other program's values, so that every save
        // changes the file.
        if (times < 0) {
            // This goes through an object of its own, on which no save has been begun, so the
            // single value is stored at once. For A it sets X to 2 and leaves the other three at
            // 1.
            ProfileSettings(file).writeSetting(u"INIT_XY", u"X", v == u"1" ? u"2" : u"1");
        }
    }
    ::_exit(0);
}

TEST_F(SettingsFile, KilledAtAnyMomentASaveLeavesTheOldOrTheNewFile) {
    WriteBytes(ini_, SaveOf('B'));
    // Between two saves of A's values the child writes X=2 alone.
    const std::string a = SaveOf('A'), aWithX2 = "[INIT_XY]\nX=2\nY=1\n[INIT_MODE]\nHMS=1\nHIS=1\n";
    // The contents of B are possible only as long as the child has not finished its first save.
    // They are allowed in each round because the first kill may come that early.
    const std::string b = SaveOf('B');
    // The pause before the kill changes from round to round between 200 and 3199 microseconds: 200
    // in the first, 597 in the second, 376 in the ninth. The kill therefore falls on different
    // points of a save, and the file is not reset in between.
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        if (child == 0) SaveRepeatedly(ini_, 'A', -1);
        ::usleep(static_cast<useconds_t>(200 + (round * 397) % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has been waited for before this read, so nothing changes the file while it is
        // compared.
        const std::string now = ReadBytes(ini_);
        ASSERT_TRUE(now == a || now == aWithX2 || now == b) << "round " << round << ":\n" << now;
    }
    // After up to forty killed saves there may be several temporary files. One ordinary save has
    // to clear them all.
    ASSERT_TRUE(writeProfileValues(ini_, kSave));
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"});
}

TEST_F(SettingsFile, TwoProgramsSavingAtOnceLeaveOneProgramsSettings) {
    WriteBytes(ini_, SaveOf('A'));
    pid_t a = ::fork();
    // With a count given, the child makes only whole saves and no single write, so every state of
    // the file belongs to A or to B as a whole.
    if (a == 0) SaveRepeatedly(ini_, 'A', 300);
    pid_t b = ::fork();
    if (b == 0) SaveRepeatedly(ini_, 'B', 300);
    int reads = 0, statusA = 0, statusB = 0;
    for (bool running = true; running; ++reads) {
        // With WNOHANG the call gives 0 while the child runs. B is asked only once A has ended,
        // and asking again for a child already collected gives an error, which is not 0 either.
        // The loop makes one more read after it has seen both end.
        running = ::waitpid(a, &statusA, WNOHANG) == 0 || ::waitpid(b, &statusB, WNOHANG) == 0;
        const std::string now = ReadBytes(ini_);
        // The reads take place while both programs are saving. A file that is missing,
        // half-written or mixed at any of these moments fails the test.
        ASSERT_TRUE(now == SaveOf('A') || now == SaveOf('B')) << "read " << reads << ":\n" << now;
    }
    ::waitpid(a, &statusA, 0);
    ::waitpid(b, &statusB, 0);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"});
}

// --- Leftovers of earlier writes ------------------------------------------------

TEST_F(SettingsFile, AWriteRemovesTheTemporaryFilesOfEndedProcessesOnly) {
    const pid_t ended = EndedProcess();
    struct Entry {
        std::string name;
        bool removed;
        bool directory = false;
    };
    // To be removed, a name must have the full form: a dot, this settings file's name, three
    // hexadecimal parts and ".tmp". The first part must be the id of a process that has ended, and
    // the entry must be a file. Each entry that stays breaks one of these conditions, for example
    // "zz", which is no hexadecimal number, or ffffffffff, which needs more than 32 bits.
    const Entry entries[] = {
        {TempFileOf("zandrel32.INI", ended), true},
        {"." "zandrel32.INI." + Hex(static_cast<unsigned long long>(ended)) + ".ff.0.tmp", true},
        {TempFileOf("zandrel32.INI", ::getpid()), false},     // this process still runs
        {TempFileOf("zandrel32.INI", 1), false},              // so does the first
        {TempFileOf("other.INI", ended), false},              // another file's
        {TempFileOf("zandrel32.INI", ended) + "x", false},    // not a name we make
        {".zandrel32.INI." + Hex(static_cast<unsigned long long>(ended)) + ".tmp", false},
        {".zandrel32.INI.zz.0.0.tmp", false},
        {"zandrel32.INI." + Hex(static_cast<unsigned long long>(ended)) + ".0.0.tmp", false},
        {TempFileOf("zandrel32.INI", 0), false},
        {".zandrel32.INI.ffffffffff.0.0.tmp", false},  // beyond any process id
        {".zandrel32.INI." + Hex(static_cast<unsigned long long>(EndedProcess())) + ".1.2.tmp", false, true},
    };
    for (const Entry& e : entries) {
        if (e.directory) fs::create_directory(folder_ / e.name);
        else WriteBytes(folder_ / e.name, "[INIT_XY]\nX=1\n");
    }
    // No separate call clears up: an ordinary write of one value does it along the way.
    ASSERT_TRUE(Write(u"INIT_XY", u"X", u"1530"));
    std::set<std::string> expected{"zandrel32.INI"};
    for (const Entry& e : entries)
        if (!e.removed) expected.insert(e.name);
    EXPECT_EQ(Entries(folder_), expected);
}

TEST_F(SettingsFile, AWriteLeavesOtherUsersLeftoversAlone) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs a second user";
    // The name alone would make this file a leftover to be removed, as the test above shows. Only
    // its owner is different, so the owner must be what saves it.
    const std::string theirs = TempFileOf("zandrel32.INI", EndedProcess());
    WriteBytes(folder_ / theirs, "x");
    GiveToUser(folder_ / theirs);
    ASSERT_TRUE(Write(u"INIT_XY", u"X", u"1530"));
    EXPECT_EQ(Entries(folder_), (std::set<std::string>{theirs, "zandrel32.INI"}));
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
    // The user owns the folder and could replace any file in it by renaming another over it. The
    // write therefore cannot rely on the system to refuse; the rights on the file itself have to
    // decide.
    GiveToUser(folder_);
    for (const Case& c : cases) {
        WriteBytes(ini_, kOld);
        fs::permissions(ini_, c.perms);
        if (c.theirs) GiveToUser(ini_);
        else ASSERT_EQ(::chown(ini_.c_str(), 0, 0), 0);
        // The value is read by the object that has just tried to save. After a refused save it
        // must give the stored 7 again and not the 1530 that could not be written.
        const std::string result = AsUser([this] {
            ProfileSettings settings(ini_);
            settings.beginSave();
            for (const ProfileValue& v : kSave) settings.writeSetting(v.section, v.key, v.value);
            settings.endSave();
            return toUtf8(settings.readSetting(u"INIT_XY", u"X"));
        });
        EXPECT_EQ(result, c.replaced ? "1530" : "7") << c.name;
        EXPECT_EQ(ReadBytes(ini_) == kOld, !c.replaced) << c.name;
        // The permissions are compared in every case, so neither a replacement nor a refusal may
        // loosen or tighten them.
        EXPECT_EQ(fs::status(ini_).permissions() & fs::perms::all, c.perms) << c.name;
        EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"}) << c.name;
    }
}

TEST_F(SettingsFile, AReadOnlyFileIsKeptForAnOrdinaryUser) {
    // This is the counterpart for runs without root, where the user's own file with its write
    // right removed is enough to show the refusal.
    if (RunningAsRoot()) GTEST_SKIP() << "root writes any file; see AFileTheUserMayNotWriteIsKept";
    WriteBytes(ini_, kOld);
    fs::permissions(ini_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(Write(u"INIT_XY", u"X", u"1530"));
    EXPECT_EQ(ReadBytes(ini_), kOld);
}

// A folder that takes no new file, holding a settings file the user may
// write: the file is rewritten where it lies (same file, same owner and
// permissions), by a real unprivileged user when the tests run as root.
TEST_F(SettingsFile, AWritableFileInAFolderTheUserCannotWriteIsRewrittenInPlace) {
    using fs::perms;
    const perms anyone = perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                         perms::others_read | perms::others_write;
    const perms ownerWrites = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    const perms folderReadOnly = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                 perms::others_read | perms::others_exec;
    const perms folderOpen = folderReadOnly | perms::owner_write;
    const std::string before = "; kept\n[INIT_XY]\nX=7\nY=2\n[INIT_MODE]\nHMS=2\nHIS=1\n";
    const std::string after = "; kept\n[INIT_XY]\nX=1530\nY=-300\n[INIT_MODE]\nHMS=1\nHIS=0\n";
    // The last section lies behind the values that shrink, so all that follows has to move forward
    // by 6 bytes, and the surplus at the end must be gone when the save is complete.
    const std::string longer = "; kept\n[INIT_XY]\nX=1234567\nY=1234567\n[INIT_MODE]\nHMS=2\nHIS=1\n[LAST]\n";
    const std::string shorter = "; kept\n[INIT_XY]\nX=1530\nY=-300\n[INIT_MODE]\nHMS=1\nHIS=0\n[LAST]\n";
    struct Case {
        const char* name;
        bool rootsFolder;  // root's folder (else the user's own, made read-only)
        perms folderPerms;
        bool usersFile;    // the file is the user's (else root's)
        perms filePerms;
        std::string before;
        std::optional<std::string> after;  // nothing: kept as it was
    };
    // In the sticky folder the user may create files, but only the owner of a file or of the
    // folder may replace it. A new file could thus be written but not put in place, and the save
    // must still end in a rewrite of the old one. The file that others may only read is the one
    // case in which nothing changes.
    const Case cases[] = {
        {"root's folder, root's file anyone may write", true, folderOpen, false, anyone, before, after},
        {"root's folder, the user's own file", true, folderOpen, true, ownerWrites, before, after},
        {"root's folder, a file that gets shorter", true, folderOpen, false, anyone, longer, shorter},
        {"root's sticky folder that anyone may write, root's file anyone may write", true,
         perms::all | perms::sticky_bit, false, anyone, before, after},
        {"root's folder, root's file others may only read", true, folderOpen, false, ownerWrites, before,
         std::nullopt},
        {"own folder made read-only, own file", false, folderReadOnly, true, ownerWrites, before, after},
        {"own folder made read-only, a file that gets shorter", false, folderReadOnly, true, ownerWrites, longer,
         shorter},
    };
    // mkdtemp makes a folder that only its owner may enter. The other user needs the right to pass
    // through it to reach the folder inside.
    fs::permissions(folder_, perms::others_exec, fs::perm_options::add);
    const fs::path shared = folder_ / "shared", ini = shared / "zandrel32.INI";
    for (const Case& c : cases) {
        if (c.rootsFolder && !RunningAsRoot()) continue;  // needs a second user
        fs::create_directory(shared);
        WriteBytes(ini, c.before);
        if (RunningAsRoot()) {
            const uid_t folderOwner = c.rootsFolder ? 0 : TestUser(), fileOwner = c.usersFile ? TestUser() : 0;
            // A file made by root belongs to root, so owners are set explicitly for both. Without
            // root only the cases of the user's own folder are run, and there everything has the
            // right owner already.
            ASSERT_EQ(::chown(shared.c_str(), folderOwner, folderOwner), 0);
            ASSERT_EQ(::chown(ini.c_str(), fileOwner, fileOwner), 0);
        }
        fs::permissions(ini, c.filePerms);
        fs::permissions(shared, c.folderPerms);
        // The state before the save is kept for comparison. The inode number shows whether the
        // file is still the same one, since a replacement by rename would bring another.
        struct stat old {};
        ASSERT_EQ(::stat(ini.c_str(), &old), 0);

        const std::string read = AsUser([&] {
            ProfileSettings settings(ini);
            settings.beginSave();
            for (const ProfileValue& v : kSave) settings.writeSetting(v.section, v.key, v.value);
            settings.endSave();
            return toUtf8(settings.readSetting(u"INIT_XY", u"X"));
        });
        EXPECT_EQ(read, c.after ? "1530" : "7") << c.name;
        EXPECT_EQ(ReadBytes(ini), c.after.value_or(c.before)) << c.name;
        struct stat now {};
        ASSERT_EQ(::stat(ini.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, old.st_ino) << c.name;
        EXPECT_EQ(now.st_uid, old.st_uid) << c.name;
        EXPECT_EQ(now.st_mode, old.st_mode) << c.name;
        EXPECT_EQ(Entries(shared), std::set<std::string>{"zandrel32.INI"}) << c.name;
        // The owner's rights are given back first, because a read-only folder would not let an
        // ordinary user remove the file inside, and the next case creates the folder again.
        fs::permissions(shared, perms::owner_all, fs::perm_options::add);
        fs::remove_all(shared);
    }
}

// --- Reading once, and files far larger than a settings file -----------------------

// The bytes this process has read so far, by any read call.
std::uint64_t BytesReadSoFar() {
    // The kernel lists its counters here as a name and a number per line. "rchar:" counts the
    // bytes handed over by read calls, whether they came from the disk or from memory. Only the
    // difference between two calls is of use, and it includes the little that reading this list
    // takes.
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return 0;
}

// HMS=1 is the value that makes the program start in Mode::Seconds, and 1500 and 750 are the
// position. The tests below use these to tell that the file was really read.
const std::string kStored = "[INIT_XY]\nX=1500\nY=750\n[INIT_MODE]\nHMS=1\nHIS=0\n";

TEST_F(SettingsFile, StartReadsTheFileOnce) {
    WriteBytes(ini_, kStored);
    // Without blocking, the read below ends with an error as soon as no event is waiting, which
    // ends the loop. The watch is set after the file has been written, so the opening for that is
    // not counted.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0) << std::strerror(errno);
    // Opens and closes alternate, so that no two events are merged.
    ASSERT_GE(::inotify_add_watch(watch, ini_.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
    PlainPorts ports;
    ProfileSettings settings(ini_);
    Session calc(buildTexts32(), Ports{ports, ports, ports, ports, settings, ports, ports});
    calc.start();
    int opens = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
        for (char* at = buf; at < buf + n;) {
            // The events lie one behind the other with a variable length: a fixed head and then
            // len bytes of name. The step to the next one must count both, and the buffer is
            // aligned so that the head can be read in place.
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->mask & IN_OPEN) ++opens;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // The start needs four values and gets them all from one opening of the file, so they belong
    // to the same state even if another program saves meanwhile.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(calc.state().mode, Mode::Seconds);
    EXPECT_EQ(ports.left, 1500);
    EXPECT_EQ(ports.top, 750);
}

// The file as found (size, inode, time of change, first bytes).
std::string Fingerprint(const fs::path& file) {
    // The files compared this way are up to 4 GiB large, so they are not read whole. A replacement
    // would change the inode number and a rewrite in place the time of change, which is taken to
    // the nanosecond.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return "missing";
    std::ifstream in(file, std::ios::binary);
    std::string head(256, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return std::to_string(info.st_size) + " " + std::to_string(info.st_ino) + " " +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " + head;
}

// A sparse file of `size` bytes that starts with the stored values.
void MakeHugeFile(const fs::path& file, off_t size) {
    WriteBytes(file, kStored);
    // Lengthening a file this way leaves a hole that takes up hardly any disk space and reads as
    // zero bytes.
    ASSERT_EQ(::truncate(file.c_str(), size), 0) << std::strerror(errno);
}

TEST_F(SettingsFile, AHugeFileIsReadOnlyAsFarAsNeededAndNeverRewritten) {
    MakeHugeFile(ini_, off_t{1} << 30);
    const std::string found = Fingerprint(ini_);
    PlainPorts ports;
    ProfileSettings settings(ini_);
    Session calc(buildTexts32(), Ports{ports, ports, ports, ports, settings, ports, ports});
    // The counter is taken right before the start, so that the fingerprint's own reading is not
    // charged to it.
    const std::uint64_t readBefore = BytesReadSoFar();
    calc.start();
    EXPECT_LT(BytesReadSoFar() - readBefore, 2 * kLargestSettingsFile);
    EXPECT_EQ(calc.state().mode, Mode::Seconds);
    EXPECT_EQ(ports.left, 1500);
    EXPECT_EQ(ports.top, 750);
    // The position is changed so that the shutdown has a new value to store. That the file is the
    // same afterwards is then a refusal and not a save with nothing to do.
    ports.left = 100;
    calc.perform(Command::SystemClose);
    EXPECT_EQ(Fingerprint(ini_), found);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"});
}

TEST_F(SettingsFile, AFourGigabyteFileStartsUnderAThreeGigabyteAddressSpaceLimit) {
    if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer needs more address space than any limit";
    MakeHugeFile(ini_, off_t{4} << 30);
    const std::string found = Fingerprint(ini_);
    pid_t child = ::fork();
    if (child == 0) {
        // The limit of 3 GiB lies below the size of the file, so a start that tried to load or map
        // all of it would fail. It is set in a child, because it would otherwise hold for all
        // later tests in this process.
        const rlimit limit{rlim_t{3} << 30, rlim_t{3} << 30};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        // Nothing may reach the test framework's own handler in the child.
        try {
            PlainPorts ports;
            ProfileSettings settings(ini_);
            Session calc(buildTexts32(), Ports{ports, ports, ports, ports, settings, ports, ports});
            calc.start();
            // The exit status tells the parent what went wrong: 1 for wrong values, 2 for an
            // exception such as a failed allocation and 3 if the limit could not be set.
            const bool read = calc.state().mode == Mode::Seconds && ports.left == 1500 && ports.top == 750;
            calc.perform(Command::SystemClose);
            ::_exit(read ? 0 : 1);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            ::_exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                : "exit status " + std::to_string(WEXITSTATUS(status)));
    EXPECT_EQ(Fingerprint(ini_), found);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"});
}

// A file whose lines end in CR alone: its values are read, and the save
// writes every new line with CR as well.
TEST_F(SettingsFile, AFileWithCrLineEndsKeepsItsValuesAndItsLineEnds) {
    // HIS is not in the file, so the save has to add a line and not only replace some. If CR did
    // not count as a line end, the whole file would be one line that begins as a note.
    WriteBytes(ini_, "; mine\r[INIT_XY]\rX=1500\rY=750\r[INIT_MODE]\rHMS=1\r");
    PlainPorts ports;
    ProfileSettings settings(ini_);
    Session calc(buildTexts32(), Ports{ports, ports, ports, ports, settings, ports, ports});
    calc.start();
    EXPECT_EQ(calc.state().mode, Mode::Seconds);
    EXPECT_EQ(ports.left, 1500);
    EXPECT_EQ(ports.top, 750);
    ports.left = 100;
    calc.perform(Command::SystemClose);
    EXPECT_EQ(ReadBytes(ini_), "; mine\r[INIT_XY]\rX=100\rY=750\r[INIT_MODE]\rHMS=1\rHIS=0\r");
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
    // Where a link leads to a readable file, its contents are the starting point, so Y=2 turns up
    // in the program's new file. A link to nothing counts as an empty start. The loop cannot be
    // followed at all and the read-only file may not be written, and in these two cases the link
    // stays.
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
        // The targets are written into the links as they stand. A relative one counts from the
        // folder of the link, so "../real.ini" in sub leads back to the folder above.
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
            // After a refusal the entry must still be a link with the same target, so the link was
            // neither removed nor replaced.
            EXPECT_EQ(fs::read_symlink(ini_), c.links.front().second) << c.name;
        }
        // Only the first part of a link's path is an entry of this folder: "sub/link" counts as
        // "sub". A new file at a link's target, or a folder "missing" made for it, would be a
        // surplus name.
        std::set<std::string> expected{"sub", "zandrel32.INI"};
        for (const auto& [link, to] : c.links) expected.insert(fs::path(link).begin()->string());
        if (c.existing) expected.insert(c.existing);
        EXPECT_EQ(Entries(folder_), expected) << c.name << ": nothing created where a link points";
        EXPECT_LE(Entries(folder_ / "sub").size(), 1u) << c.name;
        // The cases share one folder, so everything but sub itself is cleared away. Old links
        // would make the next ones fail to be created.
        for (const auto& entry : fs::directory_iterator(folder_ / "sub")) fs::remove(entry.path());
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename() != "sub") fs::remove(entry.path());
    }
}

// --- Where the file lives ------------------------------------------------------------

// Sets an environment variable for the test's length.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable is set, because the pointer from getenv may
        // no longer be valid afterwards. A null value removes the variable for the time being,
        // which is not the same as setting it to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedVariable() {
        // A variable that was not set before is removed again and not left empty. The name is kept
        // only as a pointer, so it has to outlive this object, as a literal does.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Who owns the folder the program runs from, seen from the user who runs it.
enum class Owner { kUser, kRoot, kOtherUser };

TEST_F(SettingsFile, AnInstalledProgramNeverKeepsItsSettingsBesideItself) {
    const fs::path bin = folder_ / "bin", home = folder_ / "home";
    fs::permissions(folder_, fs::perms::others_exec, fs::perm_options::add);
    fs::create_directories(bin);
    fs::create_directories(home);
    GiveToUser(home);
    ScopedVariable homeVariable("HOME", home.c_str());
    using fs::perms;
    const perms open = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                       perms::others_exec;
    const perms readOnly = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                           perms::others_read | perms::others_exec;
    const perms sticky = perms::all | perms::sticky_bit;
    // This is the place when XDG_CONFIG_HOME is unset, empty or relative; only an absolute path in
    // it is followed.
    const fs::path config = home / ".config/zandrel/zandrel32.INI";
    struct Case {
        const char* name;
        bool asRoot;                // run by root; otherwise by TestUser()
        Owner owner;                // of the program's folder
        perms folderPerms;
        std::string_view existing;  // what already lies beside it: "file", "link" or nothing
        bool installFolder;         // the folder is the one the build installs to
        const char* xdg;            // XDG_CONFIG_HOME, unset when null
        fs::path file;
        bool inConfigFolder;
    };
    // The file lies beside the program only if the folder belongs to the user who runs it and is
    // not an install folder. If that folder is read-only, an entry must also be there already, and
    // a dangling link counts as one. In other people's folders even an existing file is passed
    // over. All the rest goes to the config folder.
    const Case cases[] = {
        {"a copy in the user's own folder", false, Owner::kUser, open, "", false, nullptr, bin / "zandrel32.INI", false},
        {"own folder made read-only, a file beside", false, Owner::kUser, readOnly, "file", false, nullptr,
         bin / "zandrel32.INI", false},
        {"own folder made read-only, a dangling link beside", false, Owner::kUser, readOnly, "link", false, nullptr,
         bin / "zandrel32.INI", false},
        {"own folder made read-only, nothing beside", false, Owner::kUser, readOnly, "", false, nullptr, config, true},
        {"the install's bin folder, the user's own", false, Owner::kUser, open, "file", true, nullptr, config, true},
        {"root's folder", false, Owner::kRoot, open, "", false, nullptr, config, true},
        {"root's folder, a file root's run left beside", false, Owner::kRoot, open, "file", false, nullptr, config,
         true},
        {"root's folder that anyone may write", false, Owner::kRoot, sticky, "", false, nullptr, config, true},
        {"another user's folder, a file beside", false, Owner::kOtherUser, open, "file", false, nullptr, config, true},
        {"root, a copy in root's own folder", true, Owner::kUser, open, "", false, nullptr, bin / "zandrel32.INI",
         false},
        {"root, the install's bin folder", true, Owner::kUser, open, "file", true, nullptr, config, true},
        {"root, another user's folder", true, Owner::kOtherUser, open, "file", false, nullptr, config, true},
        {"XDG_CONFIG_HOME set", false, Owner::kUser, readOnly, "", false, "/somewhere/config",
         "/somewhere/config/zandrel/zandrel32.INI", true},
        {"XDG_CONFIG_HOME empty", false, Owner::kUser, readOnly, "", false, "", config, true},
        {"XDG_CONFIG_HOME relative", false, Owner::kUser, readOnly, "", false, "config", config, true},
    };
    for (const Case& c : cases) {
        if (!RunningAsRoot() && (c.asRoot || c.owner != Owner::kUser)) continue;  // needs a second user
        ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
        // The case before may have left the folder read-only. The write right is needed to remove
        // its file and to lay down the next one.
        fs::permissions(bin, perms::owner_all, fs::perm_options::add);
        fs::remove(bin / "zandrel32.INI");
        if (c.existing == "file") WriteBytes(bin / "zandrel32.INI", kOld);
        if (c.existing == "link") fs::create_symlink("/nowhere/zandrel32.INI", bin / "zandrel32.INI");
        if (RunningAsRoot()) {
            const uid_t runner = c.asRoot ? 0 : TestUser();
            // The other user must differ from the one who runs the program. For root that is
            // nobody, and for nobody it is the id 12345, which stands for a further account.
            const uid_t owner = c.owner == Owner::kUser ? runner : c.owner == Owner::kRoot ? 0
                                                                : runner == 0 ? kNobody : 12345;
            ASSERT_EQ(::chown(bin.c_str(), owner, owner), 0);
        }
        fs::permissions(bin, c.folderPerms);
        const std::vector<fs::path> installs = c.installFolder ? std::vector<fs::path>{bin} : std::vector<fs::path>{};
        // The path and the flag are joined into one text because only a string comes back from the
        // child process in which the question may be asked.
        auto look = [&] {
            const SettingsLocation where = settingsLocationFor(bin / "zandrel32", installs);
            return where.file.string() + (where.inConfigFolder ? " (config)" : "");
        };
        const std::string got = c.asRoot ? look() : AsUser(look);
        EXPECT_EQ(got, c.file.string() + (c.inConfigFolder ? " (config)" : "")) << c.name;
    }
    fs::permissions(bin, perms::owner_all, fs::perm_options::add);
    // Choosing the place is only a question. In none of the cases may it have made the folders of
    // the path it names.
    EXPECT_EQ(Entries(home), std::set<std::string>{}) << "looking created something";
}

TEST_F(SettingsFile, TheSystemsProgramFoldersAreInstallFolders) {
    ScopedVariable home("HOME", folder_.c_str());
    ScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
    // No such program has to exist: only the path is looked at. No list of install folders is
    // given here, so these must be known by default.
    for (const char* program : {"/usr/bin/zandrel32", "/usr/local/bin/zandrel32", "/bin/zandrel16"}) {
        const std::string ini = iniPathFor(fs::path(program).filename()).string();
        const SettingsLocation where = settingsLocationFor(program);
        EXPECT_EQ(where.file, folder_ / ".config/zandrel" / ini) << program;
        EXPECT_TRUE(where.inConfigFolder) << program;
    }
}

TEST_F(SettingsFile, AProgramThatCannotTellItsPathUsesTheConfigFolder) {
    ScopedVariable home("HOME", folder_.c_str());
    ScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
    const fs::path config = folder_ / ".config/zandrel";
    // Nothing known: named after this program as it was started.
    const SettingsLocation unknown = settingsLocationFor(fs::path());
    // With an empty path the name of the settings file comes from the running program, which here
    // is the test program itself.
    EXPECT_EQ(unknown.file, config / iniPathFor(runningExecutable().filename())) << unknown.file;
    EXPECT_TRUE(unknown.inConfigFolder);
    // A bare name says nothing about the folder either.
    EXPECT_EQ(settingsLocationFor("zandrel32").file, config / "zandrel32.INI");
    // A relative path with a folder in it is treated like a bare name: only its last part is used,
    // for the name of the file.
    EXPECT_EQ(settingsLocationFor("bin/zandrel16").file, config / "zandrel16.INI");
}

TEST_F(SettingsFile, TheConfigFolderIsCreatedPrivateWhenFirstWritten) {
    const fs::path file = folder_ / "config/zandrel/zandrel32.INI";
    // The last argument allows the folders on the way to be created. The read just after shows
    // that this waits until something is stored.
    ProfileSettings settings(file, {}, true);
    EXPECT_EQ(settings.readSetting(u"INIT_XY", u"X"), u"-");
    EXPECT_FALSE(fs::exists(folder_ / "config"));
    settings.beginSave();
    for (const ProfileValue& v : kSave) settings.writeSetting(v.section, v.key, v.value);
    settings.endSave();
    EXPECT_EQ(ReadBytes(file), "[INIT_XY]\nX=1530\nY=-300\n[INIT_MODE]\nHMS=1\nHIS=0\n");
    // Both new levels must be open to their owner alone, mode 0700, and not only the innermost
    // one.
    for (const fs::path& f : {folder_ / "config", folder_ / "config/zandrel"})
        EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms::owner_all) << f;
    EXPECT_EQ(Entries(file.parent_path()), std::set<std::string>{"zandrel32.INI"});
    // Without the flag, a missing folder is not made: nothing is stored.
    EXPECT_FALSE(WriteProfileValue(folder_ / "other/zandrel32.INI", u"INIT_XY", u"X", u"1"));
    EXPECT_FALSE(fs::exists(folder_ / "other"));
}

}  // namespace
}  // namespace zandrel
