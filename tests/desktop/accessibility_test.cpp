// The windows through Qt Accessibility, as assistive technology queries
// them: the keys' press action, names, states and keyboard keys, the
// display read in words where the focus rests, the announcements a screen
// reader speaks, and the tree's roles. (tests/a11y/ checks them over AT-SPI
// on Xvfb, and with Orca itself.)
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QListWidget>
#include <QMessageBox>

#include "fixtures/desktop_fixture.h"
#include "desktop/accessibility.h"
#include "desktop/history_window.h"
#include "engine/messages.h"

namespace zandrel::gui::testing {
namespace {

QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

QAccessibleInterface* displayOf(Session& s) { return of(s.mainWindow().focusTarget()); }

QString displayText(Session& s) { return displayOf(s)->textInterface()->text(0, -1); }

// The press goes through the action as a screen reader's would; it runs
// once the action has returned, from the event loop.
void press(Session& s, Command key) {
    QAccessibleInterface* face = of(s.mainWindow().key(key));
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
}

// What is announced after each key.
std::vector<QString> announcementsFor(Session& s, std::initializer_list<Command> keys) {
    std::vector<QString> said;
    for (Command k : keys) {
        press(s, k);
        said.push_back(lastAnnouncement(s.mainWindow()));
    }
    return said;
}

TEST(AccessibilityTest, PressActionsComputeLikeClicksAndKeepTheFocus) {
    Session s;
    EXPECT_EQ(of(s.mainWindow().key(Command::Add))->role(), QAccessible::Button);
    EXPECT_EQ(displayText(s), QStringLiteral("Automatic entry, 0 seconds"));
    press(s, Command::Digit1);
    press(s, Command::Digit3);
    press(s, Command::Digit0);
    press(s, Command::Digit0);
    press(s, Command::Add);
    press(s, Command::Digit4);
    press(s, Command::Digit5);
    press(s, Command::Equals);
    EXPECT_EQ(displayText(s), QStringLiteral("Automatic entry, equals 13 minutes 45 seconds"));
    EXPECT_EQ(displayOf(s)->text(QAccessible::Value), displayText(s));
    EXPECT_EQ(s.mainWindow().key(Command::Equals)->shownFace(), Face::Released);  // released after the press
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());

    // An unavailable key is reported so, and its action does nothing.
    QAccessibleInterface* percent = of(s.mainWindow().key(Command::Percent));
    EXPECT_TRUE(percent->state().disabled);
    press(s, Command::Percent);
    EXPECT_EQ(displayText(s), QStringLiteral("Automatic entry, equals 13 minutes 45 seconds"));
}

// The answer to the tool's call comes first: a press that opens a message
// box would otherwise keep the tool waiting until the box is closed.
TEST(AccessibilityTest, APressRunsAfterTheActionHasReturned) {
    Session s;
    for (Command k : {Command::Digit1, Command::Divide, Command::Digit0}) press(s, k);
    of(s.mainWindow().key(Command::Equals))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(s.boxes.shown.empty());  // not yet: the action has only returned
    QCoreApplication::processEvents();
    ASSERT_EQ(s.boxes.shown.size(), 1u);
    EXPECT_EQ(s.boxes.shown[0].text, QString::fromStdU16String(kDivisionByZeroMessage));

    of(s.mainWindow().functionButton(Command::Quit))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(s.boxes.shown.size(), 1u);
    QCoreApplication::processEvents();
    ASSERT_EQ(s.boxes.shown.size(), 2u);
    EXPECT_TRUE(s.boxes.shown[1].yesNo);  // the quit question, answered No
}

TEST(AccessibilityTest, EveryKeyThatChangesTheDisplayIsAnnouncedInWords) {
    Session s;
    EXPECT_EQ(lastAnnouncement(s.mainWindow()), QString());  // the window is read when it is shown
    const std::vector<QString> said =
        announcementsFor(s, {Command::Digit1, Command::Digit3, Command::Digit0, Command::Digit0, Command::Add, Command::Digit4,
                             Command::Digit5, Command::Equals, Command::SecondsMode, Command::SecondsMode});
    const std::vector<QString> expected = {
        "1 second",
        "13 seconds",
        "1 minute 30 seconds",
        "13 minutes",
        "13 minutes plus",
        "plus 4 seconds",
        "plus 45 seconds",
        "equals 13 minutes 45 seconds",
        "Seconds mode, equals 825 seconds",
        "Automatic entry, equals 13 minutes 45 seconds",
    };
    EXPECT_EQ(said, expected);
    EXPECT_EQ(displayText(s), QStringLiteral("Automatic entry, equals 13 minutes 45 seconds"));
    press(s, Command::SecondsMode);
    EXPECT_EQ(displayText(s), QStringLiteral("Seconds mode, equals 825 seconds"));  // the mode is named in seconds mode too
}

TEST(AccessibilityTest, TheAboutBoxIsAnnouncedAndTheClocksTicksAreNot) {
    Session s;
    s.clickFunction(Command::About);
    EXPECT_EQ(lastAnnouncement(s.mainWindow()), QStringLiteral("About Zandrel 32bit, Ver. 3.2, For Windows95,WindowsNT"));
    s.clickFunction(Command::About);
    EXPECT_EQ(lastAnnouncement(s.mainWindow()), QStringLiteral("About closed"));

    // The clock the idle timer brings up changes the display every tick;
    // those changes are read from the display, never announced.
    s.desk.idleTimerFired();
    const QString atClock = lastAnnouncement(s.mainWindow());
    EXPECT_TRUE(displayText(s).startsWith(QStringLiteral("Clock 05-28-1997 14:03:09"))) << displayText(s).toStdString();
    s.clock.time = DateTime{1997, 5, 28, 14, 3, 10};
    s.desk.idleTimerFired();
    EXPECT_EQ(displayText(s), QStringLiteral("Clock 05-28-1997 14:03:10"));
    EXPECT_EQ(lastAnnouncement(s.mainWindow()), atClock);
}

TEST(AccessibilityTest, NamesAndKeyboardKeys) {
    Session s;
    const auto name = [&](Command k) { return of(s.mainWindow().key(k))->text(QAccessible::Name); };
    const auto binding = [&](QObject* o) {
        QAccessibleActionInterface* action = of(o)->actionInterface();
        return action->keyBindingsForAction(QAccessibleActionInterface::pressAction());
    };
    EXPECT_EQ(name(Command::Digit7), QStringLiteral("7"));
    EXPECT_EQ(name(Command::ClearAll), QStringLiteral("All clear"));
    EXPECT_EQ(name(Command::AutoUnit), QStringLiteral("Switch to unit entry"));
    EXPECT_EQ(name(Command::SecondsMode), QStringLiteral("Switch to seconds"));
    EXPECT_EQ(of(s.mainWindow().functionButton(Command::Copy))->text(QAccessible::Name), QStringLiteral("Copy"));
    press(s, Command::AutoUnit);
    EXPECT_EQ(name(Command::AutoUnit), QStringLiteral("Switch to automatic entry"));
    press(s, Command::SecondsMode);
    EXPECT_EQ(name(Command::SecondsMode), QStringLiteral("Switch to hours, minutes and seconds"));
    // Started in H:M:S-Unit (or seconds mode after it), the mode keys say the way back at once.
    struct Start {
        const char* ini;
        const char* autoUnit;
        const char* secondsMode;
    };
    for (const Start& c : {Start{"[INIT_MODE]\nHMS=2\n", "Switch to automatic entry", "Switch to seconds"},
                           Start{"[INIT_MODE]\nHMS=1\n", "Switch to unit entry", "Switch to hours, minutes and seconds"}}) {
        Session started(c.ini);
        const auto startedName = [&](Command k) { return of(started.mainWindow().key(k))->text(QAccessible::Name); };
        EXPECT_EQ(startedName(Command::AutoUnit), QString::fromUtf8(c.autoUnit)) << c.ini;
        EXPECT_EQ(startedName(Command::SecondsMode), QString::fromUtf8(c.secondsMode)) << c.ini;
    }

    // The keyboard key of each key, as the accelerator of its press.
    EXPECT_EQ(binding(s.mainWindow().key(Command::Add)), QStringList{";;keypad plus"});
    EXPECT_EQ(binding(s.mainWindow().key(Command::Digit7)), QStringList{";;keypad 7"});
    EXPECT_EQ(binding(s.mainWindow().key(Command::Hours)), QStringList{";;H"});
    EXPECT_EQ(binding(s.mainWindow().key(Command::Equals)), QStringList{";;Enter"});
    EXPECT_EQ(binding(s.mainWindow().functionButton(Command::History)), QStringList{";;L"});
    EXPECT_EQ(binding(s.mainWindow().functionButton(Command::Minimize)), QStringList{});
    // Keys never take the focus from the display.
    EXPECT_FALSE(of(s.mainWindow().functionButton(Command::Copy))->state().focusable);
}

TEST(AccessibilityTest, TheTreeHasFramesOneDisplayAndAlerts) {
    Session s;
    QAccessibleInterface* window = of(&s.mainWindow());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(displayOf(s)->role(), QAccessible::StatusBar);
    EXPECT_EQ(displayOf(s)->text(QAccessible::Name), QStringLiteral("Display"));
    EXPECT_EQ(displayOf(s)->rect().size(), s.mainWindow().displayBack()->size());
    // The labels the display is drawn with are not in the tree.
    for (int i = 0; i < window->childCount(); ++i) {
        QObject* child = window->child(i)->object();
        for (QObject* drawn : {static_cast<QObject*>(s.mainWindow().displayBack()), static_cast<QObject*>(s.mainWindow().value()),
                               static_cast<QObject*>(s.mainWindow().sign()), static_cast<QObject*>(s.mainWindow().operatorSymbol()),
                               static_cast<QObject*>(s.mainWindow().modeName())})
            EXPECT_NE(child, drawn);
        EXPECT_EQ(window->indexOfChild(window->child(i)), i);
    }
    EXPECT_EQ(window->childCount(), 2 + 1 + 5 + kKeypadKeyCount);  // title, minimise, display, function keys, keys
    // The announcement lies in the display.
    ASSERT_EQ(displayOf(s)->childCount(), 1);
    EXPECT_EQ(displayOf(s)->child(0)->role(), QAccessible::Notification);
    EXPECT_EQ(displayOf(s)->child(0)->parent()->object(), s.mainWindow().focusTarget());

    s.clickFunction(Command::History);
    ASSERT_NE(s.desk.historyWindow(), nullptr);
    EXPECT_EQ(of(s.desk.historyWindow())->role(), QAccessible::Window);

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zandrel"), QStringLiteral("text"), QMessageBox::Ok);
    EXPECT_EQ(of(&box)->role(), QAccessible::AlertMessage);
    EXPECT_EQ(of(&box)->text(QAccessible::Name), QStringLiteral("Zandrel"));
}

TEST(AccessibilityTest, HistoryLinesAreReadInWords) {
    Session s;
    s.clickFunction(Command::History);
    for (Command k : {Command::Digit1, Command::Digit3, Command::Digit0, Command::Digit0, Command::Add, Command::Digit4, Command::Digit5,
                    Command::Equals})
        press(s, k);
    QListWidget* list = s.desk.historyWindow()->list();
    QStringList spoken;
    for (int i = 0; i < list->count(); ++i) spoken << list->item(i)->data(Qt::AccessibleTextRole).toString();
    EXPECT_EQ(spoken, (QStringList{"13 minutes plus", "45 seconds equals", "13 minutes 45 seconds", "separator"}));
    // The same through the list's interface, as a screen reader asks.
    QAccessibleInterface* items = of(list);
    QStringList names;
    for (int i = 0; i < items->childCount(); ++i) names << items->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(names.contains(QStringLiteral("13 minutes 45 seconds"))) << names.join(u'|').toStdString();
}

}  // namespace
}  // namespace zandrel::gui::testing
