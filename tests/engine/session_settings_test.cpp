// Start and shutdown over a real settings file: the shutdown's values in
// one replacement, the file read once, files far larger than a settings
// file, and CR line ends kept.

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/session/plain_ports.h"
#include "engine/session/session.h"
#include "fixtures/settings_files.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

TEST_F(SettingsFile, ShutdownStoresItsFourValuesInOneReplacement) {
    WriteBytes(ini_, "[INIT_XY]\nX=1530\nY=2595\n[INIT_MODE]\nHMS=2\nHIS=0\n");
    int renames = 0;
    PlainPorts ports;
    ProfileSettings settings(ini_, CountingRenames(renames));
    Session calc(buildTexts32(), Ports{ports, ports, ports, ports, settings, ports, ports});
    calc.start();
    ports.left = 100;
    ports.top = 200.5f;
    calc.perform(Command::SystemClose);
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(ReadBytes(ini_), "[INIT_XY]\nX=100\nY=200.5\n[INIT_MODE]\nHMS=2\nHIS=0\n");
}

// --- Reading once, and files far larger than a settings file -----------------------

// The bytes this process has read so far, by any read call.
std::uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return 0;
}

const std::string kStored = "[INIT_XY]\nX=1500\nY=750\n[INIT_MODE]\nHMS=1\nHIS=0\n";

TEST_F(SettingsFile, StartReadsTheFileOnce) {
    WriteBytes(ini_, kStored);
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
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->mask & IN_OPEN) ++opens;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(calc.state().mode, Mode::Seconds);
    EXPECT_EQ(ports.left, 1500);
    EXPECT_EQ(ports.top, 750);
}

// The file as found (size, inode, time of change, first bytes).
std::string Fingerprint(const fs::path& file) {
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
    ASSERT_EQ(::truncate(file.c_str(), size), 0) << std::strerror(errno);
}

TEST_F(SettingsFile, AHugeFileIsReadOnlyAsFarAsNeededAndNeverRewritten) {
    MakeHugeFile(ini_, off_t{1} << 30);
    const std::string found = Fingerprint(ini_);
    PlainPorts ports;
    ProfileSettings settings(ini_);
    Session calc(buildTexts32(), Ports{ports, ports, ports, ports, settings, ports, ports});
    const std::uint64_t readBefore = BytesReadSoFar();
    calc.start();
    EXPECT_LT(BytesReadSoFar() - readBefore, 2 * kLargestSettingsFile);
    EXPECT_EQ(calc.state().mode, Mode::Seconds);
    EXPECT_EQ(ports.left, 1500);
    EXPECT_EQ(ports.top, 750);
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
        const rlimit limit{rlim_t{3} << 30, rlim_t{3} << 30};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        // Nothing may reach the test framework's own handler in the child.
        try {
            PlainPorts ports;
            ProfileSettings settings(ini_);
            Session calc(buildTexts32(), Ports{ports, ports, ports, ports, settings, ports, ports});
            calc.start();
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

}  // namespace
}  // namespace zandrel
