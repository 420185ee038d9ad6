// The History window: shown and hidden by HIS, following the main window's
// minimising, and recalling a line on a double-click.
#include "fixtures/desktop_fixture.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace zandrel::gui::testing {
namespace {

using K = Command;

void doubleClickLine(HistoryWindow& h, int line) {
    QListWidget* list = h.list();
    // visualItemRect gives viewport coordinates, so the clicks below go to the viewport and not to
    // the list around it.
    const QPoint at = list->visualItemRect(list->item(line)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

TEST(HistoryTest, HisShowsTheWindowBesideTheMainWindowAndHidesIt) {
    Session s("[INIT_XY]\nX=1500\nY=750\n");
    EXPECT_EQ(s.desk.historyWindow(), nullptr);  // created only when first needed
    s.clickFunction(Command::History);
    HistoryWindow* h = s.desk.historyWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    // Stored positions are divided by 15 to get pixels: 1500 / 15 = 100 and 750 / 15 = 50. The
    // offset 3500 / 15 is an integer division, 233, so the window belongs at x = 333.
    EXPECT_EQ(h->pos(), QPoint(100 + 3500 / 15, 50));
    EXPECT_EQ(h->windowTitle(), QStringLiteral("History List"));
    EXPECT_EQ(h->frameGeometry().size(), QSize(208, 301));  // outer size, title bar included
    EXPECT_EQ(s.desk.calculator().historySetting(), 1);
    // Opening History must not take the keyboard away, or the next typed key would miss the
    // calculator.
    EXPECT_TRUE(s.mainWindow().isActiveWindow());

    s.clickFunction(Command::History);
    // HIS hides the window without deleting it, so h is still valid here; the close box does
    // delete it.
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(s.desk.calculator().historySetting(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
}

TEST(HistoryTest, HisPutsAMovedWindowBackBesideTheMainWindow) {
    Session s;
    s.clickFunction(Command::History);
    s.desk.historyWindow()->move(400, 300);
    s.clickFunction(Command::History);
    s.clickFunction(Command::History);
    // Without a stored position the main window is at (0, 0), so History returns to x = 233. The
    // place is worked out anew on each showing, and the move to (400, 300) is forgotten.
    EXPECT_EQ(s.desk.historyWindow()->pos(), QPoint(3500 / 15, 0));
}

TEST(HistoryTest, ListShowsTheTapeWithTheNewestLineSelected) {
    Session s;
    s.clickFunction(Command::History);
    // 13 minutes plus 45 minutes gives 58 minutes. The tape gets a line for each operand with the
    // operator typed after it, then the result without one, then the separator.
    s.click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add, K::Digit4, K::Digit5, K::Digit0, K::Digit0, K::Equals});
    QListWidget* list = s.desk.historyWindow()->list();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), shown(u"·······°13’00.00”＋"));
    EXPECT_EQ(list->item(2)->text(), shown(u"·······°58’00.00”·"));
    EXPECT_EQ(list->item(3)->text(), shown(u"·￣￣￣￣￣￣￣￣￣￣￣￣￣￣···"));
    EXPECT_EQ(list->currentRow(), 3);
}

TEST(HistoryTest, LinesWrittenWhileHiddenAreThereWhenShown) {
    Session s;
    s.click({K::Digit9, K::Add});
    s.clickFunction(Command::History);
    // The window did not exist when the line was written, so it has to fill its list from the
    // calculator's tape on creation.
    ASSERT_EQ(s.desk.historyWindow()->list()->count(), 1);
    EXPECT_EQ(s.desk.historyWindow()->list()->item(0)->text(), shown(u"·······°··’·9.00”＋"));
}

TEST(HistoryTest, DoubleClickRecallsTheLine) {
    struct Case {
        const char* name;
        int line;
        const char16_t* disp;
    };
    const Case cases[] = {
        {"an operand", 0, u"·····°13’00.00”"},
        {"the result", 2, u"·····°58’00.00”"},
        {"the separator recalls nothing", 3, u"·····°··’·0.00”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.clickFunction(Command::History);
        // ClearAll resets the value but leaves the tape as it is, so the line numbers in the cases
        // still hold afterwards.
        s.click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add, K::Digit4, K::Digit5, K::Digit0, K::Digit0,
                 K::Equals, K::ClearAll});
        // Starting from zero makes a recall visible, and lets the separator case show that nothing
        // was recalled.
        ASSERT_EQ(s.shownValue(), shown(u"·····°··’·0.00”"));
        doubleClickLine(*s.desk.historyWindow(), c.line);
        EXPECT_EQ(s.shownValue(), shown(c.disp));
        EXPECT_TRUE(s.mainWindow().isActiveWindow());
    }
}

TEST(HistoryTest, RecallAfterAnOperatorIsTheSecondOperand) {
    Session s;
    s.clickFunction(Command::History);
    s.click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add});
    doubleClickLine(*s.desk.historyWindow(), 0);
    s.click(K::Equals);
    // The recalled 13’00.00” counts as if it had been typed after the ＋, so = adds it to the first
    // operand: 13 + 13 = 26 minutes.
    EXPECT_EQ(s.shownValue(), shown(u"·····°26’00.00”"));
}

TEST(HistoryTest, RecalledLineStaysHighlightedWhenTheNextLineIsWritten) {
    Session s;
    s.clickFunction(Command::History);
    s.click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add});
    doubleClickLine(*s.desk.historyWindow(), 0);
    s.click(K::Subtract);
    QListWidget* list = s.desk.historyWindow()->list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), shown(u"·······°13’00.00”－"));
    // A new line normally becomes the selected one, row 1 here. After a recall the selection stays
    // on the line that was recalled.
    EXPECT_EQ(list->currentRow(), 0);
}

TEST(HistoryTest, CloseBoxUnloadsTheWindowAndItsLines) {
    Session s;
    s.clickFunction(Command::History);
    s.click({K::Digit5, K::Add});
    s.desk.historyWindow()->close();
    // close() leaves the deletion to a deferred delete event, which does not run by itself while
    // no event loop is running. It is delivered here so that the checks below see the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s.desk.historyWindow(), nullptr);
    EXPECT_EQ(s.desk.calculator().historySetting(), 0);
    s.clickFunction(Command::History);
    ASSERT_NE(s.desk.historyWindow(), nullptr);
    // Closing drops the lines along with the window, so the line of 5 ＋ does not come back. Hiding
    // with HIS is different in that the window is kept.
    EXPECT_EQ(s.desk.historyWindow()->list()->count(), 0);
}

TEST(HistoryTest, MinimisingHidesTheWindowAndRestoringShowsIt) {
    Session s;
    s.clickFunction(Command::History);
    s.clickFunction(Command::Minimize);
    EXPECT_TRUE(s.mainWindow().isMinimized());
    EXPECT_FALSE(s.desk.historyWindow()->isVisible());
    // The setting still says shown while the main window is minimised. It records the user's
    // choice, not what is visible at the moment, and restoring brings the window back to match.
    EXPECT_EQ(s.desk.calculator().historySetting(), 1);
    s.mainWindow().showNormal();
    EXPECT_TRUE(s.desk.historyWindow()->isVisible());
}

TEST(HistoryTest, MinimisingWithTheWindowClosedLeavesItClosed) {
    Session s;
    s.clickFunction(Command::Minimize);
    s.mainWindow().showNormal();
    EXPECT_EQ(s.desk.historyWindow(), nullptr);
    EXPECT_TRUE(s.mainWindow().isVisible());
}

// The widest lines the tape writes, with each operator, and separators: 20
// lines, so the list shows its scroll bar.
Tape twentyLines(int selected) {
    Tape tape;
    // ＋ － × ÷ ＝ ％ √ and the blank, in turn.
    constexpr Operator operators[] = {Operator::Add,    Operator::Subtract, Operator::Multiply, Operator::Divide,
                                      Operator::Equals, Operator::Percent,  Operator::Root,     Operator::None};
    for (int i = 0; i < 20; ++i) {
        const Operator op = operators[i % 8];
        // Of every five lines the fourth is in seconds and the fifth a separator, so rows 4, 9, 14
        // and 19 are separators; the tests select 14 and 19. The operator at a separator's turn is
        // skipped, but the cycles of 8 and 5 shift against each other: ＝ is lost at row 4 and
        // appears at row 12.
        if (i % 5 == 4) tape.append({TapeLineKind::Separator, {ValueForm::Seconds, Sign::Positive, kSeparatorText}, Operator::None});
        else if (i % 5 == 3) tape.append({TapeLineKind::Value, {ValueForm::Seconds, Sign::Negative, u"88888888888888"}, op});
        else tape.append({TapeLineKind::Value, {ValueForm::Hms, Sign::Negative, u"888888888.88"}, op});
    }
    tape.select(selected);
    return tape;
}

// A History window on its own, whose events go nowhere.
struct NoHistoryEvents final : HistoryEvents {
    void lineSelected(int) override {}
    void lineChosen() override {}
    void leaveRequested() override {}
    void historyClosedByUser() override {}
    void historyFrameChanged() override {}
};

// The scroll bar shows from the 15th line on; every character of every line
// stays to its left (the separator aside: a rule wider than the list).
TEST(HistoryTest, EveryCharacterOfEveryLineStaysClearOfTheScrollBar) {
    // No Session is made here, and Qt needs its application object before the first widget is
    // created.
    application();
    NoHistoryEvents events;
    Look look;
    // Declared after events and look, so it is destroyed before the objects it was given.
    HistoryWindow window(nullptr, events, look);
    window.mirror(twentyLines(19));
    window.show();
    QCoreApplication::processEvents();
    QListWidget* list = window.list();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    // The distance Qt's item views leave between an item's edge and its text: the style's focus
    // frame margin plus one pixel.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QFontMetricsF metrics(list->font());
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        if (text.contains(u'￣')) continue;
        SCOPED_TRACE(text.toStdString());
        EXPECT_LE(list->visualItemRect(list->item(i)).left() + margin + metrics.horizontalAdvance(text),
                  list->viewport()->width());
    }
    // And the font is as large as that allows, up to the layout's 18 pixels:
    // a pixel larger, the widest line would reach under the scroll bar.
    if (list->font().pixelSize() < 18) {
        QFont larger = list->font();
        larger.setPixelSize(larger.pixelSize() + 1);
        const QFontMetricsF largerMetrics(larger);
        qreal widest = 0;
        for (int i = 0; i < list->count(); ++i) {
            if (!list->item(i)->text().contains(u'￣'))
                widest = std::max(widest, largerMetrics.horizontalAdvance(list->item(i)->text()));
        }
        // At the 18-pixel limit this check would prove nothing, since the limit and not the width
        // then decides the size. Below it, one pixel more has to overrun the viewport, whose width
        // excludes the scroll bar.
        EXPECT_GT(list->visualItemRect(list->item(0)).left() + margin + widest, list->viewport()->width())
            << list->font().pixelSize() << " px";
    }
}

// The separator's rule lies along the top edge of its line; selected, it
// shows inside the highlight instead of vanishing into its border.
TEST(HistoryTest, ASelectedSeparatorShowsItsRuleInsideTheHighlight) {
    application();
    NoHistoryEvents events;
    Look look;
    HistoryWindow window(nullptr, events, look);
    window.mirror(twentyLines(14));
    window.show();
    QCoreApplication::processEvents();
    QListWidget* list = window.list();
    const QRect row = list->visualItemRect(list->item(14)) & list->viewport()->rect();
    // The row was cut to the viewport above, so equal heights mean that it is wholly visible and
    // the scan below covers the complete line.
    ASSERT_EQ(row.height(), list->visualItemRect(list->item(14)).height());
    const QImage image = list->viewport()->grab().toImage();
    // The rule is drawn in the highlight's text colour (white on blue), thin
    // and smoothed: pixels clearly lighter than the highlight.
    const auto lightness = [](QColor c) { return c.red() + c.green() + c.blue(); };
    // A point low in the row, away from the rule along its top edge, gives the plain highlight
    // colour. Lightness is the sum of three channels, from 0 to 765.
    const int highlight = lightness(image.pixelColor(row.left() + 4, row.bottom() - 1));
    EXPECT_LT(highlight, lightness(list->palette().color(QPalette::Base)) - 200);  // the line is highlighted
    int ruleRows = 0;
    // The two top rows and the last one are left out, because a rule merged into the highlight's
    // border there must not count.
    for (int y = row.top() + 2; y < row.bottom(); ++y) {
        int onRule = 0;
        // Smoothing leaves the thin rule less than full white, so 90 steps above the highlight are
        // enough. Each comparison adds 0 or 1.
        for (int x = row.left(); x < image.width(); ++x) onRule += lightness(image.pixelColor(x, y)) > highlight + 90;
        // More than half the width has to be light, which a stray light pixel or a short mark
        // cannot reach.
        if (onRule > image.width() / 2) ++ruleRows;
    }
    EXPECT_GE(ruleRows, 1);
}

}  // namespace
}  // namespace zandrel::gui::testing
