// Paste through the keyboard: Ctrl+V and Shift+Insert enter the clipboard's
// text as the keys a person would click; a refused text changes nothing.
#include <QClipboard>
#include <QKeyEvent>

#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

// Everything a paste may change, as the widgets and the tape show it.
struct Shown {
    QStringList display;
    std::vector<Text> tape;
    std::vector<bool> enabled;
    std::vector<Face> faces;
    bool operator==(const Shown&) const = default;
};

Shown shownBy(Session& s) {
    MainWindow& w = s.mainWindow();
    Shown out{{w.modeName()->text(), w.operatorSymbol()->text(), w.sign()->text(), w.value()->text()},
              {}, {}, {}};
    for (const TapeLine& line : s.desk.calculator().tape().lines()) out.tape.push_back(tapeLineText(line));
    for (std::size_t i = 0; i < kKeypadKeyCount; ++i) {
        out.enabled.push_back(w.key(static_cast<Command>(i))->isEnabled());
        out.faces.push_back(w.key(static_cast<Command>(i))->shownFace());
    }
    return out;
}

void paste(Session& s, const QString& text, bool shiftInsert) {
    QGuiApplication::clipboard()->setText(text);
    if (shiftInsert) {
        QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_V, Qt::ControlModifier);
    }
}

using K = Command;

// The same start in each mode: 7 + typed, so that the paste's Clear entry
// shows; the mode's key clicked first where it is not H:M:S-Auto.
struct Start {
    std::vector<Command> keys;
};
const Start kAuto{{K::Digit7, K::Add}};
const Start kSeconds{{K::SecondsMode, K::Digit7, K::Add}};
const Start kUnit{{K::AutoUnit, K::Digit7, K::Seconds, K::Add}};

TEST(PasteTest, EntersTheTextAsTheKeysAPersonWouldClick) {
    struct Case {
        const char* name;
        Start start;
        QString text;
        std::vector<Command> typed;  // what a person would click instead
        bool shiftInsert;
    };
    const Case cases[] = {
        {"auto duration", kAuto, QStringLiteral(" 1:30:15.5 "),
         {K::ClearEntry, K::Digit1, K::Digit3, K::Digit0, K::Digit1, K::Digit5, K::Point, K::Digit5}, false},
        {"auto minutes", kAuto, QStringLiteral("12:03.25"),
         {K::ClearEntry, K::Digit1, K::Digit2, K::Digit0, K::Digit3, K::Point, K::Digit2, K::Digit5}, true},
        {"auto plain number", kAuto, QStringLiteral("+45"), {K::ClearEntry, K::Digit4, K::Digit5}, false},
        {"seconds duration", kSeconds, QStringLiteral("1:30:15.5"),
         {K::ClearEntry, K::Digit5, K::Digit4, K::Digit1, K::Digit5, K::Point, K::Digit5}, true},
        {"unit duration", kUnit, QStringLiteral("0:05:07"),
         {K::ClearEntry, K::Digit5, K::Minutes, K::Digit7, K::Seconds}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session pasted;
        for (Command k : c.start.keys) pasted.click(k);
        paste(pasted, c.text, c.shiftInsert);
        EXPECT_EQ(QApplication::focusWidget(), pasted.mainWindow().focusTarget());

        Session typed;
        for (Command k : c.start.keys) typed.click(k);
        for (Command k : c.typed) typed.click(k);

        EXPECT_EQ(shownBy(pasted).display, shownBy(typed).display);
        EXPECT_TRUE(shownBy(pasted) == shownBy(typed));
    }
}

TEST(PasteTest, ARefusedTextChangesNothing) {
    const QString refused[] = {
        QStringLiteral("-5"), QStringLiteral("1e3"), QStringLiteral("1.234"), QStringLiteral("12,500"),
        QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("1:60:00"),
    };
    for (bool shiftInsert : {false, true}) {
        Session s;
        for (Command k : kAuto.keys) s.click(k);
        s.click(K::Digit3);
        const Shown before = shownBy(s);
        for (const QString& text : refused) {
            SCOPED_TRACE(text.toStdString());
            paste(s, text, shiftInsert);
            EXPECT_TRUE(shownBy(s) == before);
        }
    }
}

// Plain V and plain Insert are no paste: they reach the keyboard table as
// before, which has no row for them.
TEST(PasteTest, KeysWithoutTheirModifierDoNotPaste) {
    Session s;
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    const Shown before = shownBy(s);
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_V);
    QTest::keyClick(s.mainWindow().windowHandle(), Qt::Key_Insert);
    EXPECT_TRUE(shownBy(s) == before);
}

}  // namespace
}  // namespace zandrel::gui::testing
