// The About box: shown and closed by ? and A, closed by OK and its close box.
#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

TEST(AboutTest, QuestionKeyOpensTheBoxBesideAndBelowThenClosesIt) {
    Session s("[INIT_XY]\nX=1500\nY=750\n");
    s.clickFunction(FunctionKey::About);
    AboutBox* box = s.desk.aboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->pos(), QPoint((1500 + 3500) / 15, (750 + 1000 + 7) / 15));  // 116.7 px rounds up
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box->size(), QSize(266, 176));  // the area inside the title bar
    EXPECT_EQ(box->titleLabel()->text(), QStringLiteral("Zandrel 32bit "));
    EXPECT_EQ(box->versionLabel()->text(), QStringLiteral("Ver. 3.2"));
    EXPECT_EQ(box->platformLabel()->text(), QStringLiteral("For Windows95,WindowsNT"));
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());

    s.clickFunction(FunctionKey::About);
    EXPECT_EQ(s.desk.aboutBox(), nullptr);
    EXPECT_EQ(s.desk.calculator().aboutBoxShown(), false);
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
}

// Places inside the frame are the frame's; everything, the OK button
// included, lies within the box's own area.
TEST(AboutTest, ControlsLieInTheBoxAsDesigned) {
    Session s;
    s.clickFunction(FunctionKey::About);
    AboutBox* box = s.desk.aboutBox();
    ASSERT_NE(box, nullptr);
    auto px = [](int t) { return static_cast<int>(std::lround(t / 15.0)); };
    struct Case {
        const char* name;
        QWidget* widget;
        int left, top, width, height;
        int pixelSize;
        bool bold, italic;
        Qt::Alignment align;
    };
    const Case cases[] = {
        {"title", box->titleLabel(), 120, 240, 690, 285, 15, true, true, Qt::AlignLeft},
        {"version", box->versionLabel(), 840, 600, 2670, 225, 12, false, true, Qt::AlignRight},
        {"platform", box->platformLabel(), 720, 825, 2775, 255, 12, false, true, Qt::AlignRight},
        {"OK", box->okButton(), 2520, 1995, 1095, 375, 13, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect g = c.widget->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(px(c.left), px(c.top)));
        EXPECT_GE(g.width(), px(c.width));  // labels grow with their text
        EXPECT_EQ(g.height(), px(c.height));
        EXPECT_EQ(c.widget->font().pixelSize(), c.pixelSize);
        EXPECT_EQ(c.widget->font().bold(), c.bold);
        EXPECT_EQ(c.widget->font().italic(), c.italic);
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.align);
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      QApplication::palette().color(QPalette::WindowText));
        }
        const QRect inBox(c.widget->mapTo(box, QPoint(0, 0)), g.size());
        EXPECT_TRUE(box->rect().contains(inBox)) << inBox.x() << "," << inBox.y() << " " << inBox.width() << "x"
                                                 << inBox.height();
    }
    EXPECT_EQ(box->okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(box->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
}

// The three ways the user closes the box.
struct ClosePath {
    const char* name;
    void (*close)(AboutBox&);
};
const ClosePath kClosePaths[] = {
    {"OK", [](AboutBox& b) { QTest::mouseClick(b.okButton(), Qt::LeftButton); }},
    {"close box", [](AboutBox& b) { b.close(); }},
    {"Escape", [](AboutBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
};

TEST(AboutTest, ClosingTheBoxLetsTheNextPressOpenItAtOnce) {
    for (const ClosePath& c : kClosePaths) {
        SCOPED_TRACE(c.name);
        Session s;
        s.clickFunction(FunctionKey::About);
        c.close(*s.desk.aboutBox());
        EXPECT_EQ(s.desk.aboutBox(), nullptr);
        EXPECT_EQ(s.desk.calculator().aboutBoxShown(), false);
        s.clickFunction(FunctionKey::About);
        ASSERT_NE(s.desk.aboutBox(), nullptr);
        EXPECT_TRUE(s.desk.aboutBox()->isVisible());
    }
}

// Closing the box resets its callback while the callback runs, as the
// desktop's does. What the callback captured must outlive that: a capture too
// large for std::function's inline storage is read after the reset, which is
// a use after free under AddressSanitizer unless the box runs a copy.
TEST(AboutTest, CloseCallbackMayResetItselfWhileItRuns) {
    application();
    for (const ClosePath& c : kClosePaths) {
        SCOPED_TRACE(c.name);
        AboutBox box(nullptr, u"Zandrel", u"Ver. 3.2", u"For Windows95,WindowsNT");
        box.show();
        const std::string captured(100, 'x');
        std::string seen;
        box.closedByUser = [&box, &seen, captured] {
            box.closedByUser = nullptr;
            seen = captured;
        };
        c.close(box);
        EXPECT_EQ(seen, captured);
        EXPECT_FALSE(box.closedByUser);
    }
}

TEST(AboutTest, AKeyTogglesLikeTheQuestionKey) {
    Session s;
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_A);
    ASSERT_NE(s.desk.aboutBox(), nullptr);
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_A);
    EXPECT_EQ(s.desk.aboutBox(), nullptr);
}

}  // namespace
}  // namespace zandrel::gui::testing
