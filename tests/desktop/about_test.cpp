// The About box: shown and closed by ? and A, closed by OK and its close box.
#include <QLabel>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

TEST(AboutTest, QuestionKeyOpensTheBoxBesideAndBelowThenClosesIt) {
    Session s("[INIT_XY]\nX=1500\nY=750\n");
    s.clickFunction(Command::About);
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

    s.clickFunction(Command::About);
    EXPECT_EQ(s.desk.aboutBox(), nullptr);
    EXPECT_EQ(s.desk.calculator().aboutBoxShown(), false);
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
}

// Places inside the frame are the frame's; everything, the OK button
// included, lies within the box's own area.
TEST(AboutTest, ControlsLieInTheBoxAsDesigned) {
    Session s;
    s.clickFunction(Command::About);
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
        s.clickFunction(Command::About);
        c.close(*s.desk.aboutBox());
        EXPECT_EQ(s.desk.aboutBox(), nullptr);
        EXPECT_EQ(s.desk.calculator().aboutBoxShown(), false);
        s.clickFunction(Command::About);
        ASSERT_NE(s.desk.aboutBox(), nullptr);
        EXPECT_TRUE(s.desk.aboutBox()->isVisible());
    }
}

// A box on its own, whose events go nowhere.
struct NoAboutEvents final : AboutEvents {
    void aboutClosedByUser() override {}
    void aboutFrameChanged() override {}
};

// The box's owner, closing it while told of the close, as the desktop does.
struct ClosingOwner final : AboutEvents {
    AboutBox* box = nullptr;
    int closed = 0;
    void aboutClosedByUser() override {
        ++closed;
        box->hide();
        box->deleteLater();
    }
    void aboutFrameChanged() override {}
};

// Each way tells the owner once, and the owner may close the box meanwhile.
TEST(AboutTest, EachWayOfClosingTellsTheOwnerOnce) {
    application();
    for (const ClosePath& c : kClosePaths) {
        SCOPED_TRACE(c.name);
        ClosingOwner owner;
        Look look;
        QPointer<AboutBox> box = new AboutBox(nullptr, owner, look, u"Zandrel", u"Ver. 3.2", u"For Windows95,WindowsNT");
        owner.box = box;
        box->show();
        c.close(*box);
        EXPECT_EQ(owner.closed, 1);
        ASSERT_FALSE(box.isNull());
        EXPECT_FALSE(box->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

TEST(AboutTest, AKeyTogglesLikeTheQuestionKey) {
    Session s;
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_A);
    ASSERT_NE(s.desk.aboutBox(), nullptr);
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_A);
    EXPECT_EQ(s.desk.aboutBox(), nullptr);
}

// The box opens beside the main window, which keeps the keyboard: Escape
// there closes the box, and does nothing else.
TEST(AboutTest, EscapeInTheMainWindowClosesTheBox) {
    Session s;
    s.click({Command::Digit4, Command::Digit5});
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_A);
    ASSERT_NE(s.desk.aboutBox(), nullptr);
    const Text shown = s.desk.calculator().display().value;
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(s.desk.aboutBox(), nullptr);
    EXPECT_FALSE(s.desk.calculator().aboutBoxShown());
    EXPECT_EQ(s.desk.calculator().display().value, shown);
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_Escape);  // nothing to close
    EXPECT_EQ(s.desk.calculator().display().value, shown);
}

double luminance(QColor c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The ink that stands out most from the background within a widget's area
// of the box's picture.
double bestContrast(const QImage& picture, const QWidget* widget, QColor background) {
    const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) best = std::max(best, contrast(picture.pixelColor(x, y), background));
    return best;
}

// Under a dark palette (light text on dark grounds) the box keeps its own
// grey, so its texts keep their own black: each reads at 7:1 and more, as
// under the light palette, where the box looks as it always has.
TEST(AboutTest, ItsTextsReadUnderADarkPalette) {
    application();
    const QPalette before = QApplication::palette();
    QPalette dark(QColor(0x30, 0x30, 0x30), QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    for (const QPalette& palette : {before, dark}) {
        QApplication::setPalette(palette);
        NoAboutEvents events;
        Look look;
        AboutBox box(nullptr, events, look, u"Zandrel 32bit ", u"Ver. 3.2", u"For Windows95,WindowsNT");
        box.show();
        const QImage picture = box.grab().toImage();
        const QColor grey = picture.pixelColor(2, 2);
        EXPECT_EQ(grey, QColor(0xC0, 0xC0, 0xC0));
        for (const QWidget* text : {static_cast<QWidget*>(box.titleLabel()), static_cast<QWidget*>(box.versionLabel()),
                                    static_cast<QWidget*>(box.platformLabel())}) {
            SCOPED_TRACE(qobject_cast<const QLabel*>(text)->text().toStdString());
            EXPECT_GE(bestContrast(picture, text, grey), 7.0);
        }
        // The OK button keeps the palette's colours, both of them.
        const QColor face = picture.pixelColor(box.okButton()->mapTo(&box, QPoint(4, box.okButton()->height() / 2)));
        EXPECT_GE(bestContrast(picture, box.okButton(), face), 7.0);
    }
    QApplication::setPalette(before);
}

}  // namespace
}  // namespace zandrel::gui::testing
