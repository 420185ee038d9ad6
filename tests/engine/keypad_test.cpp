// Key faces shown pressed and released again, by mouse and keyboard, and
// which presses reach their operation.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

constexpr int kShift = 16, kTopRow5 = 53;
constexpr int kLetterH = 72, kLetterP = 80, kLetterR = 82, kLetterU = 85, kLetterT = 84;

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
        std::int16_t code;
    };
    const Case cases[] = {
        {kAuto, KeyId::Digit7, 17}, {kAuto, KeyId::Add, 25},  {kAuto, KeyId::Divide, 25},
        {kAuto, KeyId::ClearEntry, 22},     {kAuto, KeyId::Point, 27}, {kAuto, KeyId::Equals, 26},
        {kUnit, KeyId::Seconds, 20},  {kSeconds, KeyId::Percent, 23}, {kSeconds, KeyId::Root, 24},
        {kAuto, KeyId::AutoUnit, 28}, {kAuto, KeyId::SecondsMode, 29},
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
        EXPECT_EQ(e.c.pad.heldKey, 0);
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
        EXPECT_EQ(e.c.pad.heldKey, 0);
    }
}

TEST(Keypad, ReleasingAGroupCodeReleasesEveryFaceOfTheGroup) {
    Engine e{kUnit};
    e.c.pad.showPressed(KeyId::Hours);
    e.c.pad.showPressed(KeyId::Minutes);
    e.c.pad.showPressed(KeyId::Seconds);
    e.c.mouseMoveOnSurface();
    for (int u = 0; u < 3; ++u) EXPECT_EQ(e.c.pad[unitKey(u)].face, Face::Released) << u;
    EXPECT_EQ(e.c.pad.heldKey, 0);

    for (int op = 1; op <= 4; ++op) e.c.pad.showPressed(operatorKey(op));
    e.c.mouseMoveOnSurface();
    for (int op = 1; op <= 4; ++op) EXPECT_EQ(e.c.pad[operatorKey(op)].face, Face::Released) << op;
}

TEST(Keypad, ReleaseWritesNoPictureThatIsAlreadyShown) {
    Engine e;
    e.c.pad.heldKey = 0;
    int writes = TotalPictureWrites(e.c.pad);
    e.c.mouseMoveOnSurface();
    e.c.pad.releaseHeldKey();
    EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);

    // AC ends with every face released while the button is still down; its
    // release then finds the mode key's face released and only clears the code.
    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::ClearAll));
    EXPECT_EQ(e.c.pad[KeyId::ClearAll].face, Face::Released);
    EXPECT_EQ(e.c.pad.heldKey, 28);
    writes = TotalPictureWrites(e.c.pad);
    e.c.mouseUpOnKey(KeyId::ClearAll);
    EXPECT_EQ(e.c.pad.heldKey, 0);
    EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);

    Engine s{kSeconds};
    ASSERT_TRUE(s.c.mouseDownOnKey(KeyId::ClearAll));
    EXPECT_EQ(s.c.pad.heldKey, 29);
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
        e.c.pad.heldKey = 0;
        const int writes = TotalPictureWrites(e.c.pad);
        const CalculatorState before = e.c.s;
        EXPECT_FALSE(e.c.mouseDownOnKey(c.key));
        EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);
        EXPECT_EQ(e.c.pad.heldKey, 0);
        EXPECT_EQ(e.c.s.mode, before.mode);
        EXPECT_TEXT(e.reg(0), before.registers[0]);
    }
    // During a unit entry the operators, = and the seconds key are off.
    Engine u{kUnit};
    u.Keys("4");
    for (KeyId k : {KeyId::Add, KeyId::Equals, KeyId::SecondsMode, KeyId::AutoUnit}) {
        SCOPED_TRACE(static_cast<int>(k));
        EXPECT_FALSE(u.c.mouseDownOnKey(k));
    }
    EXPECT_EQ(u.c.s.entryRegister, 2);
    EXPECT_TRUE(u.c.tape.lines.empty());
}

TEST(Keypad, AMessageBoxReleasesTheFacesButNotTheCode) {
    Engine e{kSeconds};
    e.Keys("5 /");
    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::Equals));
    EXPECT_MESSAGES(e, kDivisionByZero);
    EXPECT_EQ(e.c.pad[KeyId::Equals].face, Face::Released);
    EXPECT_EQ(e.c.pad.heldKey, 26);
    e.c.mouseMoveOnSurface();
    EXPECT_EQ(e.c.pad.heldKey, 0);
}

TEST(Keyboard, KeypadKeysDriveACalculation) {
    Engine e{kSeconds};
    for (int code : {vk::Numpad0 + 1, vk::Decimal, vk::Numpad0 + 5, vk::Multiply, vk::Numpad0 + 4, vk::Enter}) {
        e.c.keyDown(code);
        e.c.keyUp(code);
    }
    EXPECT_TEXT(e.reg(0), u" 6");
    e.c.keyDown(vk::Home);
    EXPECT_TEXT(e.reg(0), u" 0");
    for (int code : {vk::Numpad0 + 9, vk::Subtract, vk::Numpad0 + 3, vk::Delete, vk::Numpad0 + 4, vk::Divide,
                     vk::Numpad0 + 2, vk::End})
        e.c.keyDown(code);
    EXPECT_TEXT(e.reg(0), u" 2.5");
}

TEST(Keyboard, KeypadDigitLeavesTheCodeSoOnlyItsKeyUpReleases) {
    Engine e;
    e.c.pad.heldKey = 0;
    e.c.keyDown(vk::Numpad0 + 5);
    e.c.keyDown(vk::Numpad0 + 5);  // held: typed again
    EXPECT_TEXT(e.reg(0), u"       55.00");
    EXPECT_EQ(e.c.pad[KeyId::Digit5].face, Face::Pressed);
    EXPECT_EQ(e.c.pad.heldKey, 0);
    e.c.mouseMoveOnSurface();
    EXPECT_EQ(e.c.pad[KeyId::Digit5].face, Face::Pressed);
    e.c.keyUp(vk::Numpad0 + 5);
    EXPECT_EQ(e.c.pad[KeyId::Digit5].face, Face::Released);
}

TEST(Keyboard, ShortcutsOfUnavailableKeysDoNothing) {
    struct Case {
        Mode mode;
        const char* setup;
        int code;
    };
    const Case cases[] = {
        {kAuto, "", kLetterH}, {kSeconds, "", kLetterH}, {kAuto, "5", kLetterP}, {kUnit, "", kLetterR},
        {kUnit, "4", vk::Enter}, {kUnit, "4", vk::Add}, {kUnit, "4", vk::Space}, {kSeconds, "", kLetterU},
        {kUnit, "", vk::Decimal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " code " + std::to_string(c.code));
        Engine e{c.mode};
        e.Keys(c.setup);
        e.c.pad.heldKey = 0;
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
    e.c.keyDown(vk::Enter);
    const int writes = e.c.pad[KeyId::Equals].faceWrites;
    e.c.pad.heldKey = 21;
    e.c.keyUp(vk::Enter);
    EXPECT_EQ(e.c.pad[KeyId::Equals].faceWrites, writes + 1) << "written without comparing";
    EXPECT_EQ(e.c.pad[KeyId::Equals].face, Face::Released);
    EXPECT_EQ(e.c.pad.heldKey, 0);

    e.c.pad.heldKey = 21;
    e.c.keyUp(vk::Space);
    EXPECT_EQ(e.c.pad[KeyId::SecondsMode].face, Face::WideReleased);
    EXPECT_EQ(e.c.pad.heldKey, 0);
}

TEST(Keyboard, CodeAfterTheFunctionAndModeShortcuts) {
    Engine e{kAuto};
    e.c.keyDown(kLetterU);
    EXPECT_EQ(e.c.s.mode, kUnit);
    EXPECT_EQ(e.c.pad.heldKey, 0);
    e.c.mouseMoveOnSurface();
    EXPECT_EQ(e.c.pad[KeyId::AutoUnit].face, Face::WidePressed) << "the mouse no longer releases it";
    e.c.keyUp(kLetterU);
    EXPECT_EQ(e.c.pad[KeyId::AutoUnit].face, Face::WideReleased);

    e.c.keyDown(vk::Space);
    EXPECT_EQ(e.c.s.mode, kSeconds);
    EXPECT_EQ(e.c.pad.heldKey, 29);

    e.c.keyDown(kTopRow5);
    EXPECT_EQ(e.c.pad.heldKey, 0);
    EXPECT_TEXT(e.reg(0), u" 0");

    e.c.pad.heldKey = 22;
    e.c.keyUp(kTopRow5);
    e.c.keyUp(kLetterT);
    EXPECT_EQ(e.c.pad.heldKey, 22);
}

TEST(Keyboard, ShiftAloneLeavesAMouseHeldFacePressed) {
    Engine e;
    ASSERT_TRUE(e.c.mouseDownOnKey(KeyId::Digit7));
    EXPECT_EQ(e.c.pad.heldKey, 17);
    e.c.keyDown(kShift);
    EXPECT_EQ(e.c.pad.heldKey, 0);
    e.c.mouseUpOnKey(KeyId::Digit7);
    EXPECT_EQ(e.c.pad[KeyId::Digit7].face, Face::Pressed);
    e.Keys("AC");
    EXPECT_EQ(e.c.pad[KeyId::Digit7].face, Face::Released);
}

}  // namespace
}  // namespace zandrel::test
