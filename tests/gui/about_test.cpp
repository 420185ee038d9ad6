// The About box: shown and closed by ? and A, closed by OK and its close box.
#include "tests/gui/gui_fixture.h"

namespace zandrel::gui::testing {
namespace {

// Opens the About box from the main window by click or by the A key and closes it in each way
// offered. After a close, two things must agree: the desk's box pointer is null and AboutVisible
// is 0. The box is not modal, so the keyboard focus stays with the main window.
TEST(AboutTest, QuestionKeyOpensTheBoxBesideAndBelowThenClosesIt) {
    Session s("[INIT_XY]\nX=1500\nY=750\n");
    s.ClickFunction(FunctionKey::About);
    AboutBox* box = s.desk.About();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // Stored positions count 15 units to a pixel. Adding 7 before the integer division rounds to
    // the nearest: 1757 / 15 gives 117, where 1750 / 15 would give 116.
    EXPECT_EQ(box->pos(), QPoint((1500 + 3500) / 15, (750 + 1000 + 7) / 15));  // 116.7 px rounds up
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box->frameGeometry().size(), QSize(266, 176));
    EXPECT_EQ(box->TitleLabel()->text(), QStringLiteral("Zandrel 32bit "));
    EXPECT_EQ(box->VersionLabel()->text(), QStringLiteral("Ver. 3.2"));
    EXPECT_EQ(box->PlatformLabel()->text(), QStringLiteral("For Windows95,WindowsNT"));
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::focusWidget(), s.Main().EnterCapt());

    s.ClickFunction(FunctionKey::About);
    EXPECT_EQ(s.desk.About(), nullptr);
    EXPECT_EQ(s.desk.Calc().life.AboutVisible, 0);
    EXPECT_EQ(QApplication::focusWidget(), s.Main().EnterCapt());
}

TEST(AboutTest, ClosingTheBoxLetsTheNextPressOpenItAtOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*close)(AboutBox&);
    };
    const Case cases[] = {
        {"OK", [](AboutBox& b) { QTest::mouseClick(b.OkButton(), Qt::LeftButton); }},
        {"close box", [](AboutBox& b) { b.close(); }},
        {"Escape", [](AboutBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.ClickFunction(FunctionKey::About);
        c.close(*s.desk.About());
        EXPECT_EQ(s.desk.About(), nullptr);
        EXPECT_EQ(s.desk.Calc().life.AboutVisible, 0);
        // One click must reopen the box. Were it still counted as visible, this click would close
        // it instead.
        s.ClickFunction(FunctionKey::About);
        ASSERT_NE(s.desk.About(), nullptr);
        EXPECT_TRUE(s.desk.About()->isVisible());
    }
}

TEST(AboutTest, AKeyTogglesLikeTheQuestionKey) {
    Session s;
    // Sent to the native window, so Qt passes the key on to the focused widget.
    QTest::keyClick(s.Main().windowHandle(), Qt::Key_A);
    ASSERT_NE(s.desk.About(), nullptr);
    QTest::keyClick(s.Main().windowHandle(), Qt::Key_A);
    EXPECT_EQ(s.desk.About(), nullptr);
}

}  // namespace
}  // namespace zandrel::gui::testing
