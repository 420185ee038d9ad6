// The windows through Qt Accessibility, as assistive technology queries
// them: the keys' press action, names and states, and the display's text.
// (tests/a11y/ checks them over AT-SPI on Xvfb, with the display's change
// events.)
#include <QAccessible>
#include <QAccessibleActionInterface>

#include "fixtures/desktop_fixture.h"
#include "desktop/accessibility.h"

namespace zandrel::gui::testing {
namespace {

QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

void press(Session& s, KeyId key) {
    QAccessibleInterface* face = of(s.mainWindow().key(key));
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QString displayText(Session& s) {
    QAccessibleInterface* display = of(s.mainWindow().displayBack());
    return display->textInterface()->text(0, -1);
}

TEST(AccessibilityTest, PressActionsComputeLikeClicksAndKeepTheFocus) {
    Session s;
    EXPECT_EQ(of(s.mainWindow().key(KeyId::Add))->role(), QAccessible::Button);
    EXPECT_EQ(displayText(s), QStringLiteral("H:M:S-Auto 0”"));
    for (KeyId k : {KeyId::Digit1, KeyId::Digit3, KeyId::Digit0, KeyId::Digit0, KeyId::Add, KeyId::Digit4,
                    KeyId::Digit5, KeyId::Equals})
        press(s, k);
    EXPECT_EQ(displayText(s), QStringLiteral("H:M:S-Auto ＝ 13’45.00”"));
    EXPECT_EQ(of(s.mainWindow().displayBack())->text(QAccessible::Value), displayText(s));
    EXPECT_EQ(s.mainWindow().key(KeyId::Equals)->shownFace(), Face::Released);  // released after the press
    EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());

    // An unavailable key is reported so, and its action does nothing.
    QAccessibleInterface* percent = of(s.mainWindow().key(KeyId::Percent));
    EXPECT_TRUE(percent->state().disabled);
    press(s, KeyId::Percent);
    EXPECT_EQ(displayText(s), QStringLiteral("H:M:S-Auto ＝ 13’45.00”"));
}

TEST(AccessibilityTest, NamesFollowTheModeKeysCaptions) {
    Session s;
    const auto name = [&](KeyId k) { return of(s.mainWindow().key(k))->text(QAccessible::Name); };
    EXPECT_EQ(name(KeyId::Digit7), QStringLiteral("7"));
    EXPECT_EQ(name(KeyId::ClearAll), QStringLiteral("All clear"));
    EXPECT_EQ(name(KeyId::AutoUnit), QStringLiteral("Switch to unit entry"));
    EXPECT_EQ(name(KeyId::SecondsMode), QStringLiteral("Switch to seconds"));
    EXPECT_EQ(of(s.mainWindow().functionButton(FunctionKey::Clip))->text(QAccessible::Name), QStringLiteral("Copy"));
    press(s, KeyId::AutoUnit);
    EXPECT_EQ(name(KeyId::AutoUnit), QStringLiteral("Switch to automatic entry"));
    press(s, KeyId::SecondsMode);
    EXPECT_EQ(name(KeyId::SecondsMode), QStringLiteral("Switch to hours, minutes and seconds"));
}

}  // namespace
}  // namespace zandrel::gui::testing
