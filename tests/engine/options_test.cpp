// The two options in the settings file: read at start from their own
// section, written at shutdown in the same single replacement of the file
// as the other values, and never added to a file whose user has not turned
// them on.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/session/plain_ports.h"
#include "engine/session/session.h"
#include "engine/settings/settings_file.h"
#include "fixtures/files.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using fixtures::ReadBytes;

class OptionsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "zandrel-options-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ini_ = folder_ / "zandrel32.INI";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // One run on the file: start, the options changed as asked, a close by
    // the system at the same place; the options as read at start.
    Options Run(const std::string& before, std::optional<bool> onTop, std::optional<bool> mainKeyboard, int& renames) {
        std::ofstream(ini_, std::ios::binary) << before;
        WriteCalls calls;
        calls.rename = [&renames](int dir, const char* from, const char* to) {
            ++renames;
            return ::renameat(dir, from, dir, to);
        };
        PlainPorts ports;
        ports.left = 1500;
        ports.top = 1500;
        ProfileSettings settings(ini_, calls);
        Session calc(buildTexts32(), Ports{ports, ports, ports, ports, settings, ports, ports});
        calc.start();
        const Options read = calc.options();
        // The menu items turn an option on or off.
        if (onTop && *onTop != calc.options().alwaysOnTop) calc.perform(Command::AlwaysOnTop);
        if (mainKeyboard && *mainKeyboard != calc.options().mainKeyboard) calc.perform(Command::MainKeyboard);
        calc.perform(Command::SystemClose);
        return read;
    }

    fs::path folder_;
    fs::path ini_;
};

constexpr char kEarlier[] = "[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=1\r\nHIS=0\r\n";

TEST_F(OptionsFile, StoredOnlyOnceTurnedOnAndKeptUpToDate) {
    struct Case {
        const char* what;
        std::string before;
        bool onTopRead, mainKeyboardRead;
        std::optional<bool> onTop, mainKeyboard;
        std::string after;
    };
    const std::string earlier = kEarlier;
    const Case cases[] = {
        {"an earlier version's file: both off, the file as it was", earlier, false, false, {}, {}, earlier},
        {"always on top turned on", earlier, false, false, true, {}, earlier + "[OPTIONS]\r\nONTOP=1\r\n"},
        {"both turned on", earlier, false, false, true, true, earlier + "[OPTIONS]\r\nONTOP=1\r\nMAINKEYS=1\r\n"},
        {"both on, kept", earlier + "[OPTIONS]\r\nONTOP=1\r\nMAINKEYS=1\r\n", true, true, {}, {},
         earlier + "[OPTIONS]\r\nONTOP=1\r\nMAINKEYS=1\r\n"},
        {"turned off: stays in the file as 0", earlier + "[OPTIONS]\r\nONTOP=1\r\nMAINKEYS=1\r\n", true, true, false,
         {}, earlier + "[OPTIONS]\r\nONTOP=0\r\nMAINKEYS=1\r\n"},
        // The section where another version left it, with lines of its own.
        {"a section in the middle, with other keys",
         "[OPTIONS]\r\nONTOP = 1\r\nLATER=x\r\n[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=1\r\nHIS=0\r\n", true,
         false, {}, true,
         "[OPTIONS]\r\nONTOP = 1\r\nLATER=x\r\nMAINKEYS=1\r\n[INIT_XY]\r\nX=1500\r\nY=1500\r\n[INIT_MODE]\r\nHMS=1\r\nHIS=0\r\n"},
        {"a value the program never writes is off", earlier + "[OPTIONS]\r\nONTOP=yes\r\nMAINKEYS=2\r\n", false, false,
         {}, {}, earlier + "[OPTIONS]\r\nONTOP=0\r\nMAINKEYS=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int renames = 0;
        const Options read = Run(c.before, c.onTop, c.mainKeyboard, renames);
        EXPECT_EQ(read.alwaysOnTop, c.onTopRead);
        EXPECT_EQ(read.mainKeyboard, c.mainKeyboardRead);
        EXPECT_EQ(ReadBytes(ini_), c.after);
        EXPECT_LE(renames, 1);  // one replacement of the file, with every value
    }
}

TEST_F(OptionsFile, AFirstStartWritesNoOptions) {
    int renames = 0;
    const Options read = Run("", {}, {}, renames);
    EXPECT_FALSE(read.alwaysOnTop);
    EXPECT_FALSE(read.mainKeyboard);
    EXPECT_EQ(ReadBytes(ini_).find("OPTIONS"), std::string::npos);
}

}  // namespace
}  // namespace zandrel
