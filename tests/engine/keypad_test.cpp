// Key faces shown pressed and released again, by mouse and keyboard, and
// which presses reach their operation.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

constexpr KeyCode kShift = KeyCode::None, kTopRow5 = KeyCode::Digit5;
constexpr KeyCode kLetterH = KeyCode::H, kLetterP = KeyCode::P, kLetterR = KeyCode::R, kLetterU = KeyCode::U,
                  kLetterT = KeyCode::T;

int TotalPictureWrites(const KeypadModel& pad) {
    int n = 0;
    for (const KeyState& f : pad.keys) n += f.faceWrites;
    return n;
}

TEST(Keypad, StartupShowsEveryFaceReleased) {
    Engine e;
    for (int k = 0; k < kKeyCount; ++k) {
        const KeyState& f = e.c.pad.keys[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.face, f.wide ? Face::WideReleased : Face::Released) << k;
    }
    EXPECT_TRUE(e.c.pad[KeyId::AutoUnit].wide);
    EXPECT_TRUE(e.c.pad[KeyId::SecondsMode].wide);
    EXPECT_FALSE(e.c.pad[KeyId::Digit0].wide);
}

TEST(Keypad, MousePressAndReleaseOfEachKeyCode) {
    struct Case {
        Mode mode;
        KeyId key;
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
        const KeyState& f = e.c.pad[c.key];
        ASSERT_TRUE(e.c.mouseDownOnKey(c.key));
        EXPECT_EQ(f.face, f.pressedFace());
        EXPECT_EQ(e.c.pad.heldKey, c.code);
        e.c.mouseUpOnKey(c.key);
        EXPECT_EQ(f.face, f.releasedFace());
        EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
    }
}

TEST(Keypad, ModeKeyMouseUpWritesItsReleasedPictureOnceMore) {
    for (KeyId key : {KeyId::AutoUnit, KeyId::SecondsMode}) {
        SCOPED_TRACE(static_cast<int>(key));
        Engine e;
        ASSERT_TRUE(e.c.mouseDownOnKey(key));
        const int writes = e.c.pad[key].faceWrites;
        e.c.mouseUpOnKey(key);
        EXPECT_EQ(e.c.pad[key].faceWrites, writes + 2) << "the release, then once more without comparing";
        EXPECT_EQ(e.c.pad[key].face, Face::WideReleased);
        EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
    }
}

TEST(Keypad, ReleasingAGroupCodeReleasesEveryFaceOfTheGroup) {
    Engine e{kUnit};
    e.c.pad.showPressed(KeyId::Hours);
    e.c.pad.showPressed(KeyId::Minutes);
    e.c.pad.showPressed(KeyId::Seconds);
    e.c.mouseMoveOnSurface();
    for (Unit u : kUnits) EXPECT_EQ(e.c.pad[unitKey(u)].face, Face::Released) << u;
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);

    for (Operator op : kArithmeticOperators) e.c.pad.showPressed(operatorKey(op));
    e.c.mouseMoveOnSurface();
    for (Operator op : kArithmeticOperators) EXPECT_EQ(e.c.pad[operatorKey(op)].face, Face::Released) << op;
}

TEST(Keypad, ReleaseWritesNoPictureThatIsAlreadyShown) {
    Engine e;
    e.c.pad.heldKey = KeyGroup::None;
    int writes = TotalPictureWrites(e.c.pad);
    e.c.mouseMoveOnSurface();
    e.c.pad.releaseHeldKey();
    EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);

    // AC ends with every face released while the button is still down; its
    // release then finds the mode key's face released and only clears the code.
    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::ClearAll));
    EXPECT_EQ(e.c.pad[KeyId::ClearAll].face, Face::Released);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::AutoUnit);
    writes = TotalPictureWrites(e.c.pad);
    e.c.mouseUpOnKey(KeyId::ClearAll);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
    EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);

    Engine s{kSeconds};
    ASSERT_TRUE(s.c.mouseDownOnKey(KeyId::ClearAll));
    EXPECT_EQ(s.c.pad.heldKey, KeyGroup::SecondsMode);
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
        e.c.pad.heldKey = KeyGroup::None;
        const int writes = TotalPictureWrites(e.c.pad);
        const CalculatorState before = e.c.s;
        EXPECT_FALSE(e.c.mouseDownOnKey(c.key));
        EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);
        EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
        EXPECT_EQ(e.c.s.mode, before.mode);
        EXPECT_TEXT(e.reg(0), before.registers[Register::Accumulator].text);
    }
    // During a unit entry the operators, = and the seconds key are off.
    Engine u{kUnit};
    u.Keys("4");
    for (KeyId k : {KeyId::Add, KeyId::Equals, KeyId::SecondsMode, KeyId::AutoUnit}) {
        SCOPED_TRACE(static_cast<int>(k));
        EXPECT_FALSE(u.c.mouseDownOnKey(k));
    }
    EXPECT_EQ(u.c.s.entryRegister, Register::UnitEntry);
    EXPECT_TRUE(u.c.tape.lines.empty());
}

TEST(Keypad, AMessageBoxReleasesTheFacesButNotTheCode) {
    Engine e{kSeconds};
    e.Keys("5 /");
    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::Equals));
    EXPECT_MESSAGES(e, kDivisionByZeroMessage);
    EXPECT_EQ(e.c.pad[KeyId::Equals].face, Face::Released);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::Equals);
    e.c.mouseMoveOnSurface();
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
}

TEST(Keyboard, KeypadKeysDriveACalculation) {
    Engine e{kSeconds};
    for (KeyCode code : {numpadDigit(1), KeyCode::NumpadDecimal, numpadDigit(5), KeyCode::NumpadMultiply, numpadDigit(4), KeyCode::Enter}) {
        e.c.keyDown(code);
        e.c.keyUp(code);
    }
    EXPECT_TEXT(e.reg(0), u" 6");
    e.c.keyDown(KeyCode::Home);
    EXPECT_TEXT(e.reg(0), u" 0");
    for (KeyCode code : {numpadDigit(9), KeyCode::NumpadSubtract, numpadDigit(3), KeyCode::Delete, numpadDigit(4), KeyCode::NumpadDivide,
                     numpadDigit(2), KeyCode::End})
        e.c.keyDown(code);
    EXPECT_TEXT(e.reg(0), u" 2.5");
}

TEST(Keyboard, KeypadDigitLeavesTheCodeSoOnlyItsKeyUpReleases) {
    Engine e;
    e.c.pad.heldKey = KeyGroup::None;
    e.c.keyDown(numpadDigit(5));
    e.c.keyDown(numpadDigit(5));  // held: typed again
    EXPECT_TEXT(e.reg(0), u"       55.00");
    EXPECT_EQ(e.c.pad[KeyId::Digit5].face, Face::Pressed);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
    e.c.mouseMoveOnSurface();
    EXPECT_EQ(e.c.pad[KeyId::Digit5].face, Face::Pressed);
    e.c.keyUp(numpadDigit(5));
    EXPECT_EQ(e.c.pad[KeyId::Digit5].face, Face::Released);
}

TEST(Keyboard, ShortcutsOfUnavailableKeysDoNothing) {
    struct Case {
        Mode mode;
        const char* setup;
        KeyCode code;
    };
    const Case cases[] = {
        {kAuto, "", kLetterH}, {kSeconds, "", kLetterH}, {kAuto, "5", kLetterP}, {kUnit, "", kLetterR},
        {kUnit, "4", KeyCode::Enter}, {kUnit, "4", KeyCode::NumpadAdd}, {kUnit, "4", KeyCode::Space}, {kSeconds, "", kLetterU},
        {kUnit, "", KeyCode::NumpadDecimal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " code " + std::to_string(static_cast<int>(c.code)));
        Engine e{c.mode};
        e.Keys(c.setup);
        e.c.pad.heldKey = KeyGroup::None;
        const CalculatorState before = e.c.s;
        const int writes = TotalPictureWrites(e.c.pad);
        e.c.keyDown(c.code);
        EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);
        EXPECT_EQ(e.c.s.mode, before.mode);
        EXPECT_EQ(e.c.s.entryRegister, before.entryRegister);
        EXPECT_EQ(e.c.s.pendingOperator, before.pendingOperator);
        EXPECT_EQ(e.c.s.enteredLength, before.enteredLength);
        EXPECT_TRUE(e.c.tape.lines.empty());
    }
}

TEST(Keyboard, KeyUpReleasesItsFaceWithoutLookingAtAvailability) {
    Engine e{kUnit};
    e.Keys("4");
    e.c.keyDown(KeyCode::Enter);
    const int writes = e.c.pad[KeyId::Equals].faceWrites;
    e.c.pad.heldKey = KeyGroup::ClearAll;
    e.c.keyUp(KeyCode::Enter);
    EXPECT_EQ(e.c.pad[KeyId::Equals].faceWrites, writes + 1) << "written without comparing";
    EXPECT_EQ(e.c.pad[KeyId::Equals].face, Face::Released);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);

    e.c.pad.heldKey = KeyGroup::ClearAll;
    e.c.keyUp(KeyCode::Space);
    EXPECT_EQ(e.c.pad[KeyId::SecondsMode].face, Face::WideReleased);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
}

TEST(Keyboard, CodeAfterTheFunctionAndModeShortcuts) {
    Engine e{kAuto};
    e.c.keyDown(kLetterU);
    EXPECT_EQ(e.c.s.mode, kUnit);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
    e.c.mouseMoveOnSurface();
    EXPECT_EQ(e.c.pad[KeyId::AutoUnit].face, Face::WidePressed) << "the mouse no longer releases it";
    e.c.keyUp(kLetterU);
    EXPECT_EQ(e.c.pad[KeyId::AutoUnit].face, Face::WideReleased);

    e.c.keyDown(KeyCode::Space);
    EXPECT_EQ(e.c.s.mode, kSeconds);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::SecondsMode);

    e.c.keyDown(kTopRow5);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
    EXPECT_TEXT(e.reg(0), u" 0");

    e.c.pad.heldKey = KeyGroup::ClearEntry;
    e.c.keyUp(kTopRow5);
    e.c.keyUp(kLetterT);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::ClearEntry);
}

TEST(Keyboard, ShiftAloneLeavesAMouseHeldFacePressed) {
    Engine e;
    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::Digit7));
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::Digit7);
    e.c.keyDown(kShift);
    EXPECT_EQ(e.c.pad.heldKey, KeyGroup::None);
    e.c.mouseUpOnKey(KeyId::Digit7);
    EXPECT_EQ(e.c.pad[KeyId::Digit7].face, Face::Pressed);
    e.Keys("AC");
    EXPECT_EQ(e.c.pad[KeyId::Digit7].face, Face::Released);
}

}  // namespace
}  // namespace zandrel::test
