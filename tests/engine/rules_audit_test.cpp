// The order in which startup, shutdown and the main window's resize talk to
// the settings file and the windows. No other engine test follows these
// calls one by one.
#include <map>

#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// Ports that log every call to the settings file, the windows and the focus.
class LoggingPorts : public TestPorts {
public:
    void focusEntryTarget() override { log.push_back("focus"); }
    void placeMainWindow(float l, float t) override {
        TestPorts::placeMainWindow(l, t);
        log.push_back("place main " + Number(l) + "," + Number(t));
    }
    void showMainWindow() override { log.push_back("show main"); }
    void placeHistoryWindow(float l, float t) override {
        log.push_back("place history " + Number(l) + "," + Number(t));
    }
    void showHistoryWindow() override { log.push_back("show history"); }
    void hideHistoryWindow() override { log.push_back("hide history"); }
    void closeHistoryWindow() override { log.push_back("unload history"); }
    void closeAboutBox() override { log.push_back("unload about"); }
    void endProgram() override { log.push_back("end"); }
    std::optional<bool> askYesNo(Message question) override {
        log.push_back("ask");
        return TestPorts::askYesNo(question);
    }
    Text readSetting(const Text& section, const Text& key) override {
        log.push_back("read " + toUtf8(section + u"/" + key));
        return TestPorts::readSetting(section, key);
    }
    void writeSetting(const Text& section, const Text& key, const Text& value) override {
        log.push_back("write " + toUtf8(section + u"/" + key + u"=" + value));
        TestPorts::writeSetting(section, key, value);
    }

    std::vector<std::string> log;

private:
    static std::string Number(float v) { return std::to_string(static_cast<long>(v)); }
};

struct LoggedCalculator {
    // stored: "SECTION/KEY" -> value.
    explicit LoggedCalculator(const std::map<Text, Text>& stored) {
        for (const auto& [name, value] : stored) {
            const std::size_t slash = name.find(u'/');
            ports.set(name.substr(0, slash), name.substr(slash + 1), value);
        }
    }
    LoggingPorts ports;
    Session c{buildTexts32(), Ports{ports, ports, ports, ports, ports, ports, ports}};
};

TEST(StartupOrder, PositionTwiceThenModeThenTheHistoryWindowBesideTheMainWindow) {
    LoggedCalculator e({{u"INIT_XY/X", u"-255"}, {u"INIT_XY/Y", u"300"}, {u"INIT_MODE/HIS", u"1"}});
    e.c.start();
    const std::vector<std::string> expected = {
        // The options first: they say how the window is shown.
        "read OPTIONS/ONTOP", "read OPTIONS/MAINKEYS", "read OPTIONS/KEEPHISTORY",
        // Then start places and shows the window.
        "read INIT_XY/X", "write INIT_XY/X=0", "read INIT_XY/Y", "place main 0,300", "show main",
        // Then it reads the position once more, then the mode, then HIS.
        "read INIT_XY/X", "read INIT_XY/Y", "place main 0,300", "read INIT_MODE/HMS", "read INIT_MODE/HIS",
        // HIS 1: the History window opens 3500 twips right of the main
        // window's left edge, the main window is shown again and takes the
        // focus; no rendering moves the focus while the program starts.
        "place history 3500,300", "show history", "show main", "focus",
    };
    EXPECT_EQ(e.ports.log, expected);
    EXPECT_EQ(e.c.historySetting(), 1);
}

TEST(ShutdownOrder, SettingsAreWrittenOnceBeforeTheOtherWindowsGo) {
    const std::vector<std::string> writes = {
        "write INIT_XY/X=1530", "write INIT_XY/Y=-300", "write INIT_MODE/HMS=2", "write INIT_MODE/HIS=1",
    };
    struct Case {
        const char* how;
        bool answerYes;
        bool systemClose;
        std::vector<std::string> log;
    };
    std::vector<std::string> quit = {"ask"};
    quit.insert(quit.end(), writes.begin(), writes.end());
    quit.insert(quit.end(), {"unload history", "unload about", "end"});
    std::vector<std::string> close = writes;
    close.insert(close.end(), {"unload history", "unload about"});
    const Case cases[] = {
        {"OFF answered Yes", true, false, quit},
        {"OFF answered No", false, false, {"ask", "focus"}},
        {"closed by the system", true, true, close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        LoggedCalculator e({{u"INIT_XY/X", u"1530"}, {u"INIT_XY/Y", u"-300"}, {u"INIT_MODE/HMS", u"2"},
                            {u"INIT_MODE/HIS", u"1"}});
        e.c.start();
        e.ports.log.clear();
        e.ports.answerYes = c.answerYes;
        if (c.systemClose) e.c.perform(Command::SystemClose);
        else e.c.perform(Command::Quit);
        EXPECT_EQ(e.ports.log, c.log);
        EXPECT_EQ(e.c.historySetting(), c.answerYes ? 0 : 1);
    }
}

TEST(ResizeOrder, TheHistoryWindowFollowsTheMainWindowByHisVisible) {
    struct Case {
        const char16_t* storedHis;
        std::int16_t hisVisible;
        std::vector<std::string> minimised;
        std::vector<std::string> restored;
    };
    const Case cases[] = {
        {u"1", 1, {"hide history"}, {"show history"}},
        {u"0", 0, {}, {"show main"}},
        // Another stored value shows nothing at startup; a restore shows the
        // window (not 0), a minimise does not hide it (not 1).
        {u"5", 5, {}, {"show history"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.storedHis));
        LoggedCalculator e(std::map<Text, Text>{{u"INIT_MODE/HIS", c.storedHis}});
        e.c.start();
        ASSERT_EQ(e.c.historySetting(), c.hisVisible);
        e.ports.log.clear();
        e.ports.minimized = true;
        e.c.perform(Command::WindowStateChanged);
        EXPECT_EQ(e.ports.log, c.minimised);
        EXPECT_EQ(e.c.historySetting(), c.hisVisible) << "minimising keeps the History setting";
        e.ports.log.clear();
        e.ports.minimized = false;
        e.c.perform(Command::WindowStateChanged);
        EXPECT_EQ(e.ports.log, c.restored);
    }
}

}  // namespace
}  // namespace zandrel::test
