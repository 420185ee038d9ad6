// How the settings file is replaced: permissions kept, a save killed
// half-way or a rewrite in place killed at any step leaves the old text or
// the new, two programs saving at once leave one program's settings, and
// the temporary files of earlier writes are cleared up.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/settings_files.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// Drives the settings writer on real files and judges it by the bytes, permissions and directory
// entries it leaves. Crashes are real ones: a test forks, the child saves until it dies by
// SIGKILL, sent by its own replaced system calls or by the parent after a delay, and the parent
// reaps it before looking at the folder. KilledAt and the in-place test build such calls. Other
// tests run two savers at once, plant leftover files, or act as another user where a folder takes
// no new file.
TEST_F(SettingsFile, WriteKeepsPermissions) {
    WriteBytes(ini_, "[INIT_XY]\nX=1\n");
    // Mode 0640 is neither the 0600 nor the 0644 a newly made file commonly gets, so a replacement
    // that did not take over the old permissions would show.
    fs::permissions(ini_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Write(u"INIT_XY", u"X", u"1530"));
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=1530\n");
    EXPECT_EQ(fs::status(ini_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(folder_), (std::set<std::string>{"zandrel32.INI"}));
}

TEST_F(SettingsFile, NewFileGetsThePermissionsTheUmaskAllows) {
    // The umask belongs to the whole process, so the old one is kept and put back for later tests.
    // With 022 a file asked for as 0666 comes out as 0644, the value expected below.
    mode_t mask = ::umask(022);
    ASSERT_TRUE(Write(u"INIT_XY", u"X", u"1"));
    ::umask(mask);
    EXPECT_EQ(fs::status(ini_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A process id that no process has: a child's, once it has ended.
pid_t EndedProcess() {
    // The id is free only after waitpid has reaped the child: until then the ended process still
    // holds it as a zombie. The child leaves by _exit, so it does not run the exit handlers or
    // flush the output buffers it inherited from the test program.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::string Hex(unsigned long long n) {
    // Room enough: a 64-bit number has at most 16 hexadecimal digits, plus the closing zero.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", n);
    return buf;
}

// A temporary file name as a write of process pid makes it.
std::string TempFileOf(const std::string& file, pid_t pid) {
    // For process 4660 and zandrel32.INI this gives .zandrel32.INI.1234.0.1a2b3c.tmp: the process
    // id in hexadecimal, then two more hexadecimal fields.
    return "." + file + "." + Hex(static_cast<unsigned long long>(pid)) + ".0.1a2b3c.tmp";
}

// --- Killed half-way ----------------------------------------------------------

// Where a save is killed, through the seam.
enum class KillAt { kHalfWritten, kNaming, kRenaming };

// One way to die during a save: which kind of temporary file is used, the call that kills, and how
// many files must remain.
struct Kill {
    const char* name;
    bool unnamedFiles;  // the file system has them
    KillAt at;
    // Files the killed save leaves beside the settings file, before the next
    // write clears them up.
    std::size_t leftovers;
};

// Builds the system calls for one killed save. Only the calls replaced here differ from what a
// default WriteCalls holds.
WriteCalls KilledAt(const Kill& k) {
    WriteCalls calls;
    if (!k.unnamedFiles) {
        calls.open = [](int dir, const char* name, int flags, mode_t mode) {
            // O_TMPFILE contains the O_DIRECTORY bit on Linux, so all its bits must be compared; a
            // plain bit test would also catch the opening of a folder. EOPNOTSUPP is the error of
            // a file system without unnamed files.
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return ::openat(dir, name, flags, mode);
        };
    }
    // SIGKILL cannot be caught, so no destructor or cleanup code runs after it, as in a real
    // crash. The lambdas below hold die by value because they outlive this function.
    auto die = [] { ::kill(::getpid(), SIGKILL); };
    switch (k.at) {
        case KillAt::kHalfWritten:
            // Half of the bytes do reach the file before the process dies, so a partly written
            // temporary file is what the next write has to deal with.
            calls.write = [die](int fd, const void* data, std::size_t size) -> ssize_t {
                [[maybe_unused]] ssize_t n = ::write(fd, data, size / 2);
                die();
                return -1;
            };
            break;
        case KillAt::kNaming:
            // Dies instead of linking, so the unnamed file never gets a name and the kernel frees
            // it with the process: no leftover.
            calls.link = [die](int, int, const char*) {
                die();
                return -1;
            };
            break;
        case KillAt::kRenaming:
            // Dies instead of renaming: the temporary file already has its name by now and stays
            // in the folder, while the settings file is untouched.
            calls.rename = [die](int, const char*, const char*) {
                die();
                return -1;
            };
            break;
    }
    return calls;
}

TEST_F(SettingsFile, ASaveKilledHalfWayLeavesTheOldFileAndTheNextWriteClearsUp) {
    // There is no row for a named file killed at naming, since such a file has its name from the
    // moment it is opened.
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
            ProfileSettings settings(ini_, KilledAt(k));
            settings.beginSave();
            for (const ProfileValue& v : kSave) settings.writeSetting(v.section, v.key, v.value);
            settings.endSave();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that got through the save without reaching the deadly call exits with 0 and
        // fails here, so a row cannot pass without its kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << k.name;
        EXPECT_EQ(ReadBytes(ini_), old) << k.name;
        // The 1 is the settings file itself; a kill between naming and rename gives 2 entries.
        EXPECT_EQ(Entries(folder_).size(), 1 + k.leftovers) << k.name;

        // An ordinary write in the parent, with no replaced calls. The dead child has been reaped
        // above, so its process id no longer counts as running and its leftover may go.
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
    // The first text shrinks by 6 bytes, as 1234567 becomes 1530 and then -300, three bytes less
    // each time. The second grows, since it lacks Y and HIS. The third keeps its length.
    const Case cases[] = {
        {"the new text is shorter", "; kept\n[INIT_XY]\nX=1234567\nY=1234567\n[INIT_MODE]\nHMS=2\nHIS=1\n[LAST]\n"},
        {"the new text is longer", "[INIT_XY]\nX=7\n[INIT_MODE]\nHMS=2\n"},
        {"as long as the old", "[INIT_XY]\nX=7777\nY=-999\n[INIT_MODE]\nHMS=2\nHIS=1\n"},
    };
    // Joins all saved values into one text, so that a mix of old and new values equals neither the
    // old text nor the new one.
    auto valuesOf = [this] {
        std::string values;
        for (const ProfileValue& v : kSave) values += toUtf8(Read(v.section, v.key)) + ",";
        return values;
    };
    for (const Case& c : cases) {
        WriteBytes(ini_, c.before);
        const std::string oldValues = valuesOf();
        // An undisturbed rewrite comes first; its result is the yardstick for every killed one.
        ASSERT_TRUE(writeProfileValues(ini_, kSave, FolderRefusesNewFiles())) << c.name;
        const std::string after = ReadBytes(ini_), newValues = valuesOf();
        int kills = 0;
        // No upper limit is needed: each step moves the kill one call further, until the step lies
        // beyond the last call and the child ends by itself.
        for (int step = 1;; ++step) {
            bool ended = false;
            for (bool afterTheCall : {false, true}) {
                WriteBytes(ini_, c.before);
                pid_t child = ::fork();
                if (child == 0) {
                    // Counts the calls that reach the file and dies at the
                    // step-th, before it or once it is made.
                    int calls = 0;
                    // The count goes up before a call and is only read after it, so both moments
                    // share one number. With step 3, the kill comes either just before the third
                    // call or just after it has taken effect.
                    auto at = [&calls, step, afterTheCall](bool made) {
                        if ((made ? calls : ++calls) == step && made == afterTheCall) ::kill(::getpid(), SIGKILL);
                    };
                    WriteCalls seam = FolderRefusesNewFiles();
                    // The refusing open is copied out before it is replaced; calling seam.open
                    // from inside the new function would call itself without end.
                    const auto refuse = seam.open;
                    seam.open = [&](int dir, const char* name, int flags, mode_t mode) {
                        // Refused attempts to make a new file never touch the settings file, so
                        // they are passed on without being counted as steps.
                        if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) return refuse(dir, name, flags, mode);
                        at(false);
                        const int fd = ::openat(dir, name, flags, mode);
                        at(true);
                        return fd;
                    };
                    seam.allocate = [&](int fd, off_t size) {
                        at(false);
                        // FALLOC_FL_KEEP_SIZE reserves the blocks but leaves the file's length
                        // alone, so a kill right after it must still find the old text.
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
                // The child outlived its step, so no calls are left to kill at. It must also have
                // saved successfully, which its exit code 0 tells.
                if (WIFEXITED(status)) {
                    EXPECT_EQ(WEXITSTATUS(status), 0) << where;
                    ended = true;
                    break;
                }
                ++kills;
                // Accepts the new text followed by nothing but blanks. When the lengths are equal
                // the search starts at the end, finds nothing and the text is accepted as well.
                auto newText = [&after](const std::string& now) {
                    return now.starts_with(after) && now.find_first_not_of(' ', after.size()) == std::string::npos;
                };
                const std::string now = ReadBytes(ini_);
                EXPECT_TRUE(now == c.before || newText(now)) << where << ":\n" << now;
                const std::string values = valuesOf();
                EXPECT_TRUE(values == oldValues || values == newValues) << where << ": " << values;
                // The next save runs under the same refusal, so it has to start from whatever the
                // killed one left, blanks included, and rewrite that in place.
                ASSERT_TRUE(writeProfileValues(ini_, kSave, FolderRefusesNewFiles())) << where;
                EXPECT_TRUE(newText(ReadBytes(ini_))) << where << ": the next save";
                EXPECT_EQ(valuesOf(), newValues) << where << ": the next save";
                EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"}) << where;
            }
            if (ended) break;
        }
        // Each counted call yields two kills, one before and one after, so 4 kills stand for two
        // calls. The check keeps the loop from passing because the replaced calls were hardly
        // used.
        EXPECT_GE(kills, 4) << c.name << ": the rewrite made fewer calls than it has steps";
    }
}

// The file after a save of the values of one program: A or B.
std::string SaveOf(char program) {
    // All four values are the same digit, so a file mixed from both programs holds a 1 and a 2 and
    // matches neither text.
    const std::string v(1, program == 'A' ? '1' : '2');
    return "[INIT_XY]\nX=" + v + "\nY=" + v + "\n[INIT_MODE]\nHMS=" + v + "\nHIS=" + v + "\n";
}

// Saves one program's values over and over until it is killed, or `times`.
[[noreturn]] void SaveRepeatedly(const fs::path& file, char program, int times) {
    const Text v(1, program == 'A' ? u'1' : u'2');
    ProfileSettings settings(file);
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
            // For program A this turns X into 2 while Y, HMS and HIS stay 1. Savers with a fixed
            // number of rounds skip it, so their file has only the two uniform texts.
            ProfileSettings(file).writeSetting(u"INIT_XY", u"X", v == u"1" ? u"2" : u"1");
        }
    }
    ::_exit(0);
}

TEST_F(SettingsFile, KilledAtAnyMomentASaveLeavesTheOldOrTheNewFile) {
    WriteBytes(ini_, SaveOf('B'));
    // Between two saves of A's values the child writes X=2 alone.
    const std::string a = SaveOf('A'), aWithX2 = "[INIT_XY]\nX=2\nY=1\n[INIT_MODE]\nHMS=1\nHIS=1\n";
    const std::string b = SaveOf('B');
    // The delay differs in every round, from 200 microseconds up to at most 3199: round 0 waits
    // 200, round 1 waits 597, and round 8 wraps round to 376. The file is not reset between
    // rounds, so each child starts from what the last one left.
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        if (child == 0) SaveRepeatedly(ini_, 'A', -1);
        ::usleep(static_cast<useconds_t>(200 + (round * 397) % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadBytes(ini_);
        ASSERT_TRUE(now == a || now == aWithX2 || now == b) << "round " << round << ":\n" << now;
    }
    // Any of the 40 kills may have left a temporary file; a single ordinary write has to clear
    // them all.
    ASSERT_TRUE(writeProfileValues(ini_, kSave));
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"});
}

TEST_F(SettingsFile, TwoProgramsSavingAtOnceLeaveOneProgramsSettings) {
    WriteBytes(ini_, SaveOf('A'));
    pid_t a = ::fork();
    if (a == 0) SaveRepeatedly(ini_, 'A', 300);
    pid_t b = ::fork();
    if (b == 0) SaveRepeatedly(ini_, 'B', 300);
    int reads = 0, statusA = 0, statusB = 0;
    for (bool running = true; running; ++reads) {
        // With WNOHANG, waitpid gives 0 while a child runs, its id once when it has ended, and -1
        // after that. The loop therefore goes on until neither runs, and still reads the file once
        // more after that.
        running = ::waitpid(a, &statusA, WNOHANG) == 0 || ::waitpid(b, &statusB, WNOHANG) == 0;
        const std::string now = ReadBytes(ini_);
        ASSERT_TRUE(now == SaveOf('A') || now == SaveOf('B')) << "read " << reads << ":\n" << now;
    }
    ::waitpid(a, &statusA, 0);
    ::waitpid(b, &statusB, 0);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"zandrel32.INI"});
}

// --- Leftovers of earlier writes ------------------------------------------------

TEST_F(SettingsFile, AWriteRemovesTheTemporaryFilesOfEndedProcessesOnly) {
    const pid_t ended = EndedProcess();
    // A planted entry and whether the next write must remove it.
    struct Entry {
        std::string name;
        bool removed;
        bool directory = false;
    };
    // Only the first two rows fit in every respect. The others each miss something: a running
    // process, another file, a name of the wrong shape, a process id that cannot be one, or a
    // folder instead of a file. The number ffffffffff needs 40 bits; cut down to a 32-bit process
    // id it would become -1.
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
    ASSERT_TRUE(Write(u"INIT_XY", u"X", u"1530"));
    std::set<std::string> expected{"zandrel32.INI"};
    for (const Entry& e : entries)
        if (!e.removed) expected.insert(e.name);
    EXPECT_EQ(Entries(folder_), expected);
}

TEST_F(SettingsFile, AWriteLeavesOtherUsersLeftoversAlone) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs a second user";
    // The name fits and its process has ended, so the owner is the only thing that speaks against
    // removing it.
    const std::string theirs = TempFileOf("zandrel32.INI", EndedProcess());
    WriteBytes(folder_ / theirs, "x");
    GiveToUser(folder_ / theirs);
    ASSERT_TRUE(Write(u"INIT_XY", u"X", u"1530"));
    EXPECT_EQ(Entries(folder_), (std::set<std::string>{theirs, "zandrel32.INI"}));
}

// A folder that takes no new file, holding a settings file the user may
// write: the file is rewritten where it lies (same file, same owner and
// permissions), by a real unprivileged user when the tests run as root.
TEST_F(SettingsFile, AWritableFileInAFolderTheUserCannotWriteIsRewrittenInPlace) {
    using fs::perms;
    // In octal, anyone is 0666 and ownerWrites 0644; the folder modes below are 0555 for
    // folderReadOnly and 0755 for folderOpen.
    const perms anyone = perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                         perms::others_read | perms::others_write;
    const perms ownerWrites = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    const perms folderReadOnly = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                 perms::others_read | perms::others_exec;
    const perms folderOpen = folderReadOnly | perms::owner_write;
    const std::string before = "; kept\n[INIT_XY]\nX=7\nY=2\n[INIT_MODE]\nHMS=2\nHIS=1\n";
    const std::string after = "; kept\n[INIT_XY]\nX=1530\nY=-300\n[INIT_MODE]\nHMS=1\nHIS=0\n";
    const std::string longer = "; kept\n[INIT_XY]\nX=1234567\nY=1234567\n[INIT_MODE]\nHMS=2\nHIS=1\n[LAST]\n";
    const std::string shorter = "; kept\n[INIT_XY]\nX=1530\nY=-300\n[INIT_MODE]\nHMS=1\nHIS=0\n[LAST]\n";
    // One combination of owners and permissions, with the text before the save and the text it
    // must leave.
    struct Case {
        const char* name;
        bool rootsFolder;  // root's folder (else the user's own, made read-only)
        perms folderPerms;
        bool usersFile;    // the file is the user's (else root's)
        perms filePerms;
        std::string before;
        std::optional<std::string> after;  // nothing: kept as it was
    };
    // In a sticky folder everyone may make files, but only the owner of a file or of the folder,
    // or root, may rename over it. The user can thus write a temporary file there yet not put it
    // in place of root's file.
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
    // Lets the other user pass through this folder to reach the shared one below it.
    fs::permissions(folder_, perms::others_exec, fs::perm_options::add);
    const fs::path shared = folder_ / "shared", ini = shared / "zandrel32.INI";
    for (const Case& c : cases) {
        // Without root only the last two rows run, those with the user's own folder.
        if (c.rootsFolder && !RunningAsRoot()) continue;  // needs a second user
        fs::create_directory(shared);
        WriteBytes(ini, c.before);
        if (RunningAsRoot()) {
            const uid_t folderOwner = c.rootsFolder ? 0 : TestUser(), fileOwner = c.usersFile ? TestUser() : 0;
            ASSERT_EQ(::chown(shared.c_str(), folderOwner, folderOwner), 0);
            ASSERT_EQ(::chown(ini.c_str(), fileOwner, fileOwner), 0);
        }
        fs::permissions(ini, c.filePerms);
        // The folder's mode comes last: once it is read-only, an ordinary user could no longer
        // create the settings file in it.
        fs::permissions(shared, c.folderPerms);
        struct stat old {};
        ASSERT_EQ(::stat(ini.c_str(), &old), 0);

        const std::string read = AsUser([&] {
            ProfileSettings settings(ini);
            settings.beginSave();
            for (const ProfileValue& v : kSave) settings.writeSetting(v.section, v.key, v.value);
            settings.endSave();
            return toUtf8(settings.readSetting(u"INIT_XY", u"X"));
        });
        // The value is read through the object that did the save. Where the save is refused it
        // must give the old 7, not the 1530 that never reached the file.
        EXPECT_EQ(read, c.after ? "1530" : "7") << c.name;
        EXPECT_EQ(ReadBytes(ini), c.after.value_or(c.before)) << c.name;
        struct stat now {};
        ASSERT_EQ(::stat(ini.c_str(), &now), 0);
        // The same inode number shows that the file was rewritten where it lies; a rename would
        // have put another file in its place.
        EXPECT_EQ(now.st_ino, old.st_ino) << c.name;
        EXPECT_EQ(now.st_uid, old.st_uid) << c.name;
        EXPECT_EQ(now.st_mode, old.st_mode) << c.name;
        EXPECT_EQ(Entries(shared), std::set<std::string>{"zandrel32.INI"}) << c.name;
        // An ordinary owner needs write permission on the folder again, or the file in it could
        // not be deleted and the next row could not start afresh.
        fs::permissions(shared, perms::owner_all, fs::perm_options::add);
        fs::remove_all(shared);
    }
}

}  // namespace
}  // namespace zandrel
