// Startup and shutdown against a settings file in a fresh folder.
#include "fixtures/desktop_fixture.h"

#include <functional>
#include <utility>

namespace zandrel::gui::testing {
namespace {

using K = Command;

// The start itself creates no file. It first appears when Quit is answered yes, and then holds
// both sections, with the 0 defaults written out.
TEST(StartupTest, FirstStartWithoutAFile) {
    Session s;
    EXPECT_EQ(s.mainWindow().pos(), QPoint(0, 0));
    EXPECT_TRUE(s.mainWindow().isVisible());
    EXPECT_EQ(s.mainWindow().modeName()->text(), QStringLiteral("H:M:S-Auto"));
    EXPECT_EQ(s.mainWindow().title()->text(), QStringLiteral("Zandrel 32bit "));
    EXPECT_EQ(s.mainWindow().windowTitle(), QStringLiteral("Zandrel 32bit "));
    EXPECT_EQ(s.desk.historyWindow(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
    EXPECT_FALSE(s.iniExists());

    // Set before the click, because the quit question is answered while Quit is still being
    // handled.
    s.boxes.answerYes = true;
    s.clickFunction(Command::Quit);
    EXPECT_TRUE(s.desk.ended());
    EXPECT_EQ(s.iniText(), "[INIT_XY]\nX=0\nY=0\n[INIT_MODE]\nHMS=0\nHIS=0\n");
}

// The file holds twips, 15 to a pixel: 1530 / 15 = 102 and 2595 / 15 = 173. Section and key names
// match in any case, and text after the number is ignored.
TEST(StartupTest, MainWindowTakesTheStoredPlace) {
    struct Case {
        const char* ini;
        QPoint place;
    };
    // X=9999999 is 666666 pixels, pulled back to 800 - 216 (the window's width) = 584. X=-255
    // would be -17 pixels, which hides only a few columns of the title strip and so would be kept
    // by the placement rule; the expected 0 comes from the special treatment of -255, applied to X
    // and Y separately.
    const Case cases[] = {
        {"[INIT_XY]\nX=1530\nY=2595\n", {102, 173}},
        {"[init_xy]\nx= 1500 twips\ny=750\n", {100, 50}},
        {"[INIT_XY]\nX=-1500\nY=-300\n", {0, 0}},     // the title strip partly off: onto the screen
        {"[INIT_XY]\nX=9999999\nY=45\n", {584, 3}},   // far right of the 800x600 screen: its right edge
        {"[INIT_XY]\nX=-255\nY=750\n", {0, 50}},
        {"[INIT_XY]\nX=1500\nY=-255\n", {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        Session s(c.ini);
        EXPECT_EQ(s.mainWindow().pos(), c.place);
    }
}

TEST(StartupTest, StoredMinus255IsReplacedByZeroInTheFileAtOnce) {
    Session s("[INIT_XY]\nX=-255\nY=750\n");
    // Compared straight after the start, with no Quit: the correction does not wait for shutdown,
    // and Y, which needed none, is not rewritten.
    EXPECT_EQ(s.iniText(), "[INIT_XY]\nX=0\nY=750\n");
    // Read twice during startup; the second read finds 0 already.
    EXPECT_EQ(s.settings.writes, std::vector<std::string>{"X=0"});
}

// HMS holds the mode: 0 is H:M:S-Auto, 1 seconds, 2 H:M:S-Unit. Seconds mode shows no mode name
// and a plain 0 without the degree and minute marks.
TEST(StartupTest, StoredSecondsModeStartsInIt) {
    Session s("[INIT_MODE]\nHMS=1\n");
    EXPECT_EQ(s.mainWindow().modeName()->text(), QString());
    EXPECT_EQ(s.shownValue(), shown(u"·············0·"));
    EXPECT_TRUE(s.mainWindow().key(K::Percent)->isEnabled());
    EXPECT_TRUE(s.mainWindow().key(K::Root)->isEnabled());
    // Switching between Auto and Unit has no meaning in seconds mode, so the key keeps its caption
    // but is dimmed.
    KeyFaceWidget* autoUnit = s.mainWindow().key(K::AutoUnit);
    EXPECT_EQ(autoUnit->caption(), QStringLiteral("Auto>Unit"));
    EXPECT_FALSE(autoUnit->isEnabled());
    EXPECT_EQ(autoUnit->captionColour(), QColor(0xC0, 0xC0, 0xC0));
}

TEST(StartupTest, StoredOpenHistoryWindowOpensBesideTheMainWindow) {
    struct Case {
        const char* ini;
        bool shown;
    };
    const Case cases[] = {
        {"[INIT_XY]\nX=1500\nY=750\n[INIT_MODE]\nHIS=1\n", true},
        {"[INIT_XY]\nX=1500\nY=750\n[INIT_MODE]\nHIS=0\n", false},
        {"[INIT_XY]\nX=1500\nY=750\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        Session s(c.ini);
        // History is shown right after the main window's first frame.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.mainWindow().paintedOnce(); }));
        // Lets work queued behind the first frame run, so that a History window wrongly opened for
        // HIS=0 or a missing HIS would also be seen.
        QCoreApplication::processEvents();
        const bool shown = s.desk.historyWindow() && s.desk.historyWindow()->isVisible();
        EXPECT_EQ(shown, c.shown);
        if (shown) {
            // The offset of 3500 twips is divided as an integer: 3500 / 15 = 233, so History
            // stands at x = 333, where the 800 pixel screen has room for it.
            EXPECT_EQ(s.desk.historyWindow()->pos(), QPoint(100 + 3500 / 15, 50));
            // Only the fact that the window was open is stored, not its lines.
            EXPECT_EQ(s.desk.historyWindow()->list()->count(), 0);
            EXPECT_TRUE(s.mainWindow().isActiveWindow());
            EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
        }
    }
}

// Runs a function when the first paint event reaches the watched widget.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(std::function<void()> atFirstPaint) : atFirstPaint_(std::move(atFirstPaint)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // The member is emptied before the function runs, so a later paint, or one caused by the
        // function itself, does not run it again.
        if (event->type() == QEvent::Paint && atFirstPaint_) std::exchange(atFirstPaint_, nullptr)();
        // The event goes on to the widget; returning true would swallow the first frame.
        return false;
    }

private:
    std::function<void()> atFirstPaint_;
};

// The main window's first frame pays for no History window: it is built
// after that frame, where it would have been placed.
TEST(StartupTest, StoredOpenHistoryWindowIsBuiltAfterTheMainWindowsFirstFrame) {
    application();
    QTemporaryDir dir;
    const std::filesystem::path ini = std::filesystem::path(dir.path().toStdString()) / "zandrel32.INI";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the settings are read.
    std::ofstream(ini, std::ios::binary) << "[INIT_XY]\nX=1500\nY=750\n[INIT_MODE]\nHIS=1\n";
    RecordingSettings settings(ini);
    WidgetMirror desk(buildTexts32(), settings);
    // Whether the History window exists when the main window's first paint
    // is delivered.
    std::optional<bool> historyAtFirstPaint;
    FirstPaintWatch watch([&] { historyAtFirstPaint = desk.historyWindow() != nullptr; });
    desk.mainWindow().installEventFilter(&watch);
    desk.start();
    EXPECT_EQ(desk.historyWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.historyWindow() && desk.historyWindow()->isVisible(); }));
    EXPECT_EQ(historyAtFirstPaint, std::optional<bool>(false));
    EXPECT_EQ(desk.historyWindow()->pos(), QPoint(100 + 3500 / 15, 50));
    EXPECT_TRUE(desk.mainWindow().isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), desk.mainWindow().focusTarget());
}

// The place goes back to twips unchanged (100 * 15 = 1500), and HIS=1 records that History was
// open when Quit was confirmed, before the windows were closed.
TEST(ShutdownTest, OffWritesTheFourSettingsInOrderAndClosesEveryWindow) {
    Session s("[INIT_XY]\nX=1500\nY=750\n");
    s.click(K::SecondsMode);  // seconds mode
    s.clickFunction(Command::History);
    s.clickFunction(Command::About);
    s.boxes.answerYes = true;
    s.clickFunction(Command::Quit);
    ASSERT_EQ(s.boxes.shown.size(), 1u);
    EXPECT_EQ(s.boxes.shown[0].text, QStringLiteral("終了します．よろしいですか?"));
    EXPECT_EQ(s.settings.writes, (std::vector<std::string>{"X=1500", "Y=750", "HMS=1", "HIS=1"}));
    EXPECT_TRUE(s.desk.ended());
    EXPECT_EQ(s.desk.historyWindow(), nullptr);
    EXPECT_EQ(s.desk.aboutBox(), nullptr);
    EXPECT_FALSE(s.mainWindow().isVisible());
}

// The boxes answer No unless answerYes is set. The pending addition must survive the question.
TEST(ShutdownTest, OffAnsweredNoChangesNothing) {
    Session s;
    s.click({K::Digit4, K::Add});
    s.clickFunction(Command::Quit);
    ASSERT_EQ(s.boxes.shown.size(), 1u);
    EXPECT_TRUE(s.boxes.shown[0].yesNo);
    EXPECT_FALSE(s.desk.ended());
    EXPECT_TRUE(s.settings.writes.empty());
    EXPECT_FALSE(s.iniExists());
    EXPECT_EQ(s.mainWindow().operatorSymbol()->text(), QStringLiteral("＋"));
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
}

// Closing the window skips the question but stores the same four values in the same order; HMS=2
// goes from the file to the mode and back.
TEST(ShutdownTest, SystemCloseWritesTheSettingsWithoutAsking) {
    Session s("[INIT_MODE]\nHMS=2\n");
    s.mainWindow().close();
    EXPECT_TRUE(s.boxes.shown.empty());
    EXPECT_TRUE(s.desk.ended());
    EXPECT_EQ(s.settings.writes, (std::vector<std::string>{"X=0", "Y=0", "HMS=2", "HIS=0"}));
}

// The X under [Other] is left alone although its name matches. HMS is changed in its own line, and
// the missing HIS is added at the end of its section with the file's CRLF ending.
TEST(ShutdownTest, LinesThatAreNotOursStayByteForByte) {
    const std::string ini =
        "; kept as it is\r\n"
        "[Other]\r\n"
        "X=12\r\n"
        "[INIT_XY]\r\n"
        "X=1500\r\n"
        "Colour=red\r\n"
        "Y=750\r\n"
        "\r\n"
        "[INIT_MODE]\r\n"
        "HMS=0\r\n"
        "Extra = yes\r\n";
    Session s(ini);
    s.boxes.answerYes = true;
    s.click(K::AutoUnit);  // H:M:S-Unit
    s.clickFunction(Command::Quit);
    EXPECT_EQ(s.iniText(),
              "; kept as it is\r\n"
              "[Other]\r\n"
              "X=12\r\n"
              "[INIT_XY]\r\n"
              "X=1500\r\n"
              "Colour=red\r\n"
              "Y=750\r\n"
              "\r\n"
              "[INIT_MODE]\r\n"
              "HMS=2\r\n"
              "Extra = yes\r\n"
              "HIS=0\r\n");
}

TEST(ShutdownTest, NextStartRestoresWhatTheLastRunStored) {
    QTemporaryDir dir;
    const std::filesystem::path ini = std::filesystem::path(dir.path().toStdString()) / "zandrel32.INI";
    std::ofstream(ini) << "[INIT_XY]\nX=1500\nY=750\n";
    {
        application();
        ProfileSettings settings(ini);
        AnsweredBoxes boxes;
        boxes.answerYes = true;
        WidgetMirror desk(buildTexts32(), settings, {.boxes = &boxes});
        desk.start();
        desk.functionClicked(Command::History);
        desk.functionClicked(Command::Quit);
    }
    ProfileSettings settings(ini);
    WidgetMirror desk(buildTexts32(), settings);
    desk.start();
    EXPECT_EQ(desk.mainWindow().pos(), QPoint(100, 50));
    // Built and shown after the main window's first frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.historyWindow() && desk.historyWindow()->isVisible(); }));
}

}  // namespace
}  // namespace zandrel::gui::testing
