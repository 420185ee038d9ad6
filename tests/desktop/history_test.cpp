// The History window: shown and hidden by HIS, following the main window's
// minimising, and recalling a line on a double-click.
#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

using K = KeyId;

void doubleClickLine(HistoryWindow& h, int line) {
    QListWidget* list = h.list();
    const QPoint at = list->visualItemRect(list->item(line)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

TEST(HistoryTest, HisShowsTheWindowBesideTheMainWindowAndHidesIt) {
    Session s("[INIT_XY]\nX=1500\nY=750\n");
    EXPECT_EQ(s.desk.historyWindow(), nullptr);  // created only when first needed
    s.clickFunction(FunctionKey::His);
    HistoryWindow* h = s.desk.historyWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->pos(), QPoint(100 + 3500 / 15, 50));
    EXPECT_EQ(h->windowTitle(), QStringLiteral("History List"));
    EXPECT_EQ(h->frameGeometry().size(), QSize(208, 301));  // outer size, title bar included
    EXPECT_EQ(s.desk.calculator().historySetting(), 1);
    EXPECT_TRUE(s.mainWindow().isActiveWindow());

    s.clickFunction(FunctionKey::His);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(s.desk.calculator().historySetting(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
}

TEST(HistoryTest, HisPutsAMovedWindowBackBesideTheMainWindow) {
    Session s;
    s.clickFunction(FunctionKey::His);
    s.desk.historyWindow()->move(400, 300);
    s.clickFunction(FunctionKey::His);
    s.clickFunction(FunctionKey::His);
    EXPECT_EQ(s.desk.historyWindow()->pos(), QPoint(3500 / 15, 0));
}

TEST(HistoryTest, ListShowsTheTapeWithTheNewestLineSelected) {
    Session s;
    s.clickFunction(FunctionKey::His);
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
    s.clickFunction(FunctionKey::His);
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
        s.clickFunction(FunctionKey::His);
        s.click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add, K::Digit4, K::Digit5, K::Digit0, K::Digit0,
                 K::Equals, K::ClearAll});
        ASSERT_EQ(s.shownValue(), shown(u"·····°··’·0.00”"));
        doubleClickLine(*s.desk.historyWindow(), c.line);
        EXPECT_EQ(s.shownValue(), shown(c.disp));
        EXPECT_TRUE(s.mainWindow().isActiveWindow());
    }
}

TEST(HistoryTest, RecallAfterAnOperatorIsTheSecondOperand) {
    Session s;
    s.clickFunction(FunctionKey::His);
    s.click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add});
    doubleClickLine(*s.desk.historyWindow(), 0);
    s.click(K::Equals);
    EXPECT_EQ(s.shownValue(), shown(u"·····°26’00.00”"));
}

TEST(HistoryTest, RecalledLineStaysHighlightedWhenTheNextLineIsWritten) {
    Session s;
    s.clickFunction(FunctionKey::His);
    s.click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add});
    doubleClickLine(*s.desk.historyWindow(), 0);
    s.click(K::Subtract);
    QListWidget* list = s.desk.historyWindow()->list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), shown(u"·······°13’00.00”－"));
    EXPECT_EQ(list->currentRow(), 0);
}

TEST(HistoryTest, CloseBoxUnloadsTheWindowAndItsLines) {
    Session s;
    s.clickFunction(FunctionKey::His);
    s.click({K::Digit5, K::Add});
    s.desk.historyWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s.desk.historyWindow(), nullptr);
    EXPECT_EQ(s.desk.calculator().historySetting(), 0);
    s.clickFunction(FunctionKey::His);
    ASSERT_NE(s.desk.historyWindow(), nullptr);
    EXPECT_EQ(s.desk.historyWindow()->list()->count(), 0);
}

TEST(HistoryTest, MinimisingHidesTheWindowAndRestoringShowsIt) {
    Session s;
    s.clickFunction(FunctionKey::His);
    s.clickFunction(FunctionKey::Iconize);
    EXPECT_TRUE(s.mainWindow().isMinimized());
    EXPECT_FALSE(s.desk.historyWindow()->isVisible());
    EXPECT_EQ(s.desk.calculator().historySetting(), 1);
    s.mainWindow().showNormal();
    EXPECT_TRUE(s.desk.historyWindow()->isVisible());
}

TEST(HistoryTest, MinimisingWithTheWindowClosedLeavesItClosed) {
    Session s;
    s.clickFunction(FunctionKey::Iconize);
    s.mainWindow().showNormal();
    EXPECT_EQ(s.desk.historyWindow(), nullptr);
    EXPECT_TRUE(s.mainWindow().isVisible());
}

}  // namespace
}  // namespace zandrel::gui::testing
