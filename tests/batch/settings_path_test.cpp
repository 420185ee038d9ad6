// Where the real program keeps its settings file: a copy of it in a folder
// of the user's own and in root's folder (an installed program), run by an
// unprivileged user with --settings-path; one that cannot tell its own path;
// and what the desktop program does with a huge settings file and with one
// in a folder the user may not write.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/files.h"

namespace {

namespace fs = std::filesystem;
using zandrel::fixtures::kAddressSanitizer;
using zandrel::fixtures::ReadBytes;

bool RunningAsRoot() { return ::geteuid() == 0; }

// Root passes every permission check: the program runs as nobody then.
constexpr uid_t kNobody = 65534;

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome RunCommand(const std::string& command) {
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf;
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) run.out.append(buf.data(), n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

class SettingsPath : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "zandrel-install-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        root_ = pattern;
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        bin_ = root_ / "bin";
        home_ = root_ / "home";
        fs::create_directory(bin_);
        fs::create_directory(home_);
        if (RunningAsRoot()) {
            ASSERT_EQ(::chown(home_.c_str(), kNobody, kNobody), 0);
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(bin_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    // The program copied into bin/, in a folder of the user's own (writable
    // or made read-only), or, when the tests run as root, in root's folder
    // as /usr/bin is.
    enum class Folder { kOwnWritable, kOwnReadOnly, kRoots };
    void Install(const char* program, Folder folder) {
        const fs::path copy = bin_ / fs::path(program).filename();
        fs::permissions(bin_, fs::perms::owner_all, fs::perm_options::add);
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        const auto readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        if (RunningAsRoot()) {
            const uid_t owner = folder == Folder::kRoots ? 0 : kNobody;
            ASSERT_EQ(::chown(bin_.c_str(), owner, owner), 0);
        }
        fs::permissions(bin_, folder == Folder::kOwnReadOnly ? readable : readable | fs::perms::owner_write);
    }

    // The command that runs a program as the user (nobody under root), with
    // nothing of this environment but HOME, XDG_CONFIG_HOME when given and
    // `more`.
    std::string AsUser(const std::string& program, const std::string& xdg = "", const std::string& more = "") {
        std::string command = RunningAsRoot() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        command += "env -i HOME='" + home_.string() + "' ";
        if (!xdg.empty()) command += "XDG_CONFIG_HOME='" + xdg + "' ";
        return command + more + " '" + program + "'";
    }

    // --settings-path as the user: no display.
    Outcome SettingsPathOf(const char* program, const std::string& xdg = "") {
        return RunCommand(AsUser((bin_ / fs::path(program).filename()).string(), xdg) + " --settings-path");
    }

    fs::path root_, bin_, home_;
};

TEST_F(SettingsPath, BesideACopyOfTheUsersOwnElseInTheUsersConfigFolder) {
    struct Case {
        const char* name;
        const char* program;
        Folder folder;
        bool fileBeside;  // a settings file already lies beside the program
        std::string xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"own folder", ZANDREL32_PATH, Folder::kOwnWritable, false, "", bin_ / "zandrel32.INI"},
        {"own folder made read-only", ZANDREL32_PATH, Folder::kOwnReadOnly, false, "",
         home_ / ".config/zandrel/zandrel32.INI"},
        {"own folder made read-only, a settings file beside it", ZANDREL32_PATH, Folder::kOwnReadOnly, true, "",
         bin_ / "zandrel32.INI"},
        {"installed", ZANDREL32_PATH, Folder::kRoots, false, "", home_ / ".config/zandrel/zandrel32.INI"},
        {"installed, 16-bit build", ZANDREL16_PATH, Folder::kRoots, false, "", home_ / ".config/zandrel/zandrel16.INI"},
        {"installed, XDG_CONFIG_HOME set", ZANDREL32_PATH, Folder::kRoots, false, (root_ / "xdg").string(),
         root_ / "xdg/zandrel/zandrel32.INI"},
        // As a run by root once left it: every user's settings would be a
        // file they cannot write.
        {"installed, a settings file root left beside it", ZANDREL32_PATH, Folder::kRoots, true, "",
         home_ / ".config/zandrel/zandrel32.INI"},
    };
    for (const Case& c : cases) {
        if (c.folder == Folder::kRoots && !RunningAsRoot()) continue;  // needs root to set up
        fs::permissions(bin_, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(bin_)) fs::remove(entry.path());
        if (c.fileBeside) std::ofstream(bin_ / "zandrel32.INI") << "[INIT_XY]\nX=1\n";
        Install(c.program, c.folder);
        const auto before = Tree(root_);

        const Outcome run = SettingsPathOf(c.program, c.xdg);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, c.expected.string() + "\n") << c.name;
        EXPECT_EQ(Tree(root_), before) << c.name << ": looking created something";
    }
}

// Runs argv[0] with env in folder `cwd` (entered one name at a time, so that
// it may be deeper than any path can name) and hands back its output.
Outcome RunIn(const std::vector<std::string>& cwd, const std::vector<std::string>& argv,
              const std::vector<std::string>& env) {
    Outcome run;
    int out[2];
    if (::pipe(out) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        for (const std::string& step : cwd)
            if (::chdir(step.c_str()) != 0) ::_exit(126);
        std::vector<char*> args, vars;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) vars.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        vars.push_back(nullptr);
        ::execve(args[0], args.data(), vars.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) run.out.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A program that cannot tell its own path uses the config folder, never a
// file relative to wherever it was started.
TEST_F(SettingsPath, ACopyDeeperThanTheLongestPathUsesTheConfigFolder) {
    const std::string expected = (home_ / ".config/zandrel/zandrel32.INI").string() + "\n";
    const std::vector<std::string> env = {"HOME=" + home_.string()};
    const std::string name(200, 'd');
    std::vector<std::string> steps = {root_.string()};
    const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(here, 0);
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    for (std::size_t length = root_.string().size(); length <= PATH_MAX; length += name.size() + 1) {
        ASSERT_EQ(::mkdir(name.c_str(), 0755), 0) << std::strerror(errno);
        ASSERT_EQ(::chdir(name.c_str()), 0) << std::strerror(errno);
        steps.push_back(name);
    }
    ASSERT_EQ(::fchdir(here), 0);
    ::close(here);
    ASSERT_EQ(RunIn(steps, {"/bin/cp", ZANDREL32_PATH, "zandrel32"}, {}).status, 0);
    const Outcome deep = RunIn(steps, {"./zandrel32", "--settings-path"}, env);
    EXPECT_EQ(deep.status, 0);
    EXPECT_EQ(deep.out, expected) << "from a folder deeper than PATH_MAX";
    const Outcome listing = RunIn(steps, {"/bin/ls", "-A"}, {});
    EXPECT_EQ(listing.out, "zandrel32\n");
    ASSERT_EQ(std::system(("rm -rf '" + (root_ / name).string() + "'").c_str()), 0);
}

// /proc not mounted, for a copy in a folder where it would otherwise keep
// the file beside itself.
TEST_F(SettingsPath, WithoutProcTheProgramUsesTheConfigFolder) {
    const std::string expected = (home_ / ".config/zandrel/zandrel32.INI").string() + "\n";
    if (!RunningAsRoot()) GTEST_SKIP() << "unmounting /proc needs root";
    if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer cannot run without /proc";
    Install(ZANDREL32_PATH, Folder::kOwnWritable);
    const Outcome unshare = RunCommand("unshare --mount --propagation private true 2>/dev/null");
    if (unshare.status != 0) GTEST_SKIP() << "no mount namespace here";
    const Outcome noProc = RunCommand("unshare --mount --propagation private sh -c 'umount -l /proc && exec " +
                                      AsUser((bin_ / "zandrel32").string()) + " --settings-path'");
    EXPECT_EQ(noProc.status, 0);
    EXPECT_EQ(noProc.out, expected) << "without /proc";
    EXPECT_FALSE(fs::exists(bin_ / "zandrel32.INI"));
}

// An X server of the test's own (Xvfb on a display number it picks itself),
// where the desktop program shows its window.
class XServer {
public:
    XServer() {
        int number[2];
        if (::pipe(number) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(number[0]);
            const int devNull = ::open("/dev/null", O_RDWR);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            const std::string fd = std::to_string(number[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                     "1280x1024x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(number[1]);
        std::string text;
        char c;
        while (::read(number[0], &c, 1) == 1 && c != '\n') text += c;
        ::close(number[0]);
        if (!text.empty()) name_ = ":" + text;
    }
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Empty when the server did not start.
    const std::string& name() const { return name_; }

    // Whether a window whose title begins with `title` is on the screen.
    bool Shows(const std::string& title) const {
        const std::string display = "DISPLAY='" + name_ + "' ";
        const Outcome tree = RunCommand(display + "xwininfo -root -tree 2>/dev/null");
        for (std::size_t at = tree.out.find(" \"" + title); at != std::string::npos;
             at = tree.out.find(" \"" + title, at + 1)) {
            const std::size_t line = tree.out.rfind('\n', at) + 1;
            const std::string id = tree.out.substr(line, tree.out.find_first_of(" \n", tree.out.find_first_not_of(' ', line)) - line);
            if (RunCommand(display + "xwininfo -id " + id + " 2>/dev/null").out.find("Map State: IsViewable") !=
                std::string::npos)
                return true;
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The desktop program started on the test's own X server, until its main
// window is on the screen.
class Started {
public:
    Started(const XServer& x, const std::string& command) : x_(x) {
        int out[2];
        if (x_.name().empty() || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(out[0]);
            ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
        ::fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Started() {
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Waits until the main window is shown; false when the program ended
    // first (or showed nothing for a minute).
    bool WaitForWindow() {
        if (pid_ <= 0) return false;
        for (int i = 0; i < 1200; ++i) {
            ReadOutput();
            if (x_.Shows("Zandrel 32bit")) return true;
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                ReadOutput();
                return false;
            }
            ::usleep(50000);
        }
        return false;
    }
    // Ends it as a logout does; the exit status (-1 when killed).
    int Terminate() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }
    // What it printed, as far as read.
    const std::string& Output() const { return output_; }

private:
    void ReadOutput() {
        char buf[4096];
        for (ssize_t n; out_ >= 0 && (n = ::read(out_, buf, sizeof buf)) > 0;) output_.append(buf, static_cast<std::size_t>(n));
    }

    const XServer& x_;
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string output_;
};

// What the desktop program needs to show its window on `x`.
// The sanitizer run's options reach the program through `env -i`: its leak
// suppressions, and no strict string checks, as in that run's own X tests
// (on a real X server libxkbcommon-x11 reads its keymap names with strndup
// from buffers that are not NUL-terminated, within the bound it gives).
std::string OnScreen(const XServer& x) {
    std::string environment = "QT_QPA_PLATFORM=xcb DISPLAY='" + x.name() + "' LANG=C.UTF-8";
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
        std::string options = asan;
        const std::string strict = "strict_string_checks=1";
        if (const std::size_t at = options.find(strict); at != std::string::npos)
            options.replace(at, strict.size(), "strict_string_checks=0");
        environment += " ASAN_OPTIONS='" + options + "'";
    }
    if (const char* lsan = std::getenv("LSAN_OPTIONS")) environment += " LSAN_OPTIONS='" + std::string(lsan) + "'";
    return environment;
}

// Whether the program was built with its desktop window: a build without
// says so and ends.
bool HasWindow(const char* program) {
    return RunCommand(std::string("timeout 60 env -i QT_QPA_PLATFORM=offscreen '") + program +
                      "' --screenshot /dev/null 2>&1 </dev/null")
               .out.find("no desktop window") == std::string::npos;
}

// The file as found: size, inode, time of change.
std::string Fingerprint(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return "missing";
    return std::to_string(info.st_size) + " " + std::to_string(info.st_ino) + " " +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

TEST_F(SettingsPath, AFourGigabyteSettingsFileUnderAThreeGigabyteLimitStartsAndStaysAsItIs) {
    if (!HasWindow(ZANDREL32_PATH)) GTEST_SKIP() << "built without the desktop window";
    Install(ZANDREL32_PATH, Folder::kOwnWritable);
    const fs::path ini = bin_ / "zandrel32.INI";
    std::ofstream(ini) << "[INIT_XY]\nX=1500\nY=750\n[INIT_MODE]\nHMS=1\nHIS=0\n";
    ASSERT_EQ(::truncate(ini.c_str(), off_t{4} << 30), 0) << std::strerror(errno);
    if (RunningAsRoot()) {
        ASSERT_EQ(::chown(ini.c_str(), kNobody, kNobody), 0);
    }
    const std::string found = Fingerprint(ini);
    const auto entries = Tree(root_);

    // The address sanitizer needs more address space than any such limit.
    const std::string limit = kAddressSanitizer ? "" : "prlimit --as=" + std::to_string(3ull << 30) + " ";
    const XServer x;
    ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
    Started program(x, limit + AsUser((bin_ / "zandrel32").string(), "", OnScreen(x)));
    ASSERT_TRUE(program.WaitForWindow()) << "no window: " << program.Output();
    EXPECT_EQ(program.Terminate(), 0);
    EXPECT_EQ(Fingerprint(ini), found) << "the file was rewritten";
    EXPECT_EQ(Tree(root_), entries);

    const Outcome path = SettingsPathOf(ZANDREL32_PATH);
    EXPECT_EQ(path.out, ini.string() + "\n");
}

// A settings file the user may write in a folder they may not: the save
// rewrites it in place. A link beside the program to a file that anyone may
// write elsewhere is never written through: the save puts a file of the
// user's own in the link's place, and the file elsewhere stays as it was.
TEST_F(SettingsPath, AWritableFileInAFolderTheUserCannotWriteKeepsTheSession) {
    if (!HasWindow(ZANDREL32_PATH)) GTEST_SKIP() << "built without the desktop window";
    const std::string stored = "[INIT_MODE]\nHMS=1\n";
    const std::string saved = "[INIT_MODE]\nHMS=1\nHIS=0\n[INIT_XY]\nX=0\nY=0\n";
    struct Case {
        const char* name;
        bool linkToRootsFolder;  // beside the program: a link to a file anyone may write in root's folder
    };
    for (const Case& c : {Case{"own folder made read-only", false},
                          Case{"a link to a file anyone may write in root's folder", true}}) {
        if (c.linkToRootsFolder && !RunningAsRoot()) continue;  // needs root to set up
        fs::permissions(bin_, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(bin_)) fs::remove(entry.path());
        const fs::path shared = root_ / "shared", ini = c.linkToRootsFolder ? shared / "zandrel32.INI"
                                                                            : bin_ / "zandrel32.INI";
        fs::create_directories(ini.parent_path());
        std::ofstream(ini) << stored;
        if (c.linkToRootsFolder) {
            fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
            fs::create_symlink(ini, bin_ / "zandrel32.INI");
            if (RunningAsRoot()) {
                ASSERT_EQ(::lchown((bin_ / "zandrel32.INI").c_str(), kNobody, kNobody), 0);
            }
        } else if (RunningAsRoot()) {
            ASSERT_EQ(::chown(ini.c_str(), kNobody, kNobody), 0);
        }
        Install(ZANDREL32_PATH, c.linkToRootsFolder ? Folder::kOwnWritable : Folder::kOwnReadOnly);
        struct stat old {};
        ASSERT_EQ(::stat(ini.c_str(), &old), 0);

        const XServer x;
        ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
        Started program(x, AsUser((bin_ / "zandrel32").string(), "", OnScreen(x)));
        ASSERT_TRUE(program.WaitForWindow()) << c.name << ": no window: " << program.Output();
        EXPECT_EQ(program.Terminate(), 0) << c.name;
        EXPECT_EQ(ReadBytes(ini), c.linkToRootsFolder ? stored : saved) << c.name;
        struct stat after {};
        ASSERT_EQ(::stat(ini.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, old.st_ino) << c.name;
        EXPECT_EQ(after.st_uid, old.st_uid) << c.name;
        EXPECT_EQ(after.st_mode, old.st_mode) << c.name;
        if (c.linkToRootsFolder) {
            const fs::path beside = bin_ / "zandrel32.INI";
            EXPECT_FALSE(fs::is_symlink(beside)) << c.name;
            EXPECT_EQ(ReadBytes(beside), saved) << c.name;
            struct stat own {};
            ASSERT_EQ(::stat(beside.c_str(), &own), 0);
            EXPECT_EQ(own.st_uid, RunningAsRoot() ? kNobody : ::geteuid()) << c.name;
        }
        fs::remove_all(shared);
    }
}

// Root runs a copy of the program from a folder of root's that other users
// may write, where one of them planted a link by the settings file's name to
// a file of root's elsewhere: the folder is not root's own, so the settings
// go to root's configuration folder, and neither the file the link names nor
// the link is touched. A group-writable folder whose group has no member but
// root is still root's own.
TEST_F(SettingsPath, RootKeepsItsSettingsOutOfAFolderOthersMayWrite) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root, and another user to plant the link";
    using fs::perms;
    const perms open = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                       perms::others_exec;
    const perms groupWrites = open | perms::group_write;
    struct Case {
        const char* name;
        perms folderPerms;
        gid_t group;        // of the program's folder
        bool aboveIsOpen;   // the folder above it: anyone may write it, without the sticky bit
        bool beside;        // the settings stay beside the program
    };
    const Case cases[] = {
        {"sticky, anyone may write (as /tmp)", perms::all | perms::sticky_bit, 0, false, false},
        {"anyone may write", perms::all, 0, false, false},
        {"the group may write, another account's own group", groupWrites, kNobody, false, false},
        {"root's own, below a folder anyone may write", open, 0, true, false},
        {"the group may write, root's own group", groupWrites, 0, false, true},
    };
    const fs::path roots = root_ / "roothome", etc = root_ / "etc", target = etc / "passwd";
    fs::create_directories(etc);
    fs::create_directories(roots);
    std::ofstream(target) << "root:x:0:0\n";
    const std::string rootEnv = "env -i HOME='" + roots.string() + "' ";
    for (const Case& c : cases) {
        fs::permissions(root_, open);
        fs::permissions(bin_, perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(bin_)) fs::remove(entry.path());
        Install(ZANDREL32_PATH, Folder::kRoots);
        ASSERT_EQ(::chown(bin_.c_str(), 0, c.group), 0);
        fs::permissions(bin_, c.folderPerms);
        if (c.aboveIsOpen) fs::permissions(root_, perms::all);
        // Another user's link.
        fs::create_symlink(target, bin_ / "zandrel32.INI");
        ASSERT_EQ(::lchown((bin_ / "zandrel32.INI").c_str(), kNobody, kNobody), 0);
        const Outcome where = RunCommand(rootEnv + "'" + (bin_ / "zandrel32").string() + "' --settings-path");
        EXPECT_EQ(where.out, (c.beside ? bin_ / "zandrel32.INI" : roots / ".config/zandrel/zandrel32.INI").string() + "\n")
            << c.name;
    }
    fs::permissions(root_, open);

    // The window opened and closed by root from the sticky folder.
    if (!HasWindow(ZANDREL32_PATH)) GTEST_SKIP() << "built without the desktop window";
    fs::permissions(bin_, perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::directory_iterator(bin_)) fs::remove(entry.path());
    Install(ZANDREL32_PATH, Folder::kRoots);
    fs::permissions(bin_, perms::all | perms::sticky_bit);
    fs::create_symlink(target, bin_ / "zandrel32.INI");
    ASSERT_EQ(::lchown((bin_ / "zandrel32.INI").c_str(), kNobody, kNobody), 0);
    const std::string found = Fingerprint(target);
    const XServer x;
    ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
    Started program(x, rootEnv + OnScreen(x) + " '" + (bin_ / "zandrel32").string() + "'");
    ASSERT_TRUE(program.WaitForWindow()) << "no window: " << program.Output();
    EXPECT_EQ(program.Terminate(), 0);
    EXPECT_EQ(ReadBytes(target), "root:x:0:0\n");
    EXPECT_EQ(Fingerprint(target), found);
    EXPECT_EQ(fs::read_symlink(bin_ / "zandrel32.INI"), target);
    EXPECT_EQ(Tree(etc), std::set<std::string>{"passwd"});
    EXPECT_NE(ReadBytes(roots / ".config/zandrel/zandrel32.INI").find("[INIT_XY]"), std::string::npos);
}

}  // namespace
