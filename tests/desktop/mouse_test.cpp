// Mouse presses on the keypad and the function keys, sent through the
// window so that the platform finds the widget under the pointer.
#include <QKeyEvent>

#include "fixtures/desktop_fixture.h"
#include "desktop/keyboard_map.h"

namespace zandrel::gui::testing {
namespace {

TEST(MouseTest, ClickedKeysReachTheDisplayAndTheTape) {
    Session s;
    s.click({Command::Digit1, Command::Digit3, Command::Digit0, Command::Digit0, Command::Add});
    EXPECT_EQ(s.shownValue(), shown(u"·····°13’00.00”"));
    EXPECT_EQ(s.mainWindow().operatorSymbol()->text(), QStringLiteral("＋"));
    ASSERT_EQ(s.desk.calculator().tape().lines().size(), 1u);
}

TEST(MouseTest, AnyMouseButtonPressesAKey) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        Session s;
        s.click(Command::Digit5, button);
        EXPECT_EQ(s.shownValue(), shown(u"·····°··’·5.00”"));
    }
}

TEST(MouseTest, FaceShowsPressedWhileTheButtonIsDown) {
    Session s;
    KeyFaceWidget* seven = s.mainWindow().key(Command::Digit7);
    QWindow* window = s.mainWindow().windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, s.keyCentre(Command::Digit7));
    EXPECT_EQ(seven->shownFace(), Face::Pressed);
    QTest::mouseRelease(window, Qt::LeftButton, {}, s.keyCentre(Command::Digit7));
    EXPECT_EQ(seven->shownFace(), Face::Released);
    EXPECT_EQ(s.desk.calculator().keypad().heldKey(), std::nullopt);
}

TEST(MouseTest, ReleaseAwayFromTheKeyStillReleasesItsFace) {
    Session s;
    QWindow* window = s.mainWindow().windowHandle();
    const QPoint background(4, 200);  // the panel's left margin
    QTest::mousePress(window, Qt::LeftButton, {}, s.keyCentre(Command::Add));
    QTest::mouseMove(window, background);
    QTest::mouseRelease(window, Qt::LeftButton, {}, background);
    EXPECT_EQ(s.mainWindow().key(Command::Add)->shownFace(), Face::Released);
    EXPECT_EQ(s.desk.calculator().keypad().heldKey(), std::nullopt);
}

TEST(MouseTest, PressOnAnUnavailableKeyDoesNothing) {
    Session s;  // H:M:S-Auto: the unit keys are unavailable
    KeyFaceWidget* h = s.mainWindow().key(Command::Hours);
    ASSERT_FALSE(h->isEnabled());
    const QString before = s.shownValue();
    const std::optional<Command> pressedKey = s.desk.calculator().keypad().heldKey();
    QTest::mousePress(s.mainWindow().windowHandle(), Qt::LeftButton, {}, s.keyCentre(Command::Hours));
    EXPECT_EQ(h->shownFace(), Face::Released);
    EXPECT_EQ(s.desk.calculator().keypad().heldKey(), pressedKey);
    QTest::mouseRelease(s.mainWindow().windowHandle(), Qt::LeftButton, {}, s.keyCentre(Command::Hours));
    EXPECT_EQ(s.shownValue(), before);
    EXPECT_TRUE(s.desk.calculator().tape().lines().empty());
}

TEST(MouseTest, UnavailableKeyShowsItsDimCaption) {
    Session s;
    EXPECT_EQ(s.mainWindow().key(Command::Hours)->captionColour(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(s.mainWindow().key(Command::Digit1)->captionColour(), QColor(Qt::white));
}

// A face left pressed (here by the keyboard, whose key-up has not come) is
// released by a move over the window's own surface, not by one over a key.
TEST(MouseTest, MoveOverTheSurfaceReleasesAHeldFace) {
    struct Case {
        const char* where;
        QPoint point;
        bool releases;
    };
    const Case cases[] = {
        {"panel margin", {4, 200}, true},
        {"gap between keys", {68, 150}, true},
        {"on a key", {48, 184}, false},
        {"on the display", {100, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Session s;
        s.desk.keyboardDown(keyCodeOf(Qt::Key_Space, {}));  // HMS/S: its face pressed, heldKey set
        ASSERT_EQ(s.mainWindow().key(Command::SecondsMode)->shownFace(), Face::WidePressed);
        QTest::mouseMove(s.mainWindow().windowHandle(), c.point);
        EXPECT_EQ(s.mainWindow().key(Command::SecondsMode)->shownFace() == Face::WideReleased, c.releases);
    }
}

// A key held on the keyboard repeats: X11 sends a release and a press at the
// same time, which Qt marks as repeats or not. Each press shows the face
// pressed. The first move over the panel releases it, as it releases a face
// held by the mouse, and the repeats of that hold leave it released; the key
// pressed anew shows it pressed again.
TEST(MouseTest, AFaceHeldFromTheKeyboardIsReleasedByAMouseMoveForTheRestOfTheHold) {
    struct Case {
        const char* key;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        Command face;
        Face pressed, released;
    };
    const Case cases[] = {
        {"Space", Qt::Key_Space, {}, " ", Command::SecondsMode, Face::WidePressed, Face::WideReleased},
        {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, "+", Command::Add, Face::Pressed, Face::Released},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Session s;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, s.mainWindow().focusTarget());
        const auto send = [&](QEvent::Type type, quint64 time, bool markedRepeat = false) {
            QKeyEvent e(type, c.qtKey, c.modifiers, QString::fromLatin1(c.text), markedRepeat);
            e.setTimestamp(time);
            QApplication::sendEvent(focus, &e);
        };
        const auto repeat = [&](quint64 time, bool marked) {
            send(QEvent::KeyRelease, time, marked);
            send(QEvent::KeyPress, time, marked);
        };
        const auto face = [&] { return s.mainWindow().key(c.face)->shownFace(); };
        send(QEvent::KeyPress, 1000);
        ASSERT_EQ(face(), c.pressed);
        // The panel's left margin, a point of its own for each case: a move
        // to where the pointer already is reaches no window.
        QTest::mouseMove(s.mainWindow().windowHandle(), QPoint(4, 200 + 10 * static_cast<int>(&c - cases)));
        EXPECT_EQ(face(), c.released);
        repeat(1660, false);
        EXPECT_EQ(face(), c.released);
        repeat(1700, true);
        EXPECT_EQ(face(), c.released);
        repeat(1740, false);
        EXPECT_EQ(face(), c.released);
        send(QEvent::KeyRelease, 1800);
        EXPECT_EQ(face(), c.released);
        send(QEvent::KeyPress, 2000);
        EXPECT_EQ(face(), c.pressed);
        repeat(2660, false);
        EXPECT_EQ(face(), c.pressed);  // no mouse move in this hold
        send(QEvent::KeyRelease, 2700);
        EXPECT_EQ(face(), c.released);
    }
}

TEST(MouseTest, ModeKeyReleaseShowsTheWideReleasedPicture) {
    Session s;
    s.click(Command::SecondsMode);
    EXPECT_EQ(s.mainWindow().key(Command::SecondsMode)->shownFace(), Face::WideReleased);
    EXPECT_EQ(s.mainWindow().modeName()->text(), QString());  // seconds mode
    EXPECT_EQ(s.desk.calculator().keypad().heldKey(), std::nullopt);
}

// The box of a failure opens in the middle of the press: the window behind it
// already shows the key pressed, and every face is released once it closes.
TEST(MouseTest, MessageBoxOpensOverTheWindowAsTheModelStands) {
    Session s;
    s.click({Command::Digit9, Command::Divide, Command::Digit0});
    Face atBox = Face::None;
    s.boxes.whenShown = [&] { atBox = s.mainWindow().key(Command::Equals)->shownFace(); };
    QTest::mousePress(s.mainWindow().windowHandle(), Qt::LeftButton, {}, s.keyCentre(Command::Equals));
    ASSERT_EQ(s.boxes.shown.size(), 1u);
    EXPECT_EQ(s.boxes.shown[0].text, QStringLiteral("ゼロによる割り算が実行されました"));
    EXPECT_FALSE(s.boxes.shown[0].yesNo);
    EXPECT_EQ(atBox, Face::Pressed);
    EXPECT_EQ(s.mainWindow().key(Command::Equals)->shownFace(), Face::Released);
    EXPECT_EQ(s.shownValue(), shown(u"·····°··’·0.00”"));
}

TEST(MouseTest, FunctionKeysAnswerThePrimaryButtonOnly) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        Session s;
        s.clickFunction(Command::History, button);
        s.clickFunction(Command::About, button);
        s.clickFunction(Command::Clock, button);
        EXPECT_EQ(s.desk.historyWindow(), nullptr);
        EXPECT_EQ(s.desk.aboutBox(), nullptr);
        EXPECT_EQ(s.mainWindow().modeName()->text(), QStringLiteral("H:M:S-Auto"));
    }
    Session s;
    s.clickFunction(Command::History);
    ASSERT_NE(s.desk.historyWindow(), nullptr);
    EXPECT_TRUE(s.desk.historyWindow()->isVisible());
}

TEST(MouseTest, EveryActionLeavesTheFocusOnTheFocusTarget) {
    Session s;
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
    s.click(Command::Digit4);
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
    s.clickFunction(Command::About);
    s.clickFunction(Command::History);
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
    EXPECT_TRUE(s.mainWindow().isActiveWindow());
}

}  // namespace
}  // namespace zandrel::gui::testing
