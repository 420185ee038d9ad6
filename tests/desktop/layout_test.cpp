// The main window's layout as the user sees it: where every control lies,
// its text, font and colours, what lies above what, and what the window's
// own drawings look like on screen.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QGlyphRun>
#include <QListWidget>
#include <QTextLayout>
#include <algorithm>

#include "fixtures/desktop_fixture.h"
#include "desktop/look.h"

namespace zandrel::gui::testing {
namespace {

using K = Command;

// A place in twips as it lands on the screen, 15 twips to a pixel.
QRect pixelRect(int left, int top, int width, int height) {
    auto px = [](int t) { return static_cast<int>(std::lround(t / 15.0)); };
    return {px(left), px(top), px(width), px(height)};
}

struct FontLook {
    FontFace face;
    double points;
    bool bold = false, italic = false;
};

// The font a control is drawn in: its size in pixels at 96 dots per inch,
// its style, and the family the font matcher really picks, which must be
// the first of the wanted pair that is installed.
void expectFont(const QFont& font, const FontLook& want) {
    EXPECT_EQ(font.pixelSize(), std::lround(want.points * 96 / 72)) << want.points << " pt";
    EXPECT_EQ(font.bold(), want.bold);
    EXPECT_EQ(font.italic(), want.italic);
    const QStringList wanted = want.face == FontFace::Gothic   ? QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")}
                               : want.face == FontFace::Arial  ? QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}
                                                           : QStringList{QStringLiteral("FixedSys"), QStringLiteral("IPAGothic")};
    const QStringList families = font.families();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& f : families) EXPECT_TRUE(wanted.contains(f)) << qPrintable(f);
    for (const QString& w : wanted) {
        if (!QFontDatabase::hasFamily(w)) continue;
        EXPECT_EQ(QFontInfo(font).family(), w);
        break;
    }
}

TEST(LayoutTest, MainWindowIsAFixedBorderlessPanel) {
    Session s;
    MainWindow& w = s.mainWindow();
    EXPECT_EQ(w.size(), QSize(216, 377));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zandrel 32bit "));
    expectFont(w.font(), {FontFace::Gothic, 12, true, true});
}

TEST(LayoutTest, TitleStripDisplayAndFunctionStripControls) {
    Session s;
    MainWindow& w = s.mainWindow();
    struct Case {
        const char* name;
        QWidget* widget;
        QRect place;
        FontLook font;
        QString text;
    };
    const Case cases[] = {
        {"title", w.title(), pixelRect(120, 120, 2535, 315), {FontFace::Arial, 11.25, true, true}, QStringLiteral("Zandrel 32bit ")},
        {"Minimize", w.functionButton(Command::Minimize), pixelRect(2700, 120, 435, 315), {FontFace::Gothic, 9.75, true}, QStringLiteral("▼")},
        {"modeName", w.modeName(), pixelRect(240, 600, 2175, 255), {FontFace::Gothic, 8.25, true, true}, QStringLiteral("H:M:S-Auto")},
        {"operatorSymbol", w.operatorSymbol(), pixelRect(2640, 600, 375, 255), {FontFace::Gothic, 9.75}, QStringLiteral(" ")},
        {"sign", w.sign(), pixelRect(240, 900, 255, 255), {FontFace::Gothic, 9}, QStringLiteral(" ")},
        {"value", w.value(), pixelRect(120, 840, 2955, 375), {FontFace::Gothic, 11.25, true, true}, shown(u"·····°··’····0”")},
        {"OFF", w.functionButton(Command::Quit), pixelRect(300, 1440, 495, 375), {FontFace::Gothic, 9.75}, QStringLiteral("OFF")},
        {"CLIP_COPY", w.functionButton(Command::Copy), pixelRect(840, 1440, 495, 375), {FontFace::Gothic, 8.25}, QStringLiteral("CLIP")},
        {"His", w.functionButton(Command::History), pixelRect(1380, 1440, 495, 375), {FontFace::Gothic, 9.75}, QStringLiteral("HIS")},
        {"NowTime", w.functionButton(Command::Clock), pixelRect(1920, 1440, 492, 372), {FontFace::Gothic, 8.25}, QStringLiteral("Time")},
        {"About", w.functionButton(Command::About), pixelRect(2460, 1440, 495, 375), {FontFace::Gothic, 9.75}, QStringLiteral("?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->geometry(), c.place);
        expectFont(c.widget->font(), c.font);
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            EXPECT_EQ(label->text(), c.text);
        }
        if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            EXPECT_EQ(button->text(), c.text);
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        }
    }
    EXPECT_EQ(w.displayBack()->geometry(), pixelRect(120, 480, 3015, 735));
    EXPECT_EQ(w.focusTarget()->geometry(), pixelRect(180, 1380, 2895, 495));
}

// Only the display's back is opaque, so the four labels show cyan on black;
// the title is light grey on its own black box.
TEST(LayoutTest, DisplayAndTitleColours) {
    Session s;
    MainWindow& w = s.mainWindow();
    const QColor black(Qt::black), cyan(0, 0xFF, 0xFF), lightGrey(0xC0, 0xC0, 0xC0);
    struct Case {
        const char* name;
        QWidget* widget;
        QColor text, back;
        bool opaque;
    };
    const Case cases[] = {
        {"value", w.value(), cyan, black, false},      {"displayBack", w.displayBack(), cyan, black, true},
        {"modeName", w.modeName(), cyan, black, false},      {"operatorSymbol", w.operatorSymbol(), cyan, black, false},
        {"sign", w.sign(), cyan, black, false},    {"title", w.title(), lightGrey, black, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->palette().color(QPalette::WindowText), c.text);
        EXPECT_EQ(c.widget->palette().color(QPalette::Window), c.back);
        EXPECT_EQ(c.widget->autoFillBackground(), c.opaque);
    }
    EXPECT_EQ(w.value()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(w.title()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(w.modeName()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Function keys above the focus target, the display labels above their back.
TEST(LayoutTest, StackingOrder) {
    Session s;
    MainWindow& w = s.mainWindow();
    const QObjectList& order = w.children();  // later siblings lie above earlier ones
    auto above = [&](QWidget* top, QWidget* under) { return order.indexOf(top) > order.indexOf(under); };
    for (Command f : {Command::Quit, Command::Copy, Command::History, Command::Clock, Command::About}) {
        EXPECT_TRUE(above(w.functionButton(f), w.focusTarget())) << static_cast<int>(f);
    }
    for (QLabel* label : {w.modeName(), w.sign(), w.operatorSymbol(), w.value()}) {
        EXPECT_TRUE(above(label, w.displayBack())) << qPrintable(label->text());
    }
}

TEST(LayoutTest, KeypadPlacesCaptionsAndFonts) {
    Session s;
    constexpr int c0 = 480, c1 = 1080, c2 = 1680, c3 = 2280;
    constexpr int r0 = 2100, r1 = 2580, r2 = 3060, r3 = 3540, r4 = 4020, r5 = 4500, r6 = 4980;
    const FontLook arial{FontFace::Arial, 11.25, true}, digit{FontFace::Arial, 11.25, true, true},
        gothic{FontFace::Gothic, 11.25, true}, mode{FontFace::Arial, 9, true};
    struct Case {
        Command key;
        int left, top, width;
        const char16_t* caption;
        FontLook font;
    };
    const Case cases[] = {
        {K::Hours, c0, r0, 495, u"H", arial},
        {K::Minutes, c1, r0, 495, u"M", arial},
        {K::Seconds, c2, r0, 495, u"S", arial},
        {K::Root, c3, r0, 495, u"√", gothic},
        {K::ClearAll, c0, r1, 495, u"AC", arial},
        {K::ClearEntry, c1, r1, 495, u"CE", arial},
        {K::Percent, c2, r1, 495, u"％", {FontFace::Gothic, 10.5, true}},
        {K::Divide, c3, r1, 495, u"÷", gothic},
        {K::Digit7, c0, r2, 495, u"7", digit},
        {K::Digit8, c1, r2, 495, u"8", digit},
        {K::Digit9, c2, r2, 495, u"9", digit},
        {K::Multiply, c3, r2, 495, u"×", gothic},
        {K::Digit4, c0, r3, 495, u"4", digit},
        {K::Digit5, c1, r3, 495, u"5", digit},
        {K::Digit6, c2, r3, 495, u"6", digit},
        {K::Subtract, c3, r3, 495, u"－", {FontFace::Gothic, 12, true}},
        {K::Digit1, c0, r4, 495, u"1", digit},
        {K::Digit2, c1, r4, 495, u"2", digit},
        {K::Digit3, c2, r4, 495, u"3", digit},
        {K::Add, c3, r4, 495, u"+", {FontFace::Gothic, 10.5, true}},
        {K::Digit0, c0, r5, 1095, u"0", digit},
        {K::Point, c2, r5, 495, u".", {FontFace::Gothic, 11.25, true, true}},
        {K::Equals, c3, r5, 495, u"=", {FontFace::Gothic, 10.5, true}},
        {K::AutoUnit, c0, r6, 1095, u"Auto>Unit", mode},
        {K::SecondsMode, c2, r6, 1095, u"HMS>S", mode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        KeyFaceWidget* key = s.mainWindow().key(c.key);
        EXPECT_EQ(key->geometry(), pixelRect(c.left, c.top, c.width, 375));
        EXPECT_EQ(key->caption(), QString::fromUtf16(c.caption));
        expectFont(key->font(), c.font);
        EXPECT_EQ(key->shownFace(), c.width == 1095 && c.key != K::Digit0 ? Face::WideReleased : Face::Released);
    }
}

// The list covers the whole History window (down to its bottom edge where a
// frame takes part of the window's height), in the fixed-pitch font in
// which a fullwidth mark takes two cells, so the lines of a layout line up.
// The font has the layout's size, or a pixel or two less where the widest
// line would otherwise run under the scroll bar.
TEST(LayoutTest, HistoryListCoversTheWindowInTheFixedPitchFont) {
    Session s;
    s.clickFunction(Command::History);
    HistoryWindow* history = s.desk.historyWindow();
    ASSERT_NE(history, nullptr);
    QListWidget* list = history->list();
    const QRect place = pixelRect(0, 0, 3132, 4512);
    EXPECT_EQ(list->geometry(), QRect(place.topLeft(), QSize(place.width(), std::min(place.height(), history->height()))));
    const QFont font = list->font();
    EXPECT_LE(font.pixelSize(), std::lround(13.5 * 96 / 72));
    EXPECT_GE(font.pixelSize(), std::lround(13.5 * 96 / 72) - 2);
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
    ASSERT_FALSE(font.families().isEmpty());
    EXPECT_TRUE(font.families().first() == QStringLiteral("FixedSys") || font.families().first() == QStringLiteral("IPAGothic"))
        << font.families().first().toStdString();
    const QFontMetricsF metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("°")), 2 * metrics.horizontalAdvance(QStringLiteral("0")));
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("＋")), 2 * metrics.horizontalAdvance(QStringLiteral(" ")));
}

// The main window, the History list and the About box's title and OK
// button draw their texts without shaping, which must lay every text they
// can show out as shaping would, in the font it is drawn in: the same glyphs
// at the same places (a kerned pair or a ligature would move or change
// glyphs; Liberation Sans kerns "Ti", for one, which only the Gothic draws).
TEST(LayoutTest, TextsDrawnWithoutShapingLieAsShaped) {
    Session s;
    s.clickFunction(Command::History);
    s.clickFunction(Command::About);
    ASSERT_NE(s.desk.historyWindow(), nullptr);
    ASSERT_NE(s.desk.aboutBox(), nullptr);
    MainWindow& w = s.mainWindow();
    const auto text = [](TextView t) { return QString::fromStdU16String(Text(t)); };
    const QStringList titles = {QStringLiteral("Zandrel 32bit "), QStringLiteral("Zandrel 16bit "), QStringLiteral("Zandrel")};
    QStringList display = {QStringLiteral("NOW"), QStringLiteral("-"), shown(u"-1234°56’78.90”"), shown(u"·····°··’····0”"),
                           QStringLiteral("12345678901234.5 "), QStringLiteral("05-28-1997 14:03:09 ")};
    for (Mode mode : {Mode::HmsAuto, Mode::Seconds, Mode::HmsUnit}) display << text(modeName(mode));
    // Every operator's symbol: the codes after None, up to the first that reads blank.
    for (int code = 1; text(operatorSymbol(static_cast<Operator>(code))).trimmed().size() > 0; ++code)
        display << text(operatorSymbol(static_cast<Operator>(code)));
    QLabel* aboutTitle = nullptr;
    for (QLabel* label : s.desk.aboutBox()->findChildren<QLabel*>())
        if (label->text().startsWith(QLatin1String("Zandrel "))) aboutTitle = label;
    ASSERT_NE(aboutTitle, nullptr);
    struct Case {
        QWidget* widget;
        QStringList texts;
    };
    std::vector<Case> cases = {
        {w.title(), titles},
        {w.value(), display},
        {w.sign(), display},
        {w.operatorSymbol(), display},
        {w.modeName(), display},
        {s.desk.historyWindow()->list(),
         {shown(u"·····1°30’15.50”·＋"), shown(u"·-····2°00’00.00”·＝"), QStringLiteral("12345678901234.5 ÷"),
          QString(18, QChar(0xFFE3))}},
        {aboutTitle, titles},
        {s.desk.aboutBox()->findChild<QPushButton*>(), {QStringLiteral("OK")}},
    };
    for (Command f : {Command::Quit, Command::Copy, Command::History, Command::Clock, Command::About,
                          Command::Minimize})
        cases.push_back({w.functionButton(f), {w.functionButton(f)->text()}});
    for (const CommandRow& row : keypadRows()) {
        Case c{w.key(row.command), {QString::fromUtf16(row.caption), QString::fromUtf16(row.buttonCaption)}};
        if (row.command == Command::AutoUnit)
            for (Mode mode : {Mode::HmsAuto, Mode::HmsUnit}) c.texts << text(modeTexts(mode).unitKeyCaption);
        if (row.command == Command::SecondsMode) c.texts << QStringLiteral("S>HMS");
        cases.push_back(c);
    }
    const auto layout = [](const QFont& font, const QString& text) {
        QTextLayout line(text, font);
        line.beginLayout();
        line.createLine();
        line.endLayout();
        std::vector<std::pair<QList<quint32>, QList<QPointF>>> glyphs;
        for (const QGlyphRun& run : line.glyphRuns()) glyphs.emplace_back(run.glyphIndexes(), run.positions());
        return glyphs;
    };
    for (const Case& c : cases) {
        const QFont unshaped = c.widget->font();
        EXPECT_TRUE(unshaped.styleStrategy() & QFont::PreferNoShaping) << qPrintable(unshaped.toString());
        QFont shaped = unshaped;
        shaped.setStyleStrategy(QFont::PreferDefault);
        for (const QString& t : c.texts) {
            if (t.isEmpty()) continue;  // the seconds mode's name
            EXPECT_EQ(layout(unshaped, t), layout(shaped, t)) << qPrintable(t) << " in " << qPrintable(unshaped.toString());
        }
    }
}

// The window as drawn: the raised panel, the black display, the dark-grey
// strip and the raised frame of four lines around it.
TEST(LayoutTest, DrawnWindowShowsThePanelTheDisplayAndTheRaisedFrame) {
    Session s;
    const QImage image = s.mainWindow().grab().toImage().scaled(s.mainWindow().size());
    struct Case {
        const char* where;
        QPoint at;
        QRgb colour;
    };
    const QRgb grey = 0x808080, lightGrey = 0xC0C0C0, black = 0x000000, darkGrey = 0x404040;
    const Case cases[] = {
        {"panel face", {200, 300}, grey},
        {"panel top bevel", {100, 1}, lightGrey},
        {"panel left bevel", {1, 200}, lightGrey},
        {"panel bottom bevel", {100, 375}, black},
        {"panel right bevel", {214, 200}, black},
        {"display back", {14, 76}, black},
        {"focus target", {15, 110}, darkGrey},
        {"focus target between keys", {54, 110}, darkGrey},
        {"frame top (Line2)", {100, 88}, lightGrey},
        {"frame left (Line1)", {8, 110}, lightGrey},
        {"frame bottom (Line3)", {100, 128}, black},
        {"frame right (Line4)", {208, 110}, black},
        {"released key face", {40, 161}, lightGrey},
        {"released key's rounded middle", {48, 150}, grey},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image.pixel(c.at) & 0xFFFFFF, c.colour)
            << c.where << " at " << c.at.x() << "," << c.at.y() << ": " << std::hex << image.pixel(c.at);
    }
}

}  // namespace
}  // namespace zandrel::gui::testing
