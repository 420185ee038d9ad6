// Key faces shown pressed and released again, by mouse and keyboard, and
// which presses reach their operation.
#include "fixtures/engine_fixture.h"
#include "fixtures/operator_keys.h"

namespace zandrel::test {
namespace {

// Plays mouse gestures and keyboard codes into a session and then looks at two separate things:
// the face a key shows, and heldKey, the one key the keypad takes to be held. A mouse press
// normally sets both, while a number pad digit typed on the keyboard sets the face alone.
// MoveOverPanel releases by way of heldKey, so a face pressed without it stays down until its own
// key-up or AC. The `ignored` flag in the result of perform tells whether a press got through at
// all.
constexpr KeyCode kShift = KeyCode::None, kTopRow5 = KeyCode::Digit5;
constexpr KeyCode kLetterH = KeyCode::H, kLetterP = KeyCode::P, kLetterR = KeyCode::R, kLetterU = KeyCode::U,
                  kLetterT = KeyCode::T;

// Every face's picture, to see that nothing changed.
std::array<Face, kKeypadKeyCount> Faces(const KeypadModel& pad) {
    // Filled by value, so that a picture taken before a gesture can still be compared with one
    // taken after it.
    std::array<Face, kKeypadKeyCount> faces{};
    for (int k = 0; k < kKeypadKeyCount; ++k) faces[static_cast<std::size_t>(k)] = pad.keys()[static_cast<std::size_t>(k)].face;
    return faces;
}

// Wide keys have pictures of their own, so the expected face depends on the key's row in the
// command table.
Face PressedFace(Command k) { return commandRow(k).wide ? Face::WidePressed : Face::Pressed; }
Face ReleasedFace(Command k) { return commandRow(k).wide ? Face::WideReleased : Face::Released; }

TEST(Keypad, StartupShowsEveryFaceReleased) {
    Engine e;
    // The keypad keys are the Commands from 0 to kKeypadKeyCount - 1, so one number serves both as
    // index into keys() and as Command. That numbering has to stay without gaps.
    for (int k = 0; k < kKeypadKeyCount; ++k) {
        const KeyState& f = e.c.keypad().keys()[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.face, ReleasedFace(static_cast<Command>(k))) << k;
    }
    EXPECT_TRUE(commandRow(Command::AutoUnit).wide);
    EXPECT_TRUE(commandRow(Command::SecondsMode).wide);
    EXPECT_FALSE(commandRow(Command::Digit0).wide);
}

TEST(Keypad, MousePressAndReleaseOfEachKeyCode) {
    struct Case {
        Mode mode;
        Command key;
    };
    // Each key is paired with a mode that takes it: Percent and Root are refused in kAuto, so they
    // are pressed in kSeconds.
    const Case cases[] = {
        {kAuto, Command::Digit7}, {kAuto, Command::Add},  {kAuto, Command::Divide},
        {kAuto, Command::ClearEntry},     {kAuto, Command::Point}, {kAuto, Command::Equals},
        {kUnit, Command::Seconds},  {kSeconds, Command::Percent}, {kSeconds, Command::Root},
        {kAuto, Command::AutoUnit}, {kAuto, Command::SecondsMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Engine e{c.mode};
        // A reference and not a copy, so f follows the press and the release below without another
        // lookup.
        const KeyState& f = e.c.keypad()[c.key];
        ASSERT_TRUE(!e.c.perform(c.key, Gesture::MouseDown).ignored);
        EXPECT_EQ(f.face, PressedFace(c.key));
        EXPECT_EQ(e.c.keypad().heldKey(), c.key);
        e.c.perform(c.key, Gesture::MouseUp);
        EXPECT_EQ(f.face, ReleasedFace(c.key));
        EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
    }
}

TEST(Keypad, ModeKeyMouseUpShowsItsReleasedPicture) {
    for (Command key : {Command::AutoUnit, Command::SecondsMode}) {
        SCOPED_TRACE(static_cast<int>(key));
        Engine e;
        ASSERT_TRUE(!e.c.perform(key, Gesture::MouseDown).ignored);
        e.c.perform(key, Gesture::MouseUp);
        EXPECT_EQ(e.c.keypad()[key].face, Face::WideReleased);
        EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
    }
}

// heldKey names one key at most, yet a single move over the panel releases all the keys pressed
// here, because the release covers the held key's whole group. If it covered the held key alone,
// those pressed earlier would stay down.
TEST(Keypad, ReleasingAGroupCodeReleasesEveryFaceOfTheGroup) {
    Engine e{kUnit};
    for (Unit u : kUnits) ASSERT_TRUE(!e.c.perform(unitKey(u), Gesture::MouseDown).ignored);  // held, never let go
    for (Unit u : kUnits) ASSERT_EQ(e.c.keypad()[unitKey(u)].face, Face::Pressed) << u;
    e.c.perform(Command::MoveOverPanel);
    for (Unit u : kUnits) EXPECT_EQ(e.c.keypad()[unitKey(u)].face, Face::Released) << u;
    EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);

    Engine a{kAuto};
    for (Operator op : kArithmeticOperators) ASSERT_TRUE(!a.c.perform(operatorKey(op), Gesture::MouseDown).ignored);
    a.c.perform(Command::MoveOverPanel);
    for (Operator op : kArithmeticOperators) EXPECT_EQ(a.c.keypad()[operatorKey(op)].face, Face::Released) << op;
}

TEST(Keypad, AllClearShowsEveryFaceReleasedWhileTheButtonIsDown) {
    for (Mode mode : {kAuto, kSeconds, kUnit}) {
        SCOPED_TRACE(mode);
        Engine e{mode};
        // Taken before any gesture, as the picture to come back to. The move that follows has no
        // held key to release and must change nothing.
        const auto released = Faces(e.c.keypad());
        e.c.perform(Command::MoveOverPanel);
        EXPECT_EQ(Faces(e.c.keypad()), released);

        // The press itself already resets every face, its own included, so AC does not show as
        // pressed even while the button is down.
        ASSERT_TRUE(!e.c.perform(Command::ClearAll, Gesture::MouseDown).ignored);
        EXPECT_EQ(Faces(e.c.keypad()), released);
        e.c.perform(Command::ClearAll, Gesture::MouseUp);
        EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
        EXPECT_EQ(Faces(e.c.keypad()), released);
    }
}

TEST(Keypad, DisabledButtonsTakeNoPress) {
    struct Case {
        Mode mode;
        Command key;
    };
    // A key can be taken in one mode and refused in another: AutoUnit and Point both work in
    // kAuto, but AutoUnit is off in kSeconds and Point in kUnit.
    const Case cases[] = {
        {kAuto, Command::Hours}, {kAuto, Command::Percent}, {kAuto, Command::Root},
        {kSeconds, Command::AutoUnit}, {kSeconds, Command::Minutes}, {kUnit, Command::Point},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Engine e{c.mode};
        e.c.perform(Command::MoveOverPanel);
        const auto faces = Faces(e.c.keypad());
        const CalculationState before = e.c.state();
        // The double negation reads as "the press was ignored". The checks after it make sure that
        // an ignored press also left faces, heldKey, mode and register alone.
        EXPECT_FALSE(!e.c.perform(c.key, Gesture::MouseDown).ignored);
        EXPECT_EQ(Faces(e.c.keypad()), faces);
        EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
        EXPECT_EQ(e.c.state().mode, before.mode);
        EXPECT_TEXT(e.reg(0), before.accumulator.text);
    }
    // During a unit entry the operators, = and the seconds key are off.
    Engine u{kUnit};
    // A 4 without its unit is an unfinished entry. The refused keys must leave it open, which
    // entryRegister shows, and put nothing on the tape.
    u.Keys("4");
    for (Command k : {Command::Add, Command::Equals, Command::SecondsMode, Command::AutoUnit}) {
        SCOPED_TRACE(static_cast<int>(k));
        EXPECT_FALSE(!u.c.perform(k, Gesture::MouseDown).ignored);
    }
    EXPECT_EQ(u.c.state().entryRegister, Register::UnitEntry);
    EXPECT_TRUE(u.c.tape().lines().empty());
}

TEST(Keypad, AMessageBoxReleasesTheFacesButNotTheCode) {
    Engine e{kSeconds};
    // Nothing is typed after the "/", so = divides by zero and brings up the message.
    e.Keys("5 /");
    ASSERT_TRUE(!e.c.perform(Command::Equals, Gesture::MouseDown).ignored);
    EXPECT_MESSAGES(e, kDivisionByZeroMessage);
    EXPECT_EQ(e.c.keypad()[Command::Equals].face, Face::Released);
    // No mouse-up has come yet, so Equals still counts as held although its face is already
    // released; the next move over the panel ends that.
    EXPECT_EQ(e.c.keypad().heldKey(), Command::Equals);
    e.c.perform(Command::MoveOverPanel);
    EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
}

TEST(Keyboard, KeypadKeysDriveACalculation) {
    Engine e{kSeconds};
    // 1.5 * 4 gives 6; Home then clears it to 0 for the second sum.
    for (KeyCode code : {numpadDigit(1), KeyCode::NumpadDecimal, numpadDigit(5), KeyCode::NumpadMultiply, numpadDigit(4), KeyCode::Enter}) {
        e.c.perform(keyboardCall(code, Gesture::KeyDown));
        e.c.perform(keyboardCall(code, Gesture::KeyUp));
    }
    EXPECT_TEXT(e.reg(0), u" 6");
    e.c.perform(keyboardCall(KeyCode::Home, Gesture::KeyDown));
    EXPECT_TEXT(e.reg(0), u" 0");
    // Key-downs alone are enough, as the operations run on the press. Delete drops the 3, and
    // operators work from left to right: 9 - 4 = 5, then 5 / 2 = 2.5, where multiplication and
    // division first would give 7.
    for (KeyCode code : {numpadDigit(9), KeyCode::NumpadSubtract, numpadDigit(3), KeyCode::Delete, numpadDigit(4), KeyCode::NumpadDivide,
                     numpadDigit(2), KeyCode::End})
        e.c.perform(keyboardCall(code, Gesture::KeyDown));
    EXPECT_TEXT(e.reg(0), u" 2.5");
}

// With heldKey empty, the move over the panel has nothing to go by and the 5 stays pressed. Two
// key-downs with no key-up between them are what a key kept down sends, and each one types a
// digit.
TEST(Keyboard, KeypadDigitLeavesTheCodeSoOnlyItsKeyUpReleases) {
    Engine e;
    e.c.perform(Command::MoveOverPanel);
    e.c.perform(keyboardCall(numpadDigit(5), Gesture::KeyDown));
    e.c.perform(keyboardCall(numpadDigit(5), Gesture::KeyDown));  // held: typed again
    EXPECT_TEXT(e.reg(0), u"       55.00");
    EXPECT_EQ(e.c.keypad()[Command::Digit5].face, Face::Pressed);
    EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
    e.c.perform(Command::MoveOverPanel);
    EXPECT_EQ(e.c.keypad()[Command::Digit5].face, Face::Pressed);
    e.c.perform(keyboardCall(numpadDigit(5), Gesture::KeyUp));
    EXPECT_EQ(e.c.keypad()[Command::Digit5].face, Face::Released);
}

TEST(Keyboard, ShortcutsOfUnavailableKeysDoNothing) {
    struct Case {
        Mode mode;
        const char* setup;
        KeyCode code;
    };
    // The rows with "4" try their key while a unit entry is open, the ones with an empty setup in
    // a mode that has no use for it.
    const Case cases[] = {
        {kAuto, "", kLetterH}, {kSeconds, "", kLetterH}, {kAuto, "5", kLetterP}, {kUnit, "", kLetterR},
        {kUnit, "4", KeyCode::Enter}, {kUnit, "4", KeyCode::NumpadAdd}, {kUnit, "4", KeyCode::Space}, {kSeconds, "", kLetterU},
        {kUnit, "", KeyCode::NumpadDecimal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " code " + std::to_string(static_cast<int>(c.code)));
        Engine e{c.mode};
        e.Keys(c.setup);
        // Releases whatever the setup may have left held, so that any difference found below comes
        // from the shortcut.
        e.c.perform(Command::MoveOverPanel);
        const CalculationState before = e.c.state();
        const auto faces = Faces(e.c.keypad());
        e.c.perform(keyboardCall(c.code, Gesture::KeyDown));
        EXPECT_EQ(Faces(e.c.keypad()), faces);
        EXPECT_EQ(e.c.state().mode, before.mode);
        EXPECT_EQ(e.c.state().entryRegister, before.entryRegister);
        EXPECT_EQ(e.c.state().pendingOperator, before.pendingOperator);
        EXPECT_EQ(e.c.state().enteredLength, before.enteredLength);
        EXPECT_TRUE(e.c.tape().lines().empty());
    }
}

// Enter's key-down is refused during the unit entry, but its key-up still shows Equals released
// and empties heldKey, though that names Digit4, held with the mouse. If a key-up asked for
// availability, a key switched off between down and up would stay pressed.
TEST(Keyboard, KeyUpReleasesItsFaceWithoutLookingAtAvailability) {
    Engine e{kUnit};
    e.Keys("4");
    e.c.perform(keyboardCall(KeyCode::Enter, Gesture::KeyDown));
    ASSERT_TRUE(!e.c.perform(Command::Digit4, Gesture::MouseDown).ignored);  // a key held with the mouse
    e.c.perform(keyboardCall(KeyCode::Enter, Gesture::KeyUp));
    EXPECT_EQ(e.c.keypad()[Command::Equals].face, Face::Released);
    EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);

    // Pressed again because the key-up of Enter has just emptied heldKey; Space must do the same
    // through the wide seconds key.
    ASSERT_TRUE(!e.c.perform(Command::Digit4, Gesture::MouseDown).ignored);
    e.c.perform(keyboardCall(KeyCode::Space, Gesture::KeyUp));
    EXPECT_EQ(e.c.keypad()[Command::SecondsMode].face, Face::WideReleased);
    EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
}

// The shortcuts differ in what they leave in heldKey: U leaves it empty, so only its key-up
// releases the face, while Space leaves SecondsMode there.
TEST(Keyboard, CodeAfterTheFunctionAndModeShortcuts) {
    Engine e{kAuto};
    e.c.perform(keyboardCall(kLetterU, Gesture::KeyDown));
    EXPECT_EQ(e.c.state().mode, kUnit);
    EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
    e.c.perform(Command::MoveOverPanel);
    EXPECT_EQ(e.c.keypad()[Command::AutoUnit].face, Face::WidePressed) << "the mouse no longer releases it";
    e.c.perform(keyboardCall(kLetterU, Gesture::KeyUp));
    EXPECT_EQ(e.c.keypad()[Command::AutoUnit].face, Face::WideReleased);

    e.c.perform(keyboardCall(KeyCode::Space, Gesture::KeyDown));
    EXPECT_EQ(e.c.state().mode, kSeconds);
    EXPECT_EQ(e.c.keypad().heldKey(), Command::SecondsMode);

    // The 5 of the top row types nothing here, as the register still reads 0, yet its key-down
    // empties heldKey.
    e.c.perform(keyboardCall(kTopRow5, Gesture::KeyDown));
    EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
    EXPECT_TEXT(e.reg(0), u" 0");

    // The key-ups of the top row 5 and of T leave a key held with the mouse alone, unlike those of
    // Enter and Space in the test above.
    ASSERT_TRUE(!e.c.perform(Command::ClearEntry, Gesture::MouseDown).ignored);  // held with the mouse
    e.c.perform(keyboardCall(kTopRow5, Gesture::KeyUp));
    e.c.perform(keyboardCall(kLetterT, Gesture::KeyUp));
    EXPECT_EQ(e.c.keypad().heldKey(), Command::ClearEntry);
}

TEST(Keyboard, ShiftAloneLeavesAMouseHeldFacePressed) {
    Engine e;
    ASSERT_TRUE(!e.c.perform(Command::Digit7, Gesture::MouseDown).ignored);
    EXPECT_EQ(e.c.keypad().heldKey(), Command::Digit7);
    // Shift comes in as KeyCode::None, and even that key-down empties heldKey. The mouse-up after
    // it then finds no held key to release, so Digit7 stays pressed.
    e.c.perform(keyboardCall(kShift, Gesture::KeyDown));
    EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
    e.c.perform(Command::Digit7, Gesture::MouseUp);
    EXPECT_EQ(e.c.keypad()[Command::Digit7].face, Face::Pressed);
    // AC resets every face without asking heldKey, which is why it brings back a face that the
    // mouse can no longer release.
    e.Keys("AC");
    EXPECT_EQ(e.c.keypad()[Command::Digit7].face, Face::Released);
}

}  // namespace
}  // namespace zandrel::test
