// Type with the main keyboard: the characters the main keyboard types as
// the keypad's keys, a release paired with its press, and with the option
// off the keyboard table as it has always been.
#include <QKeyEvent>

#include "desktop/keyboard_map.h"
#include "desktop/main_keyboard_keys.h"
#include "desktop/window_options.h"
#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

QKeyEvent keyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text, quint32 keycode) {
    return QKeyEvent(type, key, modifiers, keycode, 0, 0, text);
}

TEST(MainKeyboardTest, TheCharacterTypedDecides) {
    application();  // a key event's keyboard belongs to the application
    using C = KeyCode;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        KeyCode on;  // the key with the option on; None: keyCodeOf's, as off
    };
    const Case cases[] = {
        {Qt::Key_1, {}, "1", C::Numpad1},
        {Qt::Key_1, Qt::ShiftModifier, "1", C::Numpad1},  // AZERTY: the digits take Shift
        {Qt::Key_Ampersand, {}, "&", C::None},          // ... and without it type &
        {Qt::Key_0, {}, "0", C::Numpad0},
        {Qt::Key_Period, {}, ".", C::NumpadDecimal},
        {Qt::Key_Comma, {}, ",", C::NumpadDecimal},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", C::NumpadAdd},
        {Qt::Key_Minus, {}, "-", C::NumpadSubtract},
        {Qt::Key_Asterisk, Qt::ShiftModifier, "*", C::NumpadMultiply},
        {Qt::Key_Slash, Qt::ShiftModifier, "/", C::NumpadDivide},  // German Shift+7
        {Qt::Key_Equal, {}, "=", C::Enter},
        {Qt::Key_Return, {}, "\r", C::Enter},
        {Qt::Key_ssharp, {}, "ß", C::None},
        {Qt::Key_H, {}, "h", C::H},                   // letters stay letters
        {Qt::Key_5, Qt::ControlModifier, "5", C::Digit5},  // Ctrl+5 types nothing
        {Qt::Key_5, Qt::KeypadModifier, "5", C::Numpad5},   // the keypad as ever
        {Qt::Key_Home, Qt::KeypadModifier, "", C::Home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QKeyEvent e = keyEvent(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text), 0);
        const KeyCode off = keyCodeOf(c.key, c.modifiers);
        MainKeyboardKeys keys;
        EXPECT_EQ(keys.keyboardCode(e, false), off);
        EXPECT_EQ(keys.keyboardCode(e, true), c.on != C::None ? c.on : off);
    }
}

// Shift let go before the key that typed *: the key-up still releases ×.
TEST(MainKeyboardTest, AReleaseIsTheKeyItsPressWas) {
    Session s;
    s.desk.perform(Command::MainKeyboard);  // on
    applyWindowOptions(s.desk);
    QWidget* focus = s.mainWindow().focusTarget();
    ASSERT_EQ(QApplication::focusWidget(), focus);
    auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const char* text) {
        QKeyEvent e = keyEvent(type, key, modifiers, QString::fromLatin1(text), 17);  // the key 8
        QApplication::sendEvent(focus, &e);
    };
    send(QEvent::KeyPress, Qt::Key_8, {}, "8");
    send(QEvent::KeyRelease, Qt::Key_8, {}, "8");
    send(QEvent::KeyPress, Qt::Key_Asterisk, Qt::ShiftModifier, "*");
    EXPECT_EQ(s.mainWindow().key(Command::Multiply)->shownFace(), Face::Pressed);
    send(QEvent::KeyRelease, Qt::Key_8, {}, "8");
    EXPECT_EQ(s.mainWindow().key(Command::Multiply)->shownFace(), Face::Released);
    EXPECT_EQ(s.mainWindow().key(Command::Digit8)->shownFace(), Face::Released);
    EXPECT_EQ(s.shownValue(), shown(u"·····°··’·8.00”"));
    EXPECT_EQ(s.mainWindow().operatorSymbol()->text(), QStringLiteral("×"));

    // Off again: the top row does nothing.
    s.desk.perform(Command::MainKeyboard);  // off
    applyWindowOptions(s.desk);
    send(QEvent::KeyPress, Qt::Key_8, {}, "8");
    send(QEvent::KeyRelease, Qt::Key_8, {}, "8");
    EXPECT_EQ(s.shownValue(), shown(u"·····°··’·8.00”"));
}

}  // namespace
}  // namespace zandrel::gui::testing
