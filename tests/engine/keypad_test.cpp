// Key faces shown pressed and released again, by mouse and keyboard, and
// which presses reach their operation.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

constexpr int kShift = 16, kTopRow5 = 53;
constexpr int kLetterH = 72, kLetterP = 80, kLetterR = 82, kLetterU = 85, kLetterT = 84;

int TotalPictureWrites(const KeypadModel& pad) {
    int n = 0;
    for (const KeyFace& f : pad.keys) n += f.pictureWrites;
    return n;
}

TEST(Keypad, StartupShowsEveryFaceReleased) {
    Engine e;
    for (int k = 0; k < kKeyCount; ++k) {
        const KeyFace& f = e.c.pad.keys[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.picture, f.wide ? Picture::L_Key_Off : Picture::Key_Off) << k;
    }
    EXPECT_TRUE(e.c.pad[KeyId::AutoUnit].wide);
    EXPECT_TRUE(e.c.pad[KeyId::HmsSec].wide);
    EXPECT_FALSE(e.c.pad[KeyId::Digit0].wide);
}

TEST(Keypad, MousePressAndReleaseOfEachKeyCode) {
    struct Case {
        Mode mode;
        KeyId key;
        std::int16_t code;
    };
    const Case cases[] = {
        {kAuto, KeyId::Digit7, 17}, {kAuto, KeyId::Plus, 25},  {kAuto, KeyId::Divide, 25},
        {kAuto, KeyId::CE, 22},     {kAuto, KeyId::Point, 27}, {kAuto, KeyId::Equals, 26},
        {kUnit, KeyId::UnitS, 20},  {kSeconds, KeyId::Percent, 23}, {kSeconds, KeyId::Root, 24},
        {kAuto, KeyId::AutoUnit, 28}, {kAuto, KeyId::HmsSec, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Engine e{c.mode};
        const KeyFace& f = e.c.pad[c.key];
        ASSERT_TRUE(e.c.MouseDown(c.key));
        EXPECT_EQ(f.picture, f.Pressed());
        EXPECT_EQ(e.c.pad.PressedKey, c.code);
        e.c.MouseUp(c.key);
        EXPECT_EQ(f.picture, f.Released());
        EXPECT_EQ(e.c.pad.PressedKey, 0);
    }
}

TEST(Keypad, ModeKeyMouseUpWritesItsReleasedPictureOnceMore) {
    for (KeyId key : {KeyId::AutoUnit, KeyId::HmsSec}) {
        SCOPED_TRACE(static_cast<int>(key));
        Engine e;
        ASSERT_TRUE(e.c.MouseDown(key));
        const int writes = e.c.pad[key].pictureWrites;
        e.c.MouseUp(key);
        EXPECT_EQ(e.c.pad[key].pictureWrites, writes + 2) << "the release, then once more without comparing";
        EXPECT_EQ(e.c.pad[key].picture, Picture::L_Key_Off);
        EXPECT_EQ(e.c.pad.PressedKey, 0);
    }
}

TEST(Keypad, ReleasingAGroupCodeReleasesEveryFaceOfTheGroup) {
    Engine e{kUnit};
    e.c.pad.Face_Press(KeyId::UnitH);
    e.c.pad.Face_Press(KeyId::UnitM);
    e.c.pad.Face_Press(KeyId::UnitS);
    e.c.MouseMove();
    for (int u = 0; u < 3; ++u) EXPECT_EQ(e.c.pad[UnitKey(u)].picture, Picture::Key_Off) << u;
    EXPECT_EQ(e.c.pad.PressedKey, 0);

    for (int op = 1; op <= 4; ++op) e.c.pad.Face_Press(OperatorKey(op));
    e.c.MouseMove();
    for (int op = 1; op <= 4; ++op) EXPECT_EQ(e.c.pad[OperatorKey(op)].picture, Picture::Key_Off) << op;
}

TEST(Keypad, ReleaseWritesNoPictureThatIsAlreadyShown) {
    Engine e;
    e.c.pad.PressedKey = 0;
    int writes = TotalPictureWrites(e.c.pad);
    e.c.MouseMove();
    e.c.pad.Key_Release();
    EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);

    // AC ends with every face released while the button is still down; its
    // release then finds the mode key's face released and only clears the code.
    ASSERT_TRUE(e.c.MouseDown(KeyId::AC));
    EXPECT_EQ(e.c.pad[KeyId::AC].picture, Picture::Key_Off);
    EXPECT_EQ(e.c.pad.PressedKey, 28);
    writes = TotalPictureWrites(e.c.pad);
    e.c.MouseUp(KeyId::AC);
    EXPECT_EQ(e.c.pad.PressedKey, 0);
    EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);

    Engine s{kSeconds};
    ASSERT_TRUE(s.c.MouseDown(KeyId::AC));
    EXPECT_EQ(s.c.pad.PressedKey, 29);
}

TEST(Keypad, DisabledButtonsTakeNoPress) {
    struct Case {
        Mode mode;
        KeyId key;
    };
    const Case cases[] = {
        {kAuto, KeyId::UnitH}, {kAuto, KeyId::Percent}, {kAuto, KeyId::Root},
        {kSeconds, KeyId::AutoUnit}, {kSeconds, KeyId::UnitM}, {kUnit, KeyId::Point},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Engine e{c.mode};
        e.c.pad.PressedKey = 0;
        const int writes = TotalPictureWrites(e.c.pad);
        const CoreState before = e.c.s;
        EXPECT_FALSE(e.c.MouseDown(c.key));
        EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);
        EXPECT_EQ(e.c.pad.PressedKey, 0);
        EXPECT_EQ(e.c.s.HmsMode, before.HmsMode);
        EXPECT_TEXT(e.Reg(0), before.Reg[0]);
    }
    // During a unit entry the operators, = and the seconds key are off.
    Engine u{kUnit};
    u.Keys("4");
    for (KeyId k : {KeyId::Plus, KeyId::Equals, KeyId::HmsSec, KeyId::AutoUnit}) {
        SCOPED_TRACE(static_cast<int>(k));
        EXPECT_FALSE(u.c.MouseDown(k));
    }
    EXPECT_EQ(u.c.s.CurReg, 2);
    EXPECT_TRUE(u.c.tape.lines.empty());
}

TEST(Keypad, AMessageBoxReleasesTheFacesButNotTheCode) {
    Engine e{kSeconds};
    e.Keys("5 /");
    ASSERT_TRUE(e.c.MouseDown(KeyId::Equals));
    EXPECT_MESSAGES(e, kDivisionByZero);
    EXPECT_EQ(e.c.pad[KeyId::Equals].picture, Picture::Key_Off);
    EXPECT_EQ(e.c.pad.PressedKey, 26);
    e.c.MouseMove();
    EXPECT_EQ(e.c.pad.PressedKey, 0);
}

TEST(Keyboard, KeypadKeysDriveACalculation) {
    Engine e{kSeconds};
    for (int code : {vk::Numpad0 + 1, vk::Decimal, vk::Numpad0 + 5, vk::Multiply, vk::Numpad0 + 4, vk::Enter}) {
        e.c.KeyDown(code);
        e.c.KeyUp(code);
    }
    EXPECT_TEXT(e.Reg(0), u" 6");
    e.c.KeyDown(vk::Home);
    EXPECT_TEXT(e.Reg(0), u" 0");
    for (int code : {vk::Numpad0 + 9, vk::Subtract, vk::Numpad0 + 3, vk::Delete, vk::Numpad0 + 4, vk::Divide,
                     vk::Numpad0 + 2, vk::End})
        e.c.KeyDown(code);
    EXPECT_TEXT(e.Reg(0), u" 2.5");
}

TEST(Keyboard, KeypadDigitLeavesTheCodeSoOnlyItsKeyUpReleases) {
    Engine e;
    e.c.pad.PressedKey = 0;
    e.c.KeyDown(vk::Numpad0 + 5);
    e.c.KeyDown(vk::Numpad0 + 5);  // held: typed again
    EXPECT_TEXT(e.Reg(0), u"       55.00");
    EXPECT_EQ(e.c.pad[KeyId::Digit5].picture, Picture::Key_On);
    EXPECT_EQ(e.c.pad.PressedKey, 0);
    e.c.MouseMove();
    EXPECT_EQ(e.c.pad[KeyId::Digit5].picture, Picture::Key_On);
    e.c.KeyUp(vk::Numpad0 + 5);
    EXPECT_EQ(e.c.pad[KeyId::Digit5].picture, Picture::Key_Off);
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
        e.c.pad.PressedKey = 0;
        const CoreState before = e.c.s;
        const int writes = TotalPictureWrites(e.c.pad);
        e.c.KeyDown(c.code);
        EXPECT_EQ(TotalPictureWrites(e.c.pad), writes);
        EXPECT_EQ(e.c.s.HmsMode, before.HmsMode);
        EXPECT_EQ(e.c.s.CurReg, before.CurReg);
        EXPECT_EQ(e.c.s.PendingOp, before.PendingOp);
        EXPECT_EQ(e.c.s.DigitCount, before.DigitCount);
        EXPECT_TRUE(e.c.tape.lines.empty());
    }
}

TEST(Keyboard, KeyUpReleasesItsFaceWithoutLookingAtAvailability) {
    Engine e{kUnit};
    e.Keys("4");
    e.c.KeyDown(vk::Enter);
    const int writes = e.c.pad[KeyId::Equals].pictureWrites;
    e.c.pad.PressedKey = 21;
    e.c.KeyUp(vk::Enter);
    EXPECT_EQ(e.c.pad[KeyId::Equals].pictureWrites, writes + 1) << "written without comparing";
    EXPECT_EQ(e.c.pad[KeyId::Equals].picture, Picture::Key_Off);
    EXPECT_EQ(e.c.pad.PressedKey, 0);

    e.c.pad.PressedKey = 21;
    e.c.KeyUp(vk::Space);
    EXPECT_EQ(e.c.pad[KeyId::HmsSec].picture, Picture::L_Key_Off);
    EXPECT_EQ(e.c.pad.PressedKey, 0);
}

TEST(Keyboard, CodeAfterTheFunctionAndModeShortcuts) {
    Engine e{kAuto};
    e.c.KeyDown(kLetterU);
    EXPECT_EQ(e.c.s.HmsMode, kUnit);
    EXPECT_EQ(e.c.pad.PressedKey, 0);
    e.c.MouseMove();
    EXPECT_EQ(e.c.pad[KeyId::AutoUnit].picture, Picture::L_Key_On) << "the mouse no longer releases it";
    e.c.KeyUp(kLetterU);
    EXPECT_EQ(e.c.pad[KeyId::AutoUnit].picture, Picture::L_Key_Off);

    e.c.KeyDown(vk::Space);
    EXPECT_EQ(e.c.s.HmsMode, kSeconds);
    EXPECT_EQ(e.c.pad.PressedKey, 29);

    e.c.KeyDown(kTopRow5);
    EXPECT_EQ(e.c.pad.PressedKey, 0);
    EXPECT_TEXT(e.Reg(0), u" 0");

    e.c.pad.PressedKey = 22;
    e.c.KeyUp(kTopRow5);
    e.c.KeyUp(kLetterT);
    EXPECT_EQ(e.c.pad.PressedKey, 22);
}

TEST(Keyboard, ShiftAloneLeavesAMouseHeldFacePressed) {
    Engine e;
    ASSERT_TRUE(e.c.MouseDown(KeyId::Digit7));
    EXPECT_EQ(e.c.pad.PressedKey, 17);
    e.c.KeyDown(kShift);
    EXPECT_EQ(e.c.pad.PressedKey, 0);
    e.c.MouseUp(KeyId::Digit7);
    EXPECT_EQ(e.c.pad[KeyId::Digit7].picture, Picture::Key_On);
    e.Keys("AC");
    EXPECT_EQ(e.c.pad[KeyId::Digit7].picture, Picture::Key_Off);
}

}  // namespace
}  // namespace zandrel::test
