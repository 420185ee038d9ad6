// The History window: shown and hidden by HIS, following the main window's
// minimising, and recalling a line on a double-click.
#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

using K = KeyId;

void DoubleClickLine(HistoryWindow& h, int line) {
    QListWidget* list = h.List();
    const QPoint at = list->visualItemRect(list->item(line)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

TEST(HistoryTest, HisShowsTheWindowBesideTheMainWindowAndHidesIt) {
    Session s("[INIT_XY]\nX=1500\nY=750\n");
    EXPECT_EQ(s.desk.History(), nullptr);  // created only when first needed
    s.ClickFunction(FunctionKey::His);
    HistoryWindow* h = s.desk.History();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->pos(), QPoint(100 + 3500 / 15, 50));
    EXPECT_EQ(h->windowTitle(), QStringLiteral("History List"));
    EXPECT_EQ(h->frameGeometry().size(), QSize(208, 301));  // outer size, title bar included
    EXPECT_EQ(s.desk.Calc().life.historyVisible, 1);
    EXPECT_TRUE(s.Main().isActiveWindow());

    s.ClickFunction(FunctionKey::His);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(s.desk.Calc().life.historyVisible, 0);
    EXPECT_EQ(QApplication::focusWidget(), s.Main().EnterCapt());
}

TEST(HistoryTest, HisPutsAMovedWindowBackBesideTheMainWindow) {
    Session s;
    s.ClickFunction(FunctionKey::His);
    s.desk.History()->move(400, 300);
    s.ClickFunction(FunctionKey::His);
    s.ClickFunction(FunctionKey::His);
    EXPECT_EQ(s.desk.History()->pos(), QPoint(3500 / 15, 0));
}

TEST(HistoryTest, ListShowsTheTapeWithTheNewestLineSelected) {
    Session s;
    s.ClickFunction(FunctionKey::His);
    s.Click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add, K::Digit4, K::Digit5, K::Digit0, K::Digit0, K::Equals});
    QListWidget* list = s.desk.History()->List();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), Shown(u"·······°13’00.00”＋"));
    EXPECT_EQ(list->item(2)->text(), Shown(u"·······°58’00.00”·"));
    EXPECT_EQ(list->item(3)->text(), Shown(u"·￣￣￣￣￣￣￣￣￣￣￣￣￣￣···"));
    EXPECT_EQ(list->currentRow(), 3);
}

TEST(HistoryTest, LinesWrittenWhileHiddenAreThereWhenShown) {
    Session s;
    s.Click({K::Digit9, K::Add});
    s.ClickFunction(FunctionKey::His);
    ASSERT_EQ(s.desk.History()->List()->count(), 1);
    EXPECT_EQ(s.desk.History()->List()->item(0)->text(), Shown(u"·······°··’·9.00”＋"));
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
        s.ClickFunction(FunctionKey::His);
        s.Click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add, K::Digit4, K::Digit5, K::Digit0, K::Digit0,
                 K::Equals, K::ClearAll});
        ASSERT_EQ(s.Disp(), Shown(u"·····°··’·0.00”"));
        DoubleClickLine(*s.desk.History(), c.line);
        EXPECT_EQ(s.Disp(), Shown(c.disp));
        EXPECT_TRUE(s.Main().isActiveWindow());
    }
}

TEST(HistoryTest, RecallAfterAnOperatorIsTheSecondOperand) {
    Session s;
    s.ClickFunction(FunctionKey::His);
    s.Click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add});
    DoubleClickLine(*s.desk.History(), 0);
    s.Click(K::Equals);
    EXPECT_EQ(s.Disp(), Shown(u"·····°26’00.00”"));
}

TEST(HistoryTest, RecalledLineStaysHighlightedWhenTheNextLineIsWritten) {
    Session s;
    s.ClickFunction(FunctionKey::His);
    s.Click({K::Digit1, K::Digit3, K::Digit0, K::Digit0, K::Add});
    DoubleClickLine(*s.desk.History(), 0);
    s.Click(K::Subtract);
    QListWidget* list = s.desk.History()->List();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), Shown(u"·······°13’00.00”－"));
    EXPECT_EQ(list->currentRow(), 0);
}

TEST(HistoryTest, CloseBoxUnloadsTheWindowAndItsLines) {
    Session s;
    s.ClickFunction(FunctionKey::His);
    s.Click({K::Digit5, K::Add});
    s.desk.History()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s.desk.History(), nullptr);
    EXPECT_EQ(s.desk.Calc().life.historyVisible, 0);
    s.ClickFunction(FunctionKey::His);
    ASSERT_NE(s.desk.History(), nullptr);
    EXPECT_EQ(s.desk.History()->List()->count(), 0);
}

TEST(HistoryTest, MinimisingHidesTheWindowAndRestoringShowsIt) {
    Session s;
    s.ClickFunction(FunctionKey::His);
    s.ClickFunction(FunctionKey::Iconize);
    EXPECT_TRUE(s.Main().isMinimized());
    EXPECT_FALSE(s.desk.History()->isVisible());
    EXPECT_EQ(s.desk.Calc().life.historyVisible, 1);
    s.Main().showNormal();
    EXPECT_TRUE(s.desk.History()->isVisible());
}

TEST(HistoryTest, MinimisingWithTheWindowClosedLeavesItClosed) {
    Session s;
    s.ClickFunction(FunctionKey::Iconize);
    s.Main().showNormal();
    EXPECT_EQ(s.desk.History(), nullptr);
    EXPECT_TRUE(s.Main().isVisible());
}

}  // namespace
}  // namespace zandrel::gui::testing
