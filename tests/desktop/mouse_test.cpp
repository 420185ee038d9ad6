// Mouse presses on the keypad and the function keys, sent through the
// window so that the platform finds the widget under the pointer.
#include "fixtures/desktop_fixture.h"

namespace zandrel::gui::testing {
namespace {

TEST(MouseTest, ClickedKeysReachTheDisplayAndTheTape) {
    Session s;
    s.Click({KeyId::Digit1, KeyId::Digit3, KeyId::Digit0, KeyId::Digit0, KeyId::Add});
    EXPECT_EQ(s.Disp(), Shown(u"·····°13’00.00”"));
    EXPECT_EQ(s.Main().Enzansi()->text(), QStringLiteral("＋"));
    ASSERT_EQ(s.desk.Calc().tape.lines.size(), 1u);
}

TEST(MouseTest, AnyMouseButtonPressesAKey) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        Session s;
        s.Click(KeyId::Digit5, button);
        EXPECT_EQ(s.Disp(), Shown(u"·····°··’·5.00”"));
    }
}

TEST(MouseTest, FaceShowsPressedWhileTheButtonIsDown) {
    Session s;
    KeyFaceWidget* seven = s.Main().Key(KeyId::Digit7);
    QWindow* window = s.Main().windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, s.KeyCentre(KeyId::Digit7));
    EXPECT_EQ(seven->shownFace(), Face::Pressed);
    QTest::mouseRelease(window, Qt::LeftButton, {}, s.KeyCentre(KeyId::Digit7));
    EXPECT_EQ(seven->shownFace(), Face::Released);
    EXPECT_EQ(s.desk.Calc().pad.heldKey, 0);
}

TEST(MouseTest, ReleaseAwayFromTheKeyStillReleasesItsFace) {
    Session s;
    QWindow* window = s.Main().windowHandle();
    const QPoint background(4, 200);  // the panel's left margin
    QTest::mousePress(window, Qt::LeftButton, {}, s.KeyCentre(KeyId::Add));
    QTest::mouseMove(window, background);
    QTest::mouseRelease(window, Qt::LeftButton, {}, background);
    EXPECT_EQ(s.Main().Key(KeyId::Add)->shownFace(), Face::Released);
    EXPECT_EQ(s.desk.Calc().pad.heldKey, 0);
}

TEST(MouseTest, PressOnAnUnavailableKeyDoesNothing) {
    Session s;  // H:M:S-Auto: the unit keys are unavailable
    KeyFaceWidget* h = s.Main().Key(KeyId::Hours);
    ASSERT_FALSE(h->isEnabled());
    const QString before = s.Disp();
    const int pressedKey = s.desk.Calc().pad.heldKey;
    QTest::mousePress(s.Main().windowHandle(), Qt::LeftButton, {}, s.KeyCentre(KeyId::Hours));
    EXPECT_EQ(h->shownFace(), Face::Released);
    EXPECT_EQ(s.desk.Calc().pad.heldKey, pressedKey);
    QTest::mouseRelease(s.Main().windowHandle(), Qt::LeftButton, {}, s.KeyCentre(KeyId::Hours));
    EXPECT_EQ(s.Disp(), before);
    EXPECT_TRUE(s.desk.Calc().tape.lines.empty());
}

TEST(MouseTest, UnavailableKeyShowsItsDimCaption) {
    Session s;
    EXPECT_EQ(s.Main().Key(KeyId::Hours)->CaptionColor(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(s.Main().Key(KeyId::Digit1)->CaptionColor(), QColor(Qt::white));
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
        s.desk.KeyboardDown(vk::Space);  // HMS/S: its face pressed, heldKey set
        ASSERT_EQ(s.Main().Key(KeyId::SecondsMode)->shownFace(), Face::WidePressed);
        QTest::mouseMove(s.Main().windowHandle(), c.point);
        EXPECT_EQ(s.Main().Key(KeyId::SecondsMode)->shownFace() == Face::WideReleased, c.releases);
    }
}

TEST(MouseTest, ModeKeyReleaseShowsTheWideReleasedPicture) {
    Session s;
    s.Click(KeyId::SecondsMode);
    EXPECT_EQ(s.Main().Key(KeyId::SecondsMode)->shownFace(), Face::WideReleased);
    EXPECT_EQ(s.Main().Mode()->text(), QString());  // seconds mode
    EXPECT_EQ(s.desk.Calc().pad.heldKey, 0);
}

// The box of a failure opens in the middle of the press: the window behind it
// already shows the key pressed, and every face is released once it closes.
TEST(MouseTest, MessageBoxOpensOverTheWindowAsTheModelStands) {
    Session s;
    s.Click({KeyId::Digit9, KeyId::Divide, KeyId::Digit0});
    Face atBox = Face::None;
    s.desk.answerBox = [&](const Text& message, bool yesNo) {
        s.boxes.push_back({QString::fromStdU16String(message), yesNo});
        atBox = s.Main().Key(KeyId::Equals)->shownFace();
        return false;
    };
    QTest::mousePress(s.Main().windowHandle(), Qt::LeftButton, {}, s.KeyCentre(KeyId::Equals));
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].text, QStringLiteral("ゼロによる割り算が実行されました"));
    EXPECT_FALSE(s.boxes[0].yesNo);
    EXPECT_EQ(atBox, Face::Pressed);
    EXPECT_EQ(s.Main().Key(KeyId::Equals)->shownFace(), Face::Released);
    EXPECT_EQ(s.Disp(), Shown(u"·····°··’·0.00”"));
}

TEST(MouseTest, FunctionKeysAnswerThePrimaryButtonOnly) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        Session s;
        s.ClickFunction(FunctionKey::His, button);
        s.ClickFunction(FunctionKey::About, button);
        s.ClickFunction(FunctionKey::Time, button);
        EXPECT_EQ(s.desk.History(), nullptr);
        EXPECT_EQ(s.desk.About(), nullptr);
        EXPECT_EQ(s.Main().Mode()->text(), QStringLiteral("H:M:S-Auto"));
    }
    Session s;
    s.ClickFunction(FunctionKey::His);
    ASSERT_NE(s.desk.History(), nullptr);
    EXPECT_TRUE(s.desk.History()->isVisible());
}

TEST(MouseTest, EveryActionLeavesTheFocusOnEnterCapt) {
    Session s;
    EXPECT_EQ(QApplication::focusWidget(), s.Main().EnterCapt());
    s.Click(KeyId::Digit4);
    EXPECT_EQ(QApplication::focusWidget(), s.Main().EnterCapt());
    s.ClickFunction(FunctionKey::About);
    s.ClickFunction(FunctionKey::His);
    EXPECT_EQ(QApplication::focusWidget(), s.Main().EnterCapt());
    EXPECT_TRUE(s.Main().isActiveWindow());
}

}  // namespace
}  // namespace zandrel::gui::testing
