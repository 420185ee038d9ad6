// What the user sees of the windows, and what the settings file holds, when
// the program starts, when it ends, and while the main window is minimised
// and restored.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/settings/settings_file.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/files.h"

namespace zandrel::test {
namespace {

namespace fs = std::filesystem;
using fixtures::ReadBytes;
using fixtures::WriteBytes;

enum class Which { None, Main, History, About, Question };

const char* Name(Which w) {
    switch (w) {
        case Which::None: return "none";
        case Which::Main: return "main window";
        case Which::History: return "History";
        case Which::About: return "About box";
        case Which::Question: return "question box";
    }
    return "?";
}

struct Window {
    bool shown = false;
    float left = 0, top = 0;
};

// The screen as the user sees it: where the windows are, which show, which
// one is in front (the one last shown or brought forward), which one takes
// the keys, the boxes asked, whether the program ended; and the settings
// file as it was at the moments that tell the order apart.
class Screen : public TestPorts {
public:
    explicit Screen(fs::path settingsFile) : settingsFile_(std::move(settingsFile)) {}

    void placeMainWindow(float l, float t) override {
        TestPorts::placeMainWindow(l, t);
        main.left = l;
        main.top = t;
    }
    void showMainWindow() override {
        if (!everShown) {
            everShown = true;
            if (session) onTopWhenFirstShown = session->options().alwaysOnTop;
            // The window manager puts a new window where it likes.
            placeMainWindow(2000, 2000);
        }
        main.shown = true;
        minimized = false;
        front = active = Which::Main;
    }
    void placeHistoryWindow(float l, float t) override {
        history.left = l;
        history.top = t;
    }
    void showHistoryWindow() override {
        history.shown = true;
        front = active = Which::History;
    }
    void hideHistoryWindow() override {
        history.shown = false;
        gone(Which::History);
    }
    void closeHistoryWindow() override {
        if (history.shown) fileWhenHistoryWent = ReadBytes(settingsFile_);
        history.shown = false;
        gone(Which::History);
    }
    void showAboutBox(float l, float t) override {
        about = {true, l, t};
        front = active = Which::About;
    }
    void closeAboutBox() override {
        about.shown = false;
        gone(Which::About);
    }
    void focusEntryTarget() override { active = Which::Main; }
    std::optional<bool> askYesNo(Message question) override {
        fileWhenAsked = ReadBytes(settingsFile_);
        active = Which::Question;
        const std::optional<bool> answer = TestPorts::askYesNo(question);
        // Where the keys go once the box is closed is the program's to say.
        active = Which::None;
        return answer;
    }

    // The user minimises the main window (its title bar's button, the window
    // manager's key) and brings it back.
    void userMinimises() {
        minimized = true;
        main.shown = false;
        front = active = Which::None;
    }
    void userRestores() {
        minimized = false;
        main.shown = true;
    }

    const Session* session = nullptr;
    Window main, history, about;
    Which front = Which::None;
    Which active = Which::None;
    bool everShown = false;
    bool onTopWhenFirstShown = false;
    std::string fileWhenAsked = "(not asked)";
    std::string fileWhenHistoryWent = "(History did not go)";

private:
    // A window that goes leaves nothing in front and nothing taking the
    // keys until the program says what does.
    void gone(Which w) {
        if (front == w) front = Which::None;
        if (active == w) active = Which::None;
    }

    fs::path settingsFile_;
};

// A calculator over a real settings file in a folder of its own.
class Desk {
public:
    explicit Desk(const std::string& stored) {
        std::string pattern = (fs::path(::testing::TempDir()) / "zandrel-windows-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << std::strerror(errno);
        folder_ = pattern;
        file = folder_ / "zandrel32.INI";
        WriteBytes(file, stored);
        screen = std::make_unique<Screen>(file);
        settings = std::make_unique<ProfileSettings>(file);
        Screen& s = *screen;
        c = std::make_unique<Session>(buildTexts32(), Ports{s, s, s, s, *settings, s, s});
        s.session = c.get();
    }
    ~Desk() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    std::string File() const { return ReadBytes(file); }

    fs::path file;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<ProfileSettings> settings;
    std::unique_ptr<Session> c;

private:
    fs::path folder_;
};

TEST(WindowsAtStart, TheMainWindowAtItsStoredPlaceThenHistoryBesideItAndTheMainWindowActive) {
    Desk d("[INIT_XY]\r\nX=-255\r\nY=300\r\n[INIT_MODE]\r\nHIS=1\r\n[OPTIONS]\r\nONTOP=1\r\n");
    d.c->start();
    const Screen& s = *d.screen;
    // The options are read before the window first shows: it is above the
    // others from the start.
    EXPECT_TRUE(s.onTopWhenFirstShown);
    // A stored -255 stands for 0: the window goes to the left edge, and the
    // file says 0 from then on. It is placed again once shown: the window
    // manager's own choice for a new window does not stay.
    EXPECT_TRUE(s.main.shown);
    EXPECT_EQ(s.main.left, 0);
    EXPECT_EQ(s.main.top, 300);
    EXPECT_EQ(d.File(), "[INIT_XY]\r\nX=0\r\nY=300\r\n[INIT_MODE]\r\nHIS=1\r\n[OPTIONS]\r\nONTOP=1\r\n");
    // HIS 1: History opens 3500 twips right of the main window's left edge,
    // at its top; the main window comes forward again and takes the keys.
    EXPECT_TRUE(s.history.shown);
    EXPECT_EQ(s.history.left, 3500);
    EXPECT_EQ(s.history.top, 300);
    EXPECT_STREQ(Name(s.front), Name(Which::Main));
    EXPECT_STREQ(Name(s.active), Name(Which::Main));
    EXPECT_TRUE(s.questions.empty());
    EXPECT_TRUE(s.messages.empty());
}

TEST(WindowsAtEnd, TheSettingsAreStoredWhileTheOtherWindowsAreStillUpThenTheyGo) {
    const std::string stored = "[INIT_XY]\r\nX=1530\r\nY=-300\r\n[INIT_MODE]\r\nHMS=2\r\nHIS=1\r\n";
    struct Case {
        const char* how;
        bool answerYes;
        bool systemClose;
        bool asked, stored, windowsGo, ended;
    };
    const Case cases[] = {
        {"OFF answered Yes", true, false, true, true, true, true},
        {"OFF answered No", false, false, true, false, false, false},
        // The window system ends the program itself: no question.
        {"closed by the system", true, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Desk d(stored);
        d.c->start();
        d.c->perform(Command::About);
        Screen& s = *d.screen;
        ASSERT_TRUE(s.history.shown);
        ASSERT_TRUE(s.about.shown);
        // The window was moved and the mode changed since the start.
        s.placeMainWindow(1200, 450);
        d.c->perform(Command::SecondsMode);
        const std::string before = d.File();
        s.answerYes = c.answerYes;
        d.c->perform(c.systemClose ? Command::SystemClose : Command::Quit);

        EXPECT_EQ(ShownAll(s.questions), c.asked ? ShownAll({kQuitQuestionMessage}) : ShownAll({}));
        if (c.asked) {
            EXPECT_EQ(s.fileWhenAsked, before) << "nothing is stored while the question is up";
        }
        const std::string saved = "[INIT_XY]\r\nX=1200\r\nY=450\r\n[INIT_MODE]\r\nHMS=1\r\nHIS=1\r\n";
        EXPECT_EQ(d.File(), c.stored ? saved : before);
        if (c.windowsGo) {
            // HIS=1: History was open at the end, and the file held every
            // value by the time History went.
            EXPECT_EQ(s.fileWhenHistoryWent, saved);
        }
        EXPECT_EQ(s.history.shown, !c.windowsGo);
        EXPECT_EQ(s.about.shown, !c.windowsGo);
        EXPECT_EQ(s.ended, c.ended);
        EXPECT_TRUE(s.messages.empty());
        if (!c.windowsGo) {
            EXPECT_STREQ(Name(s.active), Name(Which::Main)) << "No gives the keys back to the main window";
        }
    }
}

TEST(MinimiseAndRestore, HistoryFollowsTheMainWindowByTheStoredHistorySetting) {
    struct Case {
        const char* storedHis;
        bool shownAtStart;
        bool hiddenByMinimise;
        Which frontAfterRestore;
    };
    const Case cases[] = {
        {"1", true, true, Which::History},
        // Without History the restore brings the main window forward.
        {"0", false, false, Which::Main},
        // Another stored value shows no History at the start; a restore
        // shows it (as for 1), a minimise does not hide it (as for 0).
        {"5", false, false, Which::History},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("HIS=") + c.storedHis);
        Desk d(std::string("[INIT_MODE]\r\nHIS=") + c.storedHis + "\r\n");
        d.c->start();
        Screen& s = *d.screen;
        EXPECT_EQ(s.history.shown, c.shownAtStart);
        const bool shownAfterRestore = c.storedHis != std::string("0");
        // Twice: the second minimise starts from what the first restore showed.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const bool shownBefore = s.history.shown;
            s.userMinimises();
            d.c->perform(Command::WindowStateChanged);
            EXPECT_EQ(s.history.shown, c.hiddenByMinimise ? false : shownBefore);
            s.userRestores();
            d.c->perform(Command::WindowStateChanged);
            EXPECT_EQ(s.history.shown, shownAfterRestore);
            EXPECT_STREQ(Name(s.front), Name(c.frontAfterRestore));
        }
        // Minimising never changes what is stored at the end.
        d.c->perform(Command::Quit);
        EXPECT_TEXT(ProfileSettings(d.file).readSetting(kSectionMode, u"HIS"), fromAscii(c.storedHis));
    }
}

}  // namespace
}  // namespace zandrel::test
