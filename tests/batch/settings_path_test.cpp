// Where the real program keeps its settings file: a copy of it in a folder
// the user may not write (an installed program) and in one they may, run by
// an unprivileged user with --settings-path.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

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

    // The program copied into bin/, the folder then left writable for the
    // user or not (as /usr/bin is).
    void Install(const char* program, bool writableFolder) {
        const fs::path copy = bin_ / fs::path(program).filename();
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        const auto readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        if (RunningAsRoot()) {
            // Root's folder: nobody may not write it; nobody's own: they may.
            ASSERT_EQ(::chown(bin_.c_str(), writableFolder ? kNobody : 0, writableFolder ? kNobody : 0), 0);
            fs::permissions(bin_, readable | fs::perms::owner_write);
        } else {
            fs::permissions(bin_, writableFolder ? readable | fs::perms::owner_write : readable);
        }
    }

    // --settings-path as the user, with nothing of this environment but
    // HOME and, when given, XDG_CONFIG_HOME: no display.
    Outcome SettingsPathOf(const char* program, const std::string& xdg = "") {
        std::string command = RunningAsRoot() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        command += "env -i HOME='" + home_.string() + "' ";
        if (!xdg.empty()) command += "XDG_CONFIG_HOME='" + xdg + "' ";
        command += "'" + (bin_ / fs::path(program).filename()).string() + "' --settings-path";
        return RunCommand(command);
    }

    fs::path root_, bin_, home_;
};

TEST_F(SettingsPath, BesideTheProgramWhereverThatWorksElseInTheUsersConfigFolder) {
    struct Case {
        const char* name;
        const char* program;
        bool writableFolder;
        bool fileBeside;  // a settings file already lies beside the program
        std::string xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"writable folder", ZANDREL32_PATH, true, false, "", bin_ / "zandrel32.INI"},
        {"installed", ZANDREL32_PATH, false, false, "", home_ / ".config/zandrel/zandrel32.INI"},
        {"installed, 16-bit build", ZANDREL16_PATH, false, false, "", home_ / ".config/zandrel/zandrel16.INI"},
        {"installed, XDG_CONFIG_HOME set", ZANDREL32_PATH, false, false, (root_ / "xdg").string(),
         root_ / "xdg/zandrel/zandrel32.INI"},
        {"installed, a settings file beside it", ZANDREL32_PATH, false, true, "", bin_ / "zandrel32.INI"},
    };
    for (const Case& c : cases) {
        fs::permissions(bin_, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(bin_)) fs::remove(entry.path());
        if (c.fileBeside) std::ofstream(bin_ / "zandrel32.INI") << "[INIT_XY]\nX=1\n";
        Install(c.program, c.writableFolder);
        const auto before = Tree(root_);

        const Outcome run = SettingsPathOf(c.program, c.xdg);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, c.expected.string() + "\n") << c.name;
        EXPECT_EQ(Tree(root_), before) << c.name << ": looking created something";
    }
}

}  // namespace
