// Where the settings file lives: its name beside the program, and when an
// installed program keeps it in the user's configuration folder instead.

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/settings/settings_location.h"
#include "fixtures/settings_files.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// The rows pin the rule to the last four characters of the name: a dot and three characters
// without another dot, with something left before them, are swapped for ".INI"; anything else gets
// ".INI" added. So "zandrel.bin" becomes "zandrel.INI", while "zandrel32" ends in "el32" and only
// grows.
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
    for (const Case& c : cases) EXPECT_EQ(iniPathFor(c.executable), fs::path(c.ini)) << c.executable;
}

TEST(IniPath, RunningExecutableIsThisTestProgram) {
    fs::path exe = runningExecutable();
    ASSERT_TRUE(exe.is_absolute()) << exe;
    EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
    // Compares the files themselves rather than their spelling, because /proc/self/exe is a link
    // to the running program.
    EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe"));
}

// Sets an environment variable for the test's length.
class ScopedVariable {
public:
    // A null value unsets the variable. The old value is copied before the change, since the
    // pointer from getenv may not survive setenv or unsetenv.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A variable that was not set before is removed again, not left behind as an empty string.
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Empty means the variable was not set, which differs from being set to "".
    std::optional<std::string> old_;
};

// Who owns the folder the program runs from, seen from the user who runs it.
enum class Owner { kUser, kRoot, kOtherUser };

TEST_F(SettingsFile, AnInstalledProgramNeverKeepsItsSettingsBesideItself) {
    const fs::path bin = folder_ / "bin", home = folder_ / "home";
    // Another user needs search permission on the parent folder to reach bin and home by path.
    fs::permissions(folder_, fs::perms::others_exec, fs::perm_options::add);
    fs::create_directories(bin);
    fs::create_directories(home);
    GiveToUser(home);
    ScopedVariable homeVariable("HOME", home.c_str());
    using fs::perms;
    // Mode 0755: only the owner may write.
    const perms open = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                       perms::others_exec;
    // Mode 0555: nobody may write, not even the owner, though root is not held back by it.
    const perms readOnly = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                           perms::others_read | perms::others_exec;
    // Mode 01777, as on /tmp: anyone may add files, so being able to write there is not enough to
    // settle on this folder.
    const perms sticky = perms::all | perms::sticky_bit;
    const fs::path config = home / ".config/zandrel/zandrel32.INI";
    struct Case {
        const char* name;
        bool asRoot;                // run by root; otherwise by TestUser()
        // kUser is whoever runs the row, so with asRoot set it means root.
        Owner owner;                // of the program's folder
        perms folderPerms;
        std::string_view existing;  // what already lies beside it: "file", "link" or nothing
        bool installFolder;         // the folder is the one the build installs to
        const char* xdg;            // XDG_CONFIG_HOME, unset when null
        fs::path file;
        bool inConfigFolder;
    };
    // The rows fix an order of precedence. An install folder or a foreign owner leads to the
    // configuration folder even with a file beside the program. In the runner's own folder a file
    // or a link beside it wins, dangling or not, and only a read-only folder with nothing beside
    // sends the file away. An empty or relative XDG_CONFIG_HOME counts as unset.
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
        // Lives for one row, so a value set here cannot reach the next; null also hides a value
        // from the environment the tests run in.
        ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
        // The row before may have left bin at 0555, where an ordinary user can neither remove nor
        // create entries.
        fs::permissions(bin, perms::owner_all, fs::perm_options::add);
        fs::remove(bin / "zandrel32.INI");
        if (c.existing == "file") WriteBytes(bin / "zandrel32.INI", kOld);
        if (c.existing == "link") fs::create_symlink("/nowhere/zandrel32.INI", bin / "zandrel32.INI");
        if (RunningAsRoot()) {
            const uid_t runner = c.asRoot ? 0 : TestUser();
            // kOtherUser needs an owner who is not the runner: kNobody when root runs the row,
            // 12345 when the test user does.
            const uid_t owner = c.owner == Owner::kUser ? runner : c.owner == Owner::kRoot ? 0
                                                                : runner == 0 ? kNobody : 12345;
            ASSERT_EQ(::chown(bin.c_str(), owner, owner), 0);
        }
        // Comes after the file or link is made, because a read-only folder would refuse them to an
        // ordinary user.
        fs::permissions(bin, c.folderPerms);
        const std::vector<fs::path> installs = c.installFolder ? std::vector<fs::path>{bin} : std::vector<fs::path>{};
        // Path and flag are joined in one string, so a single comparison checks both, whether look
        // runs directly or through AsUser.
        auto look = [&] {
            const SettingsLocation where = settingsLocationFor(bin / "zandrel32", installs);
            return where.file.string() + (where.inConfigFolder ? " (config)" : "");
        };
        const std::string got = c.asRoot ? look() : AsUser(look);
        EXPECT_EQ(got, c.file.string() + (c.inConfigFolder ? " (config)" : "")) << c.name;
    }
    fs::permissions(bin, perms::owner_all, fs::perm_options::add);
    // Working out a location must not create .config; that waits for the first write.
    EXPECT_EQ(Entries(home), std::set<std::string>{}) << "looking created something";
}

TEST_F(SettingsFile, TheSystemsProgramFoldersAreInstallFolders) {
    ScopedVariable home("HOME", folder_.c_str());
    ScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
    for (const char* program : {"/usr/bin/zandrel32", "/usr/local/bin/zandrel32", "/bin/zandrel16"}) {
        const std::string ini = iniPathFor(fs::path(program).filename()).string();
        // No install list is passed here, so this checks the default folders.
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
    // With an empty path the name comes from the running executable, here the test program itself.
    EXPECT_EQ(unknown.file, config / iniPathFor(runningExecutable().filename())) << unknown.file;
    EXPECT_TRUE(unknown.inConfigFolder);
    // A bare name says nothing about the folder either.
    EXPECT_EQ(settingsLocationFor("zandrel32").file, config / "zandrel32.INI");
    // A relative path with a folder in it is treated like a bare name: only its last part is used.
    EXPECT_EQ(settingsLocationFor("bin/zandrel16").file, config / "zandrel16.INI");
}

}  // namespace
}  // namespace zandrel
