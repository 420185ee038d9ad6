// Key faces shown pressed and released again, by mouse and keyboard, and
// which presses reach their operation.
#include "fixtures/engine_fixture.h"
#include "fixtures/operator_keys.h"

namespace zandrel::test {
namespace {

// Presses keys by mouse and keyboard and checks the face a key shows, the one key group the keypad
// remembers as held, and whether the operation ran. A mouse press sets both face and group; the
// mouse up, or a move over the surface, then releases the faces of the held group. A keypad digit
// and the U shortcut leave no group held, so their faces wait for the key-up, while Space does
// leave one. Several tests first move the mouse over the surface, so that no group is held when
// the step under test begins.
constexpr KeyCode kShift = KeyCode::None, kTopRow5 = KeyCode::Digit5;
constexpr KeyCode kLetterH = KeyCode::H, kLetterP = KeyCode::P, kLetterR = KeyCode::R, kLetterU = KeyCode::U,
                  kLetterT = KeyCode::T;

// Every face's picture, to see that nothing changed.
std::array<Face, kKeyCount> Faces(const KeypadModel& pad) {
    // The faces are copied by value, so an array taken before an action still shows the old
    // picture when it is compared afterwards.
    std::array<Face, kKeyCount> faces{};
    for (int k = 0; k < kKeyCount; ++k) faces[static_cast<std::size_t>(k)] = pad.keys()[static_cast<std::size_t>(k)].face;
    return faces;
}

Face PressedFace(KeyId k) { return keyRow(k).wide ? Face::WidePressed : Face::Pressed; }
Face ReleasedFace(KeyId k) { return keyRow(k).wide ? Face::WideReleased : Face::Released; }

TEST(Keypad, StartupShowsEveryFaceReleased) {
    Engine e;
    for (int k = 0; k < kKeyCount; ++k) {
        const KeyState& f = e.c.keypad().keys()[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.face, ReleasedFace(static_cast<KeyId>(k))) << k;
    }
    EXPECT_TRUE(keyRow(KeyId::AutoUnit).wide);
    EXPECT_TRUE(keyRow(KeyId::SecondsMode).wide);
    EXPECT_FALSE(keyRow(KeyId::Digit0).wide);
}

TEST(Keypad, MousePressAndReleaseOfEachKeyCode) {
    struct Case {
        Mode mode;
        KeyId key;
        // The group expected as held during the press. It can cover several keys: Add and Divide
        // both give Operators.
        KeyGroup code;
    };
    const Case cases[] = {
        {kAuto, KeyId::Digit7, KeyGroup::Digit7}, {kAuto, KeyId::Add, KeyGroup::Operators},  {kAuto, KeyId::Divide, KeyGroup::Operators},
        {kAuto, KeyId::ClearEntry, KeyGroup::ClearEntry},     {kAuto, KeyId::Point, KeyGroup::Point}, {kAuto, KeyId::Equals, KeyGroup::Equals},
        {kUnit, KeyId::Seconds, KeyGroup::Units},  {kSeconds, KeyId::Percent, KeyGroup::Percent}, {kSeconds, KeyId::Root, KeyGroup::Root},
        {kAuto, KeyId::AutoUnit, KeyGroup::AutoUnit}, {kAuto, KeyId::SecondsMode, KeyGroup::SecondsMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Engine e{c.mode};
        // This reference is taken before the press and read again after press and release, so it
        // relies on the keypad changing its key states in place.
        const KeyState& f = e.c.keypad()[c.key];
        ASSERT_TRUE(e.c.mouseDownOnKey(c.key));
        EXPECT_EQ(f.face, PressedFace(c.key));
        EXPECT_EQ(e.c.keypad().heldKey(), c.code);
        e.c.mouseUpOnKey(c.key);
        EXPECT_EQ(f.face, ReleasedFace(c.key));
        EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
    }
}

TEST(Keypad, ModeKeyMouseUpShowsItsReleasedPicture) {
    for (KeyId key : {KeyId::AutoUnit, KeyId::SecondsMode}) {
        SCOPED_TRACE(static_cast<int>(key));
        // A fresh engine for each key, because a mode key changes the mode and the second press
        // must not depend on what the first one left.
        Engine e;
        ASSERT_TRUE(e.c.mouseDownOnKey(key));
        e.c.mouseUpOnKey(key);
        EXPECT_EQ(e.c.keypad()[key].face, Face::WideReleased);
        EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
    }
}

TEST(Keypad, ReleasingAGroupCodeReleasesEveryFaceOfTheGroup) {
    Engine e{kUnit};
    // Unit mode is needed here, since the unit keys are disabled in the other modes. Each press
    // replaces the held group with the same Units group, so a single release has to cover all the
    // faces pressed in this loop.
    for (Unit u : kUnits) ASSERT_TRUE(e.c.mouseDownOnKey(unitKey(u)));  // held, never let go
    for (Unit u : kUnits) ASSERT_EQ(e.c.keypad()[unitKey(u)].face, Face::Pressed) << u;
    e.c.mouseMoveOnSurface();
    for (Unit u : kUnits) EXPECT_EQ(e.c.keypad()[unitKey(u)].face, Face::Released) << u;
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);

    Engine a{kAuto};
    for (Operator op : kArithmeticOperators) ASSERT_TRUE(a.c.mouseDownOnKey(operatorKey(op)));
    a.c.mouseMoveOnSurface();
    for (Operator op : kArithmeticOperators) EXPECT_EQ(a.c.keypad()[operatorKey(op)].face, Face::Released) << op;
}

TEST(Keypad, AllClearShowsEveryFaceReleasedWhileTheButtonIsDown) {
    for (Mode mode : {kAuto, kSeconds, kUnit}) {
        SCOPED_TRACE(mode);
        Engine e{mode};
        const auto released = Faces(e.c.keypad());
        e.c.mouseMoveOnSurface();
        EXPECT_EQ(Faces(e.c.keypad()), released);

        ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::ClearAll));
        // All-clear resets the faces during the mouse down, its own included, so unlike the other
        // keys it is not seen pressed while the button is held.
        EXPECT_EQ(Faces(e.c.keypad()), released);
        e.c.mouseUpOnKey(KeyId::ClearAll);
        EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
        EXPECT_EQ(Faces(e.c.keypad()), released);
    }
}

TEST(Keypad, DisabledButtonsTakeNoPress) {
    struct Case {
        Mode mode;
        KeyId key;
    };
    const Case cases[] = {
        {kAuto, KeyId::Hours}, {kAuto, KeyId::Percent}, {kAuto, KeyId::Root},
        {kSeconds, KeyId::AutoUnit}, {kSeconds, KeyId::Minutes}, {kUnit, KeyId::Point},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Engine e{c.mode};
        e.c.mouseMoveOnSurface();
        const auto faces = Faces(e.c.keypad());
        // A copy of the state, so the checks below compare the live engine with the values from
        // before the refused press.
        const CalculationState before = e.c.state();
        EXPECT_FALSE(e.c.mouseDownOnKey(c.key));
        EXPECT_EQ(Faces(e.c.keypad()), faces);
        EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
        EXPECT_EQ(e.c.state().mode, before.mode);
        EXPECT_TEXT(e.reg(0), before.accumulator.text);
    }
    // During a unit entry the operators, = and the seconds key are off.
    Engine u{kUnit};
    // The digit opens a unit entry. It stays open until a unit key or AC ends it, which is why the
    // refused presses below must leave the entry register at UnitEntry and the tape empty.
    u.Keys("4");
    for (KeyId k : {KeyId::Add, KeyId::Equals, KeyId::SecondsMode, KeyId::AutoUnit}) {
        SCOPED_TRACE(static_cast<int>(k));
        EXPECT_FALSE(u.c.mouseDownOnKey(k));
    }
    EXPECT_EQ(u.c.state().entryRegister, Register::UnitEntry);
    EXPECT_TRUE(u.c.tape().lines().empty());
}

TEST(Keypad, AMessageBoxReleasesTheFacesButNotTheCode) {
    Engine e{kSeconds};
    e.Keys("5 /");
    // No divisor was typed, so the operand is still zero and = divides 5 by 0. The message comes
    // up during the mouse down, before any mouse up could release the key.
    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::Equals));
    EXPECT_MESSAGES(e, kDivisionByZeroMessage);
    EXPECT_EQ(e.c.keypad()[KeyId::Equals].face, Face::Released);
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::Equals);
    // The group outlived the message box, so it takes the next mouse event to drop it.
    e.c.mouseMoveOnSurface();
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
}

TEST(Keyboard, KeypadKeysDriveACalculation) {
    Engine e{kSeconds};
    // Computes 1.5 * 4 = 6 with a key-up after each key.
    for (KeyCode code : {numpadDigit(1), KeyCode::NumpadDecimal, numpadDigit(5), KeyCode::NumpadMultiply, numpadDigit(4), KeyCode::Enter}) {
        e.c.keyDown(code);
        e.c.keyUp(code);
    }
    EXPECT_TEXT(e.reg(0), u" 6");
    e.c.keyDown(KeyCode::Home);
    EXPECT_TEXT(e.reg(0), u" 0");
    // Here no key is let go, which shows that the key-down alone does the work. Delete drops only
    // the 3 and keeps the pending minus, so the sum is (9 - 4) / 2 = 2.5; had the 3 stayed, the 4
    // would have made it 34.
    for (KeyCode code : {numpadDigit(9), KeyCode::NumpadSubtract, numpadDigit(3), KeyCode::Delete, numpadDigit(4), KeyCode::NumpadDivide,
                     numpadDigit(2), KeyCode::End})
        e.c.keyDown(code);
    EXPECT_TEXT(e.reg(0), u" 2.5");
}

TEST(Keyboard, KeypadDigitLeavesTheCodeSoOnlyItsKeyUpReleases) {
    Engine e;
    e.c.mouseMoveOnSurface();
    e.c.keyDown(numpadDigit(5));
    e.c.keyDown(numpadDigit(5));  // held: typed again
    EXPECT_TEXT(e.reg(0), u"       55.00");
    EXPECT_EQ(e.c.keypad()[KeyId::Digit5].face, Face::Pressed);
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
    // The mouse move releases the faces of the held group, and none is held, so the 5 stays
    // pressed until its own key-up.
    e.c.mouseMoveOnSurface();
    EXPECT_EQ(e.c.keypad()[KeyId::Digit5].face, Face::Pressed);
    e.c.keyUp(numpadDigit(5));
    EXPECT_EQ(e.c.keypad()[KeyId::Digit5].face, Face::Released);
}

TEST(Keyboard, ShortcutsOfUnavailableKeysDoNothing) {
    struct Case {
        Mode mode;
        const char* setup;
        KeyCode code;
    };
    // The setup matters for unit mode: Enter, NumpadAdd and Space belong to keys that work there
    // until the 4 opens a unit entry and turns them off.
    const Case cases[] = {
        {kAuto, "", kLetterH}, {kSeconds, "", kLetterH}, {kAuto, "5", kLetterP}, {kUnit, "", kLetterR},
        {kUnit, "4", KeyCode::Enter}, {kUnit, "4", KeyCode::NumpadAdd}, {kUnit, "4", KeyCode::Space}, {kSeconds, "", kLetterU},
        {kUnit, "", KeyCode::NumpadDecimal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " code " + std::to_string(static_cast<int>(c.code)));
        Engine e{c.mode};
        e.Keys(c.setup);
        e.c.mouseMoveOnSurface();
        const CalculationState before = e.c.state();
        const auto faces = Faces(e.c.keypad());
        e.c.keyDown(c.code);
        EXPECT_EQ(Faces(e.c.keypad()), faces);
        EXPECT_EQ(e.c.state().mode, before.mode);
        EXPECT_EQ(e.c.state().entryRegister, before.entryRegister);
        EXPECT_EQ(e.c.state().pendingOperator, before.pendingOperator);
        EXPECT_EQ(e.c.state().enteredLength, before.enteredLength);
        EXPECT_TRUE(e.c.tape().lines().empty());
    }
}

TEST(Keyboard, KeyUpReleasesItsFaceWithoutLookingAtAvailability) {
    Engine e{kUnit};
    e.Keys("4");
    // The = key is off during the unit entry, so this key-down does nothing; only the key-up below
    // has an effect.
    e.c.keyDown(KeyCode::Enter);
    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::Digit4));  // a key held with the mouse
    e.c.keyUp(KeyCode::Enter);
    EXPECT_EQ(e.c.keypad()[KeyId::Equals].face, Face::Released);
    // The digit was held by the mouse, yet the key-up of Enter drops the held group. This is what
    // proves that the key-up was handled although = is unavailable.
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);

    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::Digit4));
    e.c.keyUp(KeyCode::Space);
    EXPECT_EQ(e.c.keypad()[KeyId::SecondsMode].face, Face::WideReleased);
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
}

TEST(Keyboard, CodeAfterTheFunctionAndModeShortcuts) {
    Engine e{kAuto};
    e.c.keyDown(kLetterU);
    EXPECT_EQ(e.c.state().mode, kUnit);
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
    e.c.mouseMoveOnSurface();
    EXPECT_EQ(e.c.keypad()[KeyId::AutoUnit].face, Face::WidePressed) << "the mouse no longer releases it";
    e.c.keyUp(kLetterU);
    EXPECT_EQ(e.c.keypad()[KeyId::AutoUnit].face, Face::WideReleased);

    e.c.keyDown(KeyCode::Space);
    EXPECT_EQ(e.c.state().mode, kSeconds);
    // Unlike U above, Space leaves its group held after the key-down, so a mouse event could
    // release this face.
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::SecondsMode);

    // The top-row 5 types nothing, as the register still reads zero, but its key-down clears the
    // group that Space left.
    e.c.keyDown(kTopRow5);
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
    EXPECT_TEXT(e.reg(0), u" 0");

    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::ClearEntry));  // held with the mouse
    // The key-ups of these two codes leave the held group alone, in contrast to Enter and Space,
    // whose key-ups drop it even when a different key is held.
    e.c.keyUp(kTopRow5);
    e.c.keyUp(kLetterT);
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::ClearEntry);
}

TEST(Keyboard, ShiftAloneLeavesAMouseHeldFacePressed) {
    Engine e;
    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::Digit7));
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::Digit7);
    // A key-down that has no operation still clears the held group, while the face of the 7 is
    // left as it was.
    e.c.keyDown(kShift);
    EXPECT_EQ(e.c.keypad().heldKey(), KeyGroup::None);
    // With the group gone, the mouse up no longer releases the face, although it names the right
    // key. AC then resets it, because all-clear releases the faces whatever group is held.
    e.c.mouseUpOnKey(KeyId::Digit7);
    EXPECT_EQ(e.c.keypad()[KeyId::Digit7].face, Face::Pressed);
    e.Keys("AC");
    EXPECT_EQ(e.c.keypad()[KeyId::Digit7].face, Face::Released);
}

}  // namespace
}  // namespace zandrel::test
