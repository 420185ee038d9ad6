// Writing a whole file the way Save History as CSV does: what is at the
// chosen name (a file, a link, a folder, a FIFO), a folder that refuses the
// file, and a real file system that is full.

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/settings/atomic_file.h"
#include "engine/tape/tape.h"
#include "engine/tape/tape_csv.h"
#include "fixtures/files.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using fixtures::Entries;
using fixtures::ReadBytes;
using fixtures::WriteBytes;

constexpr uid_t kNobody = 65534;

bool RunningAsRoot() { return ::geteuid() == 0; }

const char* NameOf(WriteOutcome outcome) {
    switch (outcome) {
        case WriteOutcome::Written: return "Written";
        case WriteOutcome::FolderRefuses: return "FolderRefuses";
        case WriteOutcome::DiskFull: return "DiskFull";
        case WriteOutcome::NotAFile: return "NotAFile";
        case WriteOutcome::Failed: return "Failed";
    }
    return "?";
}

// Runs fn as nobody when the tests run as root (who passes every permission
// check), in this process otherwise; its outcome.
WriteOutcome AsUser(const std::function<WriteOutcome()>& fn) {
    if (!RunningAsRoot()) return fn();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(fn()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) < 100 ? static_cast<WriteOutcome>(WEXITSTATUS(status))
                                                           : WriteOutcome::Failed;
}

class FileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "zandrel-write-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder_ = pattern;
        fs::permissions(folder_, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    }
    void TearDown() override {
        if (mounted_) ::umount2(mounted_->c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // A tmpfs of `size` at folder/name, or a skip where mounting is not
    // allowed (not root, or a container without the right).
    bool MountSmallFileSystem(const fs::path& at, const char* size) {
        fs::create_directory(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, size) != 0) return false;
        mounted_ = at;
        return true;
    }

    fs::path folder_;
    std::optional<fs::path> mounted_;
};

// Root saving into a folder anyone may write, as /tmp: whatever link
// another user left by the chosen name is replaced itself, and what it
// names is never opened.
TEST_F(FileWrite, ALinkByTheNameIsReplacedItselfAndWhatItNamesStays) {
    const fs::path shared = folder_ / "tmp", elsewhere = folder_ / "etc", target = elsewhere / "passwd";
    fs::create_directories(shared);
    fs::create_directories(elsewhere);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    WriteBytes(target, "root:x:0:0\n");
    struct Case {
        const char* name;
        fs::path to;        // what the link names
        bool chain;         // through a second link
    };
    const Case cases[] = {
        {"to a file elsewhere", target, false},
        {"to a file elsewhere, through a second link", target, true},
        {"dangling, to a file it would create", elsewhere / "shadow", false},
        {"to a file in a missing folder", elsewhere / "missing/file", false},
    };
    const fs::path chosen = shared / "history.csv";
    for (const Case& c : cases) {
        if (c.chain) {
            fs::create_symlink(c.to, shared / "next");
            fs::create_symlink(shared / "next", chosen);
        } else {
            fs::create_symlink(c.to, chosen);
        }
        if (RunningAsRoot()) {
            // Another user's links.
            ASSERT_EQ(::lchown(chosen.c_str(), kNobody, kNobody), 0);
            if (c.chain) {
                ASSERT_EQ(::lchown((shared / "next").c_str(), kNobody, kNobody), 0);
            }
        }
        EXPECT_STREQ(NameOf(writeFileAtomically(chosen, "Line,Operator,Value,Seconds\r\n")), "Written") << c.name;
        EXPECT_FALSE(fs::is_symlink(chosen)) << c.name;
        EXPECT_EQ(ReadBytes(chosen), "Line,Operator,Value,Seconds\r\n") << c.name;
        EXPECT_EQ(ReadBytes(target), "root:x:0:0\n") << c.name;
        EXPECT_EQ(Entries(elsewhere), std::set<std::string>{"passwd"}) << c.name;
        EXPECT_EQ(Entries(shared), (c.chain ? std::set<std::string>{"history.csv", "next"}
                                            : std::set<std::string>{"history.csv"}))
            << c.name;
        for (const auto& entry : fs::directory_iterator(shared)) fs::remove(entry.path());
    }
}

// What has the name or the folder decides the outcome, and nothing is
// written anywhere else; a file that is there keeps its permissions.
TEST_F(FileWrite, TheNameAndTheFolderHaveTheirOutcome) {
    const fs::path locked = folder_ / "locked";
    fs::create_directories(locked);
    WriteBytes(locked / "history.csv", "kept\r\n");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(folder_ / "a folder");
    ASSERT_EQ(::mkfifo((folder_ / "a fifo").c_str(), 0644), 0);
    WriteBytes(folder_ / "mine.csv", "old\r\n");
    fs::permissions(folder_ / "mine.csv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_STREQ(NameOf(AsUser([&] { return writeFileAtomically(locked / "history.csv", "new\r\n"); })),
                 "FolderRefuses");
    EXPECT_EQ(ReadBytes(locked / "history.csv"), "kept\r\n");
    EXPECT_EQ(Entries(locked), std::set<std::string>{"history.csv"});
    EXPECT_STREQ(NameOf(writeFileAtomically(folder_ / "a folder", "new\r\n")), "NotAFile");
    EXPECT_TRUE(fs::is_directory(folder_ / "a folder"));
    EXPECT_STREQ(NameOf(writeFileAtomically(folder_ / "a fifo", "new\r\n")), "NotAFile");
    EXPECT_TRUE(fs::is_fifo(folder_ / "a fifo"));
    EXPECT_STREQ(NameOf(writeFileAtomically(folder_ / "missing/history.csv", "new\r\n")), "Failed");

    EXPECT_STREQ(NameOf(writeFileAtomically(folder_ / "mine.csv", "new\r\n")), "Written");
    EXPECT_EQ(ReadBytes(folder_ / "mine.csv"), "new\r\n");
    EXPECT_EQ(fs::status(folder_ / "mine.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(folder_), (std::set<std::string>{"a fifo", "a folder", "locked", "mine.csv"}));
}

// A real file system that fills up: the file there stays whole, a new name
// gets no file, no temporary file is left, and the tape's writer names the
// box that says the disk is full.
TEST_F(FileWrite, AFullFileSystemLeavesTheOldFileWhole) {
    const fs::path disk = folder_ / "disk";
    if (!MountSmallFileSystem(disk, "size=64k"))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root with CAP_SYS_ADMIN): " << std::strerror(errno);
    const std::string old = "Line,Operator,Value,Seconds\r\n1,+,1,1\r\n";
    const std::string big(48 * 1024, 'x');
    struct Case {
        const char* name;
        std::size_t roomLeft;  // bytes the filler leaves free
        bool fileThere;
    };
    const Case cases[] = {
        {"full, a file there", 0, true},
        {"room for part of the new file, a file there", 16 * 1024, true},
        {"full, a new name", 0, false},
    };
    for (const Case& c : cases) {
        if (c.fileThere) WriteBytes(disk / "history.csv", old);
        // Fill it up, then give back what the case leaves free.
        {
            std::ofstream filler(disk / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), block.size())) {
            }
        }
        const auto filled = fs::file_size(disk / "filler");
        ASSERT_EQ(::truncate((disk / "filler").c_str(), static_cast<off_t>(filled - std::min(filled, c.roomLeft))), 0);
        EXPECT_STREQ(NameOf(writeFileAtomically(disk / "history.csv", big)), "DiskFull") << c.name;
        if (c.fileThere) {
            EXPECT_EQ(ReadBytes(disk / "history.csv"), old) << c.name;
        }
        if (c.fileThere && c.roomLeft == 0) {
            EXPECT_EQ(writeTapeCsv(disk / "history.csv", Tape()), Message::HistoryDiskFull) << c.name;
            EXPECT_EQ(ReadBytes(disk / "history.csv"), old) << c.name;
        }
        const std::set<std::string> expected =
            c.fileThere ? std::set<std::string>{"filler", "history.csv"} : std::set<std::string>{"filler"};
        EXPECT_EQ(Entries(disk), expected) << c.name;
        for (const auto& entry : fs::directory_iterator(disk)) fs::remove(entry.path());
    }
    // With room again, the same write goes through.
    WriteBytes(disk / "history.csv", old);
    EXPECT_STREQ(NameOf(writeFileAtomically(disk / "history.csv", big)), "Written");
    EXPECT_EQ(ReadBytes(disk / "history.csv"), big);
}

}  // namespace
}  // namespace zandrel
