// The two mode keys, all-clear, and the mode restored at startup.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// Presses keys on an Engine started in a chosen mode and compares the state, registers, keypad and
// display that result. The seconds key converts the registers between packed H:M:S digits and
// plain seconds, and a change of mode also swaps the set of available keys. ExpectKeySet and the
// three KeySet tables say what the keypad must offer in each mode and serve the switching,
// all-clear and startup tests alike. Cases in a table get a new Engine each, so none sees the
// mode, saved mode or tape of another.
TEST(ModeKeys, SecondsAndBackConvertTheRegisters) {
    Engine e{kAuto};
    // The first HMS leads to seconds mode, where 9 0 is ninety seconds. The second packs them by
    // position: 1 minute 30 is stored as 130.00.
    e.Keys("HMS 9 0 HMS");
    EXPECT_EQ(e.c.state().mode, kAuto);
    EXPECT_TEXT(e.c.display().value, u"     ° 1’30.00”");
    EXPECT_TEXT(e.reg(0), u"      130.00");
    e.Keys("HMS");
    EXPECT_EQ(e.c.state().mode, kSeconds);
    EXPECT_TEXT(e.reg(0), u" 90");
    EXPECT_TEXT(e.c.display().value, u"            90 ");
}

TEST(ModeKeys, ACalculationSurvivesTheSwitch) {
    Engine e{kAuto};
    // 500 is read as 5 minutes 00, so the switch leaves 300 seconds in register 0. Entry already
    // stands in the second operand, which is why the display shows 0 and not 300; the 30 typed
    // next counts as seconds and gives 330.
    e.Keys("AC 5 0 0 + HMS");
    EXPECT_EQ(e.c.state().entryRegister, Register::Operand);
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Add);
    EXPECT_TEXT(e.reg(0), u" 300");
    EXPECT_TEXT(e.c.display().value, u"             0 ");
    e.Keys("3 0 =");
    EXPECT_TEXT(e.reg(0), u" 330");
}

// The seconds key stores the mode it leaves in modeBeforeSeconds, and the next press goes back to
// it. The value stays after the return, so HMS HMS from kUnit ends with both fields at kUnit. The
// UNIT key swaps the two H:M:S modes without saving either: both UNIT rows still find kSeconds
// there.
TEST(ModeKeys, SecondsKeyReturnsToTheHmsModeItCameFrom) {
    struct Case {
        Mode start;
        const char* keys;
        Mode mode;
        Mode saved;
    };
    const Case cases[] = {
        {kUnit, "HMS", kSeconds, kUnit},
        {kUnit, "HMS HMS", kUnit, kUnit},
        {kAuto, "HMS HMS", kAuto, kAuto},
        // AC in seconds mode makes H:M:S-Auto the mode to return to.
        {kUnit, "HMS AC", kSeconds, kAuto},
        {kUnit, "HMS AC HMS", kAuto, kAuto},
        {kAuto, "UNIT", kUnit, kSeconds},
        {kAuto, "UNIT UNIT", kAuto, kSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.start)) + ": " + c.keys);
        Engine e{c.start};
        e.Keys(c.keys);
        EXPECT_EQ(e.c.state().mode, c.mode);
        EXPECT_EQ(e.c.state().modeBeforeSeconds, c.saved);
    }
}

TEST(ModeKeys, OverflowBackToHmsLeavesTheRegisterBlank) {
    Engine e{kSeconds};
    // 360000000 seconds are 100000 hours, one second more than the largest H:M:S value,
    // 99999:59:59. Both operands hold that number, so the conversion reports twice, once for each
    // register, and the mode still changes.
    e.Keys("3 6 0 0 0 0 0 0 0 + 3 6 0 0 0 0 0 0 0 HMS");
    EXPECT_MESSAGES(e, kOverflowMessage, kOverflowMessage);
    EXPECT_EQ(e.c.state().mode, kAuto);
    EXPECT_TEXT(e.reg(0), u"");
    EXPECT_TEXT(e.reg(1), blanks(12));
    EXPECT_TEXT(e.c.display().value, u"     °  ’     ”");
}

// Availability and captions of the mode-dependent keys.
struct KeySet {
    const char* point;
    const char* units;
    const char* percentRoot;
    const char* autoUnit;
    const char16_t* autoUnitCaption;  // nullptr: not looked at
    const char16_t* hmsCaption;
};

// Call this with no entry open: typed digits take the AutoUnit key away, and in kUnit they also
// turn off the operators, equals and the seconds key, which are expected here in every mode.
void ExpectKeySet(const Engine& e, const KeySet& k) {
    const KeypadModel& pad = e.c.keypad();
    for (int d = 0; d < 10; ++d) EXPECT_EQ(Availability(pad, digitKey(d)), "available") << d;
    for (Command key : {Command::ClearEntry, Command::ClearAll, Command::Add, Command::Subtract, Command::Multiply, Command::Divide,
                      Command::Equals, Command::SecondsMode})
        EXPECT_EQ(Availability(pad, key), "available") << static_cast<int>(key);
    EXPECT_EQ(Availability(pad, Command::Point), k.point);
    for (Unit u : kUnits) EXPECT_EQ(Availability(pad, unitKey(u)), k.units) << "unit " << u;
    EXPECT_EQ(Availability(pad, Command::Percent), k.percentRoot);
    EXPECT_EQ(Availability(pad, Command::Root), k.percentRoot);
    EXPECT_EQ(Availability(pad, Command::AutoUnit), k.autoUnit);
    if (k.autoUnitCaption) {
        EXPECT_TEXT(pad[Command::AutoUnit].caption, k.autoUnitCaption);
    }
    EXPECT_TEXT(pad[Command::SecondsMode].caption, k.hmsCaption);
}

// The three sets differ in what can be entered: a point in kAuto and kSeconds, units in kUnit,
// percent and root in kSeconds. A caption names the present mode before the > and the mode the key
// leads to after it.
const KeySet kAutoKeys{"available", "unavailable", "unavailable", "available", u"Auto>Unit", u"HMS>S"};
const KeySet kSecondsKeys{"available", "unavailable", "available", "unavailable", nullptr, u"S>HMS"};
const KeySet kUnitKeys{"unavailable", "available", "unavailable", "available", u"Unit>Auto", u"HMS>S"};

TEST(ModeKeys, EachModeHasItsKeySetAfterStartupAndAfterAllClear) {
    struct Case {
        Mode mode;
        const KeySet* keys;
        const char* calculation;
    };
    const Case cases[] = {
        {kAuto, &kAutoKeys, "5 + 7"},
        {kSeconds, &kSecondsKeys, "5 + 7"},
        {kUnit, &kUnitKeys, "5 S + 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Engine e{c.mode};
        {
            SCOPED_TRACE("after startup");
            ExpectKeySet(e, *c.keys);
        }
        // Each calculation stops with an unfinished 7. In kAuto that keeps the AutoUnit key off,
        // and in kUnit equals as well, so the check after AC fails unless AC brings the keys back.
        // In kUnit the 5 needs its S first, because + is unavailable during a unit entry.
        e.Keys(c.calculation);
        e.Keys("AC");
        {
            SCOPED_TRACE("after AC");
            ExpectKeySet(e, *c.keys);
        }
    }
}

TEST(ModeKeys, SwitchingRestoresTheKeySetOfTheNewMode) {
    struct Case {
        Mode start;
        const char* keys;
        const KeySet* keySet;
    };
    const Case cases[] = {
        {kAuto, "UNIT", &kUnitKeys},
        {kUnit, "UNIT", &kAutoKeys},
        {kAuto, "HMS", &kSecondsKeys},
        {kUnit, "HMS", &kSecondsKeys},
        {kUnit, "HMS HMS", &kUnitKeys},
        {kSeconds, "HMS", &kAutoKeys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.start)) + ": " + c.keys);
        Engine e{c.start};
        e.Keys(c.keys);
        ExpectKeySet(e, *c.keySet);
    }
}

TEST(ModeKeys, InSecondsModeTheAutoUnitKeyKeepsTheCaptionOfTheModeLeft) {
    struct Case {
        Mode start;
        const char16_t* caption;
    };
    for (const Case& c : {Case{kAuto, u"Auto>Unit"}, Case{kUnit, u"Unit>Auto"}}) {
        SCOPED_TRACE(c.start);
        Engine e{c.start};
        e.Keys("HMS");
        EXPECT_TEXT(e.c.keypad()[Command::AutoUnit].caption, c.caption);
        EXPECT_EQ(Availability(e.c.keypad(), Command::AutoUnit), "unavailable");
        // Typing must not relabel the key here, unlike after a seconds start, where the first
        // digit changes the caption.
        e.Keys("4 2");
        EXPECT_TEXT(e.c.keypad()[Command::AutoUnit].caption, c.caption);
    }
}

TEST(ModeKeys, AnOpenEntryKeepsTheAutoUnitKeyOffAfterTheSwitch) {
    Engine e{kAuto};
    // Neither switch closes the entry: its length is still 1 when kAuto comes back, so the key
    // stays off although the mode would allow it.
    e.Keys("5 HMS HMS");
    EXPECT_EQ(e.c.state().enteredLength, 1);
    EXPECT_EQ(Availability(e.c.keypad(), Command::AutoUnit), "unavailable");
}

TEST(ModeKeys, AutoUnitCaptionOfASecondsStart) {
    Engine e{kSeconds};
    EXPECT_TEXT(e.c.keypad()[Command::AutoUnit].caption, u"Auto>Unit");
    // Until the display first shows an H:M:S mode the key shows its
    // button's own caption, with the arrow.
    e.Keys("5");
    EXPECT_TEXT(e.c.keypad()[Command::AutoUnit].caption, u"Auto→Unit");
    // The first HMS passes through H:M:S-Auto, which sets the caption with the >; the second
    // returns to seconds mode and leaves it so.
    e.Keys("HMS HMS");
    EXPECT_TEXT(e.c.keypad()[Command::AutoUnit].caption, u"Auto>Unit");
}

TEST(AllClear, MarksTheTapeOnlyWhenSomethingWasPending) {
    struct Case {
        const char* keys;
        std::size_t separators;
    };
    // An entry without an operator leaves no mark. After = the pending operator is Equals, which
    // counts as pending too, so 5 + 3 = AC has one separator from = and one from AC. A second AC
    // finds nothing pending and adds none.
    const Case cases[] = {
        {"5 AC", 0},
        {"5 + AC", 1},
        {"5 + 3 AC", 1},
        {"5 + 3 = AC", 2},
        {"5 + 3 = AC AC", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kAuto};
        e.Keys(c.keys);
        std::size_t separators = 0;
        for (const Text& line : LineTexts(e.c.tape())) separators += line == SeparatorLine();
        EXPECT_EQ(separators, c.separators);
        if (!e.c.tape().lines().empty()) {
            EXPECT_TEXT(tapeLineText(e.c.tape().lines().back()), SeparatorLine());
        }
    }
}

TEST(AllClear, ClearsEverythingButTheModeTheTapeAndTheUnitRegister) {
    struct Case {
        Mode mode;
        const char* keys;
        const char16_t* reg0;
    };
    const Case cases[] = {
        {kAuto, "- 5 + 3 * .", u"        0.00"},
        {kSeconds, "- 5 + 3 * .", u" 0"},
        {kUnit, "- 5 H + 3 M -", u"        0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{c.mode};
        e.Keys(c.keys);
        e.Keys("AC");
        EXPECT_EQ(e.c.state().mode, c.mode);
        EXPECT_TEXT(e.reg(0), c.reg0);
        EXPECT_TEXT(e.reg(1), c.reg0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e.sign(i), Sign::Positive) << i;
        EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
        EXPECT_EQ(e.c.state().pendingOperator, Operator::None);
        EXPECT_EQ(e.c.state().enteredLength, 0);
        EXPECT_EQ(e.c.state().hundredthsStage, HundredthsStage::NoPoint);
        EXPECT_EQ(e.c.state().firstEntryNegated, false);
        EXPECT_EQ(e.c.state().unitReturnRegister, Register::Accumulator);
        // -5 + 3 is evaluated at the third operator key and gives a negative result; that sign is
        // still there after AC.
        EXPECT_EQ(e.c.state().lastResultSign, Sign::Negative);
        EXPECT_TEXT(e.c.display().sign, u" ");
        EXPECT_TEXT(e.c.display().operatorSymbol, u" ");
        EXPECT_FALSE(e.c.tape().lines().empty());
    }
}

TEST(AllClear, DuringAUnitEntryBringsTheKeysBack) {
    Engine e{kUnit};
    e.Keys("AC 4");
    ASSERT_EQ(Availability(e.c.keypad(), Command::Equals), "unavailable");
    e.Keys("AC");
    ExpectKeySet(e, kUnitKeys);
    EXPECT_TEXT(e.reg(0), u"        0.00");
    EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
    EXPECT_MESSAGES(e);
}

TEST(AllClear, InUnitModeFinishesTheEntryAsMinutesFirst) {
    Engine e{kUnit};
    // 9999999 minutes are 166666 hours 39 minutes, beyond 99999:59:59, hence the message. Taken as
    // seconds they would be about 2777 hours and fit. The entry is thus converted first, and the
    // register set to zero afterwards.
    e.Keys("AC 9 9 9 9 9 9 9 AC");
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_TEXT(e.reg(0), u"        0.00");
    EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
    ExpectKeySet(e, kUnitKeys);

    Engine f{kUnit};
    f.Keys("AC 5 H AC");
    EXPECT_TEXT(f.reg(2), blanks(14)) << "AC leaves the unit register alone";
}

TEST(Startup, RestoresTheStoredMode) {
    struct Case {
        const char16_t* stored;
        Mode mode;
        int saved;  // -1: not looked at
        const char16_t* modeName;
    };
    const Case cases[] = {
        {u"-", kAuto, 1, u"H:M:S-Auto"},  // no settings file
        {u"0", kAuto, 1, u"H:M:S-Auto"},
        {u"1", kSeconds, 0, u""},
        {u"2", kUnit, 1, u"H:M:S-Unit"},
        {u"0.5", kAuto, 1, u"H:M:S-Auto"},  // halves round to even
        {u"1.5", kUnit, 1, u"H:M:S-Unit"},
        {u"2.5", kUnit, 1, u"H:M:S-Unit"},
        {u"7", kAuto, -1, u"H:M:S-Auto"},
        {u"-1", kAuto, -1, u"H:M:S-Auto"},
    };
    // A fraction is rounded before the mode is chosen, so 1.5 and 2.5 both become 2 and start in
    // kUnit. 7 and -1 match no mode and fall back to kAuto.
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.stored));
        Engine e{Text(c.stored)};
        EXPECT_EQ(e.c.state().mode, c.mode);
        if (c.saved >= 0) {
            EXPECT_EQ(static_cast<int>(e.c.state().modeBeforeSeconds), c.saved);
        }
        EXPECT_TEXT(e.c.display().modeName, c.modeName);
        EXPECT_TEXT(e.reg(0), c.mode == kSeconds ? ZeroText() : blanks(11) + u"0");
        EXPECT_TEXT(e.reg(1), ZeroText());
        EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
        EXPECT_EQ(e.c.state().pendingOperator, Operator::None);
        EXPECT_EQ(e.c.tape().lineCount(), 0);
        EXPECT_MESSAGES(e);
    }
}

TEST(Startup, ShowsTheBuildTitleAndRendersTheFirstDisplay) {
    struct Case {
        BuildTexts build;
        const char16_t* title;
    };
    for (const Case& c : {Case{buildTexts32(), u"Zandrel 32bit "}, Case{buildTexts16(), u"Zandrel 16bit "}}) {
        SCOPED_TRACE(Shown(c.title));
        TestPorts ports;
        Session calc(c.build, Ports{ports, ports, ports, ports, ports, ports, ports});
        calc.start();
        EXPECT_TEXT(calc.display().title, c.title);
        EXPECT_TEXT(calc.display().windowCaption, c.title);
        EXPECT_TEXT(calc.display().sign, u" ");
        EXPECT_TEXT(calc.display().operatorSymbol, u" ");
        EXPECT_EQ(calc.display().idleTimer.interval, 65535);
        EXPECT_TRUE(calc.display().idleTimer.enabled);
        EXPECT_TEXT(calc.state().separator.text, Text(14, u'￣'));
        EXPECT_EQ(calc.state().separator.sign, Sign::Unset);
    }
}

TEST(Startup, AStrangeStoredModeStartsWithTheAutoKeySet) {
    Engine e{7};
    ExpectKeySet(e, kAutoKeys);
    // The fallback has to calculate as well: 1 and 2 are seconds in H:M:S-Auto and add up to 3.00.
    e.Keys("1 + 2 =");
    EXPECT_TEXT(e.reg(0), u"        3.00");
}

}  // namespace
}  // namespace zandrel::test
