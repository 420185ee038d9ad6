// The context menus, offscreen: what they list, what each item does, and
// that opening and closing one changes nothing.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "desktop/context_menu.h"
#include "desktop/translations.h"
#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

// The items of a menu as "text<TAB>shortcut", "-" for a separator, a
// submenu's title followed by ">", a check item's state by [x] or [ ].
QStringList itemsOf(const QMenu* menu) {
    QStringList items;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            items << QStringLiteral("-");
            continue;
        }
        QString item = a->text();
        if (a->isCheckable()) item = (a->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + item;
        // The tab parts the text from the shortcut, so the Japanese test can cut the shortcut off
        // again with section(). The marks after it come in a fixed order: submenu, then disabled.
        if (!a->shortcut().isEmpty()) item += u'\t' + a->shortcut().toString();
        if (a->menu()) item += QStringLiteral(" >");
        if (!a->isEnabled()) item += QStringLiteral(" (off)");
        items << item;
    }
    return items;
}

// A test before this one may have ended a session (QCoreApplication::exit),
// after which every nested event loop (a menu's, a box's) returns at once;
// a run of the application's loop clears that.
void allowEventLoops() {
    // The zero timer is queued before exec() starts, so the loop ends on its first round instead
    // of blocking the test.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// If no pop-up opens, menus stays empty and at keeps its default (0, 0), so a test checks the size
// of menus before it relies on at.
struct Seen {
    QList<QStringList> menus;  // each pop-up that opened, in order
    QPoint at;                 // where the first one opened
};

// Runs open, which opens a menu, and presses the keys one by one on the
// pop-up that has the keyboard at that moment (Escape once none are left).
Seen useMenu(const std::function<void()>& open, QList<Qt::Key> keys) {
    // This has to come before open(): a menu whose event loop returned at once would close before
    // a key could reach it.
    allowEventLoops();
    Seen seen;
    QTimer poll;
    poll.setInterval(5);
    // Compared by address to notice a change of pop-up. A menu that gets the keyboard back after
    // its submenu closes differs from last and is recorded a second time.
    QWidget* last = nullptr;
    // open() does not return while a menu runs its own event loop, so the keys have to come from a
    // timer that fires inside that loop.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        if (popup != last) {
            last = popup;
            if (seen.menus.isEmpty()) seen.at = popup->pos();
            // The items are read before the key below is pressed, so check marks and texts are
            // those the menu opened with.
            seen.menus << itemsOf(popup);
        }
        // One key per tick gives a submenu time to open or close before the next key picks its
        // target. The Escape at the end closes what is still open, which lets open() return.
        QTest::keyClick(popup, keys.isEmpty() ? Qt::Key_Escape : keys.takeFirst());
    });
    poll.start();
    open();
    QCoreApplication::processEvents();
    return seen;
}

void rightClickOnDisplay(Session& s) {
    QLabel* value = s.mainWindow().value();
    // The click goes to the native window, not to the label, so Qt finds the widget under the
    // point itself and also makes the context menu request that belongs to a right click.
    QTest::mouseClick(s.mainWindow().windowHandle(), Qt::RightButton, {}, value->geometry().center());
}

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

TEST(ContextMenuTest, ListsItsItemsWithTheirShortcutsAndEscapeChangesNothing) {
    Session s;
    s.click({Command::Digit1, Command::Digit3, Command::Digit0, Command::Digit0, Command::Add});
    const QString before = s.shownValue();
    // Y is the mnemonic of "Cop&y as" and opens the submenu. The first Escape closes just the
    // submenu, the second the menu itself, which makes three recordings.
    const Seen seen = useMenu([&] { rightClickOnDisplay(s); }, {Qt::Key_Y, Qt::Key_Escape, Qt::Key_Escape});
    ASSERT_EQ(seen.menus.size(), 3);  // the menu, Copy as, the menu again
    const QStringList main = {
        "&Copy\tC", "Cop&y as >", "&Paste\tCtrl+V", "&Now\tN", "Wrap &to a day\tW", "-", "Copy &History",
        "&Save History as CSV…", "Clea&r History", "-", "[ ] Al&ways on top", "[ ] Type with the main &keyboard",
        "[ ] K&eep History", "-", "H&istory\tL", "Cl&ock\tT", "A&bout\tA", "-", "&Quit\tF",
    };
    // The ampersands matter to the other tests: the letter after each one is the key they press to
    // choose that item.
    EXPECT_EQ(seen.menus[0], main);
    const QStringList copyAs = {"&Duration (H:MM:SS.hh)", "&Seconds",           "Decimal &hours",
                                "Decimal &minutes",       "&Time of day (HH:MM:SS)", "D&ays and time (1d 03:46:40.00)"};
    EXPECT_EQ(seen.menus[1], copyAs);
    EXPECT_EQ(s.shownValue(), before);
    EXPECT_EQ(s.mainWindow().operatorSymbol()->text(), QStringLiteral("＋"));
    EXPECT_TRUE(s.boxes.shown.empty());
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
    // The items' shortcuts are only shown: C still copies, once the menu is closed.
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_C);
    EXPECT_EQ(clipboardText(), QStringLiteral("1300"));
}

TEST(ContextMenuTest, NoMenuOnAKeyWhichTheRightButtonPresses) {
    Session s;
    const Seen seen = useMenu([&] { s.click(Command::Digit7, Qt::RightButton); }, {});
    EXPECT_TRUE(seen.menus.isEmpty());
    const Seen onFunctionKey = useMenu([&] { s.clickFunction(Command::Copy, Qt::RightButton); }, {});
    EXPECT_TRUE(onFunctionKey.menus.isEmpty());
    // The panel beside the keys has one.
    const Seen onPanel = useMenu(
        [&] { QTest::mouseClick(s.mainWindow().windowHandle(), Qt::RightButton, {}, QPoint(4, 200)); }, {});
    EXPECT_EQ(onPanel.menus.size(), 1);
    // The 7 comes from the right click on the digit key at the start. The right click on the Copy
    // key and the panel's menu, closed by Escape, have left it alone.
    EXPECT_EQ(s.shownValue(), shown(u"·····°··’·7.00”"));
}

TEST(ContextMenuTest, FromTheKeyboardTheMenuOpensAtTheDisplay) {
    Session s;
    QLabel* display = s.mainWindow().displayBack();
    // height() is one past the display's last pixel row, so the point is directly under its left
    // edge. It is in screen coordinates, as is the pos() of a pop-up.
    const QPoint below = display->mapToGlobal(QPoint(0, display->height()));
    // Shift+F10, and the Menu key (the platform sends the request for it).
    const Seen shiftF10 = useMenu([&] { QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_F10, Qt::ShiftModifier); }, {});
    ASSERT_EQ(shiftF10.menus.size(), 1);
    EXPECT_EQ(shiftF10.at, below);
    const Seen menuKey = useMenu(
        [&] {
            // The request carries the mouse pointer's position, yet the menu has to open at the
            // display: a keyboard request must not follow the pointer.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
            QApplication::sendEvent(s.mainWindow().focusTarget(), &request);
        },
        {});
    ASSERT_EQ(menuKey.menus.size(), 1);
    EXPECT_EQ(menuKey.at, below);
    // The menu takes the keyboard while a key is still down, so this checks that no key of the
    // keypad is left held.
    EXPECT_EQ(s.desk.calculator().keypad().heldKey(), std::nullopt);
}

TEST(ContextMenuTest, CopyAsPutsEachFormOnTheClipboard) {
    struct Case {
        std::optional<std::string> ini;
        std::vector<Command> keys;
        QStringList forms;  // duration, seconds, hours, minutes
    };
    // With HMS=1 the session starts in seconds mode, so the last case types 5415.5 where the H:M:S
    // case types 13015.5 for the same length of time.
    const std::string secondsMode = "[INIT_MODE]\nHMS=1\n";
    // 1:30:15.5 is 3600 + 1800 + 15.5 = 5415.5 seconds. Divided by 3600 that is 1.5043055…,
    // rounded to 1.504306 hours; divided by 60 it is 90.258333 minutes. The second case subtracts
    // from 0 to get the negative value.
    const Case cases[] = {
        {std::nullopt, {}, {"0:00:00.00", "0", "0", "0"}},
        {std::nullopt,
         {Command::Digit0, Command::Subtract, Command::Digit1, Command::Digit3, Command::Digit0, Command::Digit1, Command::Digit5,
          Command::Point, Command::Digit5, Command::Equals},
         {"-1:30:15.50", "-5415.5", "-1.504306", "-90.258333"}},
        {secondsMode, {Command::Digit5, Command::Digit4, Command::Digit1, Command::Digit5, Command::Point, Command::Digit5},
         {"1:30:15.50", "5415.5", "1.504306", "90.258333"}},
    };
    // In the order of Case::forms, since both are indexed by i. The letters are the mnemonics
    // inside the "Copy as" submenu.
    const Qt::Key letters[] = {Qt::Key_D, Qt::Key_S, Qt::Key_H, Qt::Key_M};
    for (const Case& c : cases) {
        Session s(c.ini);
        for (Command k : c.keys) s.click(k);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(c.forms[i].toStdString());
            // Without this, text left by the form before could pass for a fresh copy: three forms
            // of the zero case are the same "0".
            QGuiApplication::clipboard()->clear();
            useMenu([&] { rightClickOnDisplay(s); }, {Qt::Key_Y, letters[i]});
            EXPECT_EQ(clipboardText(), c.forms[i]);
        }
    }
}

TEST(ContextMenuTest, TheOptionsReachTheWindowsAndAreStored) {
    Session s;
    EXPECT_FALSE(s.mainWindow().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QPoint place = s.mainWindow().pos();
    // Inside the menu W is the mnemonic of "Al&ways on top"; the shortcut W shown beside "Wrap &to
    // a day" has no part here.
    useMenu([&] { rightClickOnDisplay(s); }, {Qt::Key_W});
    EXPECT_TRUE(s.desk.calculator().options().alwaysOnTop);
    EXPECT_TRUE(s.mainWindow().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags are changed, so it has to be shown again, and at the same
    // place.
    EXPECT_TRUE(s.mainWindow().isVisible());
    EXPECT_EQ(s.mainWindow().pos(), place);
    // History, opened afterwards, goes with it.
    s.clickFunction(Command::History);
    ASSERT_NE(s.desk.historyWindow(), nullptr);
    EXPECT_TRUE(s.desk.historyWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    useMenu([&] { rightClickOnDisplay(s); }, {Qt::Key_K});
    EXPECT_TRUE(s.mainWindow().typeWithMainKeyboard);
    const Seen seen = useMenu([&] { rightClickOnDisplay(s); }, {});
    ASSERT_EQ(seen.menus.size(), 1);
    EXPECT_TRUE(seen.menus[0].contains("[x] Al&ways on top"));
    EXPECT_TRUE(seen.menus[0].contains("[x] Type with the main &keyboard"));

    useMenu([&] { rightClickOnDisplay(s); }, {Qt::Key_W});
    EXPECT_FALSE(s.mainWindow().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // This time History is already open, so the change has to reach an existing window and not
    // just one created later.
    EXPECT_FALSE(s.desk.historyWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Stored as they are at the end; always on top, turned on and off
    // again, adds no line.
    s.desk.calculator().perform(Command::SystemClose);
    // The match includes the section header, so MAINKEYS has to be the first entry under
    // [OPTIONS].
    EXPECT_NE(s.iniText().find("[OPTIONS]\nMAINKEYS=1\n"), std::string::npos) << s.iniText();
    EXPECT_EQ(s.iniText().find("ONTOP"), std::string::npos) << s.iniText();
}

TEST(ContextMenuTest, TheHistoryWindowsMenuCopiesALineOrTheTape) {
    Session s;
    s.click({Command::Digit1, Command::Digit3, Command::Digit0, Command::Digit0, Command::Add, Command::Digit4, Command::Digit5,
             Command::Equals});
    s.clickFunction(Command::History);
    HistoryWindow* history = s.desk.historyWindow();
    ASSERT_NE(history, nullptr);
    const Tape& tape = s.desk.calculator().tape();
    // The lines are 1300 with ＋, 45 with ＝, the result and the separator. Row 1, used below, is
    // the second operand.
    ASSERT_EQ(tape.lineCount(), 4);
    QListWidget* list = history->list();
    auto rightClickOnLine = [&](int row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
        // A click that QTest sends straight to a widget makes no context menu request, so the
        // request is sent by hand, with the position both in the viewport and on the screen.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &request);
    };
    const Seen seen = useMenu([&] { rightClickOnLine(1); }, {Qt::Key_L});
    ASSERT_EQ(seen.menus.size(), 1);
    EXPECT_EQ(seen.menus[0],
              QStringList({"Copy &line", "&Delete line", "Copy &History", "&Save History as CSV…", "Clea&r History"}));
    EXPECT_EQ(clipboardText(), QString::fromStdU16String(tapeLineText(tape.lines()[1])));

    useMenu([&] { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); }, {Qt::Key_H});
    QString all;
    // Each line ends in a newline, the last one too, so the expected text is not a plain join.
    for (const TapeLine& line : tape.lines()) all += QString::fromStdU16String(tapeLineText(line)) + u'\n';
    EXPECT_EQ(clipboardText(), all);
}

TEST(ContextMenuTest, EveryItemInJapanese) {
    Session s;
    Seen seen;
    {
        Translations japanese;
        japanese.install(QLocale(QStringLiteral("ja_JP")));
        // The session was opened before the language was installed, so the menu has to take its
        // texts from the language in force when it opens. Y must stay the mnemonic of the submenu
        // in Japanese, or three menus would not be seen.
        seen = useMenu([&] { rightClickOnDisplay(s); }, {Qt::Key_Y});
    }
    ASSERT_EQ(seen.menus.size(), 3);
    for (const QStringList& menu : seen.menus) {
        for (const QString& item : menu) {
            if (item == QStringLiteral("-")) continue;
            const QString text = item.section(u'\t', 0, 0);
            // One character above U+3000 is enough, which covers kana, kanji and full-width forms.
            // The "…" of an untranslated English item is U+2026 and does not count.
            EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x3000; }))
                << "not translated: " << qPrintable(item);
        }
    }
    EXPECT_EQ(seen.menus[0][0], QStringLiteral("コピー(&C)\tC"));
}

}  // namespace
}  // namespace zandrel::gui::testing
