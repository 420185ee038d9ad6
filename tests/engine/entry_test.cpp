// Typing a number: digits, the point and CE in each of the three modes.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

struct Step {
    const char* key;  // nullptr for the state before the first key
    const char16_t* reg;
    const char16_t* disp;
    // Compared with enteredLength, which counts a typed point in seconds mode but not in auto
    // mode.
    std::int16_t digits;
    // Compared with hundredthsStage: 0 before a point, 1 after it, 2 and 3 after the first and
    // second digit behind it. A point typed in seconds mode leaves it at 0, being an ordinary
    // character there.
    std::int16_t dot;
};

// Presses the keys one by one and checks the current register after each.
void Walk(Engine& e, int reg, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.key) e.Keys(s.key);
        SCOPED_TRACE(std::string("after ") + (s.key ? s.key : "(start)"));
        EXPECT_TEXT(e.reg(reg), s.reg);
        EXPECT_TEXT(e.c.display().value, s.disp);
        EXPECT_EQ(e.c.state().enteredLength, s.digits);
        EXPECT_EQ(static_cast<int>(e.c.state().hundredthsStage), s.dot);
    }
}

TEST(AutoEntry, DigitsShiftInFromTheRightAndThePointTypesHundredths) {
    Engine e{kAuto};
    // AC gives the register its form with hundredths, 0.00, which a new engine does not have yet.
    e.Keys("AC");
    // The keys 1, 3 and 0 shift in to 130, which reads as 1 minute 30. The point then blanks both
    // hundredths places, 5 and 7 fill them in turn, and the 9 finds stage 3 and is dropped. The
    // length stays 3 from the point on.
    Walk(e, 0,
         {
             {nullptr, u"        0.00", u"     °  ’ 0.00”", 0, 0},
             {"0", u"        0.00", u"     °  ’ 0.00”", 0, 0},
             {"1", u"        1.00", u"     °  ’ 1.00”", 1, 0},
             {"3", u"       13.00", u"     °  ’13.00”", 2, 0},
             {"0", u"      130.00", u"     ° 1’30.00”", 3, 0},
             {".", u"      130.  ", u"     ° 1’30.  ”", 3, 1},
             {"5", u"      130.5 ", u"     ° 1’30.5 ”", 3, 2},
             {"7", u"      130.57", u"     ° 1’30.57”", 3, 3},
             {"9", u"      130.57", u"     ° 1’30.57”", 3, 3},
         });
}

TEST(AutoEntry, HoursFillTheFrontAndATenthDigitIsDropped) {
    struct Case {
        const char* keys;
        const char16_t* reg;
        const char16_t* disp;
    };
    const Case cases[] = {
        {"1 0 0 0 0", u"    10000.00", u"    1°00’00.00”"},
        {"1 2 3 4 5", u"    12345.00", u"    1°23’45.00”"},
        {"1 2 3 4 5 6 7 8 9", u"123456789.00", u"12345°67’89.00”"},
        {"1 2 3 4 5 6 7 8 9 1", u"123456789.00", u"12345°67’89.00”"},
        {"1 2 3 4 5 6 7 8 9 . 1 2", u"123456789.12", u"12345°67’89.12”"},
    };
    // The last two digits are seconds, the two before them minutes and up to five more are hours,
    // with no carry at 60: 123456789 reads as 12345°67’89. A tenth digit is dropped, yet .12 still
    // goes in, because the hundredths have two places of their own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kAuto};
        e.Keys("AC");
        e.Keys(c.keys);
        EXPECT_TEXT(e.reg(0), c.reg);
        EXPECT_TEXT(e.c.display().value, c.disp);
    }
}

TEST(AutoEntry, PointFirstStartsAtZeroAndLetsAZeroIn) {
    Engine e{kAuto};
    e.Keys("AC");
    // The 0 is no leading zero here, since the point has opened the number. It raises the length
    // to 1, and the 5 behind it leaves the length alone.
    Walk(e, 0,
         {
             {".", u"        0.  ", u"     °  ’ 0.  ”", 0, 1},
             {"0", u"        0.0 ", u"     °  ’ 0.0 ”", 1, 2},
             {"5", u"        0.05", u"     °  ’ 0.05”", 1, 3},
         });
}

TEST(AutoEntry, AfterANegativeResultADigitStartsPositiveButThePointKeepsTheSign) {
    {
        Engine e{kAuto};
        e.Keys("- 1 3 0 0 - 4 5 0 0 =");
        EXPECT_TEXT(e.reg(0), u"     5800.00");
        EXPECT_EQ(e.sign(0), Sign::Negative);
        EXPECT_EQ(e.c.state().pendingOperator, Operator::Equals);
        e.Keys("5");
        EXPECT_TEXT(e.reg(0), u"        5.00");
        EXPECT_TEXT(e.c.display().sign, u" ");
        EXPECT_EQ(e.c.state().pendingOperator, Operator::None);
    }
    {
        Engine e{kAuto};
        // The same negative result, continued by the point instead of a digit. Both end the
        // finished calculation, but only the digit resets the minus.
        e.Keys("- 1 3 0 0 - 4 5 0 0 = . 5");
        EXPECT_TEXT(e.reg(0), u"        0.5 ");
        EXPECT_TEXT(e.c.display().sign, u"-");
        EXPECT_EQ(e.sign(0), Sign::Negative);
        EXPECT_EQ(e.c.state().pendingOperator, Operator::None);
    }
}

TEST(SecondsEntry, CharactersAreAppendedAsTyped) {
    Engine e{kSeconds};
    // The length counts characters, so "123." has length 4. The 0 before the first digit and the
    // second point change nothing.
    Walk(e, 0,
         {
             {nullptr, u"              0", u"             0 ", 0, 0},
             {"0", u"              0", u"             0 ", 0, 0},
             {"1", u"1", u"             1 ", 1, 0},
             {"2", u"12", u"            12 ", 2, 0},
             {"3", u"123", u"           123 ", 3, 0},
             {".", u"123.", u"          123. ", 4, 0},
             {"4", u"123.4", u"         123.4 ", 5, 0},
             {"5", u"123.45", u"        123.45 ", 6, 0},
             {".", u"123.45", u"        123.45 ", 6, 0},
             {"6", u"123.456", u"       123.456 ", 7, 0},
         });
}

TEST(SecondsEntry, FourteenCharactersFillTheRegister) {
    struct Case {
        const char* keys;
        const char16_t* reg;
        std::int16_t digits;
    };
    const Case cases[] = {
        {"1 2 3 4 5 6 7 8 9 1 2 3 4 5", u"12345678912345", 14},
        {"1 2 3 4 5 6 7 8 9 1 2 3 4 5 6", u"12345678912345", 14},
        {"1 2 3 4 5 6 7 8 9 1 2 3 4 . 5", u"12345678912345", 14},  // point after 13 digits dropped
        {"1 2 3 4 5 6 7 8 9 1 2 3 . 4", u"123456789123.4", 14},
        {"1 2 3 4 5 6 7 8 9 1 2 3 . 4 5", u"123456789123.4", 14},
        {".", u".", 1},
        {". 0", u".0", 2},
        {". 0 0 0 0 1", u".00001", 6},
    };
    // The limit is fourteen characters with the point included. After twelve digits the point is
    // the thirteenth and leaves room for the 4. After thirteen digits it would take the last
    // place, so it is dropped and the 5 becomes the fourteenth digit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kSeconds};
        e.Keys(c.keys);
        EXPECT_TEXT(e.reg(0), c.reg);
        EXPECT_EQ(e.c.state().enteredLength, c.digits);
    }
}

TEST(SecondsEntry, SignOfANewNumber) {
    struct Case {
        const char* keys;
        const char16_t* reg;
        std::int16_t sign;
    };
    const Case cases[] = {
        {"- 4", u"4", -1},          // the toggled sign stays with the digits
        {"- .", u".", -1},          // and with a point typed first
        {"5 - 8 = 4", u"4", 1},     // after =, a digit starts positive
        {"5 - 8 = .", u".", 1},     // and so does the point
        {"5 - 8 = 0", u" 3", -1},   // an ignored 0 leaves the result alone
        {"- = .", u".", 1},         // = ends the toggle
    };
    // Typed text has no blank in front, but a computed one has. So the " 3" in the row with the
    // ignored 0 is still the result of 5 - 8, with its minus held apart from the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kSeconds};
        e.Keys(c.keys);
        EXPECT_TEXT(e.reg(0), c.reg);
        EXPECT_EQ(factor(e.sign(0)), c.sign);
    }
}

TEST(UnitEntry, DigitsGoIntoTheUnitRegister) {
    Engine e{kUnit};
    e.Keys("AC");
    // This Step hides the one above, because the entry changes registers on the way: each row
    // names the register to read and the one expected to be current.
    struct Step {
        const char* key;
        int reg;
        const char16_t* text;
        const char16_t* disp;
        std::int16_t cur;
        std::int16_t digits;
    };
    const Step steps[] = {
        {nullptr, 0, u"        0.00", u"     °  ’ 0.00”", 0, 0},
        {"0", 0, u"        0.00", u"     °  ’ 0.00”", 0, 0},
        {"9", 2, u"9", u"             9 ", 2, 1},
        {"0", 2, u"90", u"            90 ", 2, 2},
    };
    for (const Step& s : steps) {
        if (s.key) e.Keys(s.key);
        SCOPED_TRACE(std::string("after ") + (s.key ? s.key : "(start)"));
        EXPECT_TEXT(e.reg(s.reg), s.text);
        EXPECT_TEXT(e.c.display().value, s.disp);
        EXPECT_EQ(static_cast<int>(e.c.state().entryRegister), s.cur);
        EXPECT_EQ(e.c.state().enteredLength, s.digits);
    }
    EXPECT_EQ(e.c.state().unitReturnRegister, Register::Accumulator);
    EXPECT_TEXT(e.reg(0), u"        0.00");
}

TEST(UnitEntry, ClearEntryKeepsTheUnitEntryGoing) {
    Engine e{kUnit};
    e.Keys("AC 4 CE");
    EXPECT_TEXT(e.reg(2), u"           0");
    EXPECT_EQ(e.c.state().entryRegister, Register::UnitEntry);
    EXPECT_EQ(e.c.state().enteredLength, 0);
    // After CE the 5 is appended to the cleared text and gives 05, as register 2 is still the one
    // being typed into. The length starts again and counts the 5 alone.
    e.Keys("5");
    EXPECT_TEXT(e.reg(2), u"           05");
    EXPECT_TEXT(e.c.display().value, u"            05 ");
    EXPECT_EQ(e.c.state().entryRegister, Register::UnitEntry);
    EXPECT_EQ(e.c.state().enteredLength, 1);
}

TEST(UnitEntry, AfterANegativeResultTheEntryTakesTheMinusSign) {
    Engine e{kUnit};
    e.Keys("AC 1 H - 2 H =");
    ASSERT_EQ(e.sign(0), Sign::Negative);
    // The minus moves over: register 2 takes it and register 0 turns positive, so the new amount
    // carries the sign of the result it follows.
    e.Keys("3");
    EXPECT_EQ(e.c.state().entryRegister, Register::UnitEntry);
    EXPECT_EQ(e.sign(2), Sign::Negative);
    EXPECT_EQ(e.sign(0), Sign::Positive);
    EXPECT_TEXT(e.reg(0), u"");
    EXPECT_TEXT(e.c.display().sign, u"-");
    EXPECT_TEXT(e.c.display().value, u"             3 ");
}

TEST(UnitEntry, AZeroAfterAUnitKeyBeginsTheNextEntry) {
    Engine e{kUnit};
    // After a unit key a 0 opens the next entry, unlike the 0 right after AC. With the 5 it forms
    // 05, and M adds five minutes to the one hour: 10500.00.
    e.Keys("AC 1 H 0");
    EXPECT_TEXT(e.reg(2), u"0");
    EXPECT_EQ(e.c.state().entryRegister, Register::UnitEntry);
    EXPECT_EQ(e.c.state().enteredLength, 1);
    EXPECT_EQ(e.c.state().unitReturnRegister, Register::Accumulator);
    e.Keys("5 M");
    EXPECT_TEXT(e.reg(0), u"    10500.00");
    EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
}

TEST(UnitEntry, AZeroAfterAPointTypedBeforeTheSwitchBeginsAnEntry) {
    Engine e{kAuto};
    e.Keys("AC . UNIT");
    ASSERT_EQ(e.c.state().mode, kUnit);
    // The point typed in auto mode is still in force after the switch, so this 0 is not a leading
    // one. The entry 05 ended by S gives five seconds.
    e.Keys("0");
    EXPECT_TEXT(e.reg(2), u"0");
    EXPECT_EQ(e.c.state().entryRegister, Register::UnitEntry);
    EXPECT_EQ(e.c.state().enteredLength, 1);
    e.Keys("5 S");
    EXPECT_TEXT(e.reg(0), u"        5.00");
    EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
}

TEST(Entry, LeadingZeroIsIgnoredInEveryMode) {
    struct Case {
        Mode mode;
        const char* keys;
    };
    for (const Case& c : {Case{kAuto, "5 + 0"}, Case{kSeconds, "5 + 0"}, Case{kUnit, "5 S + 0"}}) {
        SCOPED_TRACE(c.keys);
        Engine e{c.mode};
        e.Keys(c.keys);
        EXPECT_EQ(e.c.state().entryRegister, Register::Operand);
        EXPECT_EQ(e.c.state().enteredLength, 0);
        EXPECT_EQ(e.c.state().pendingOperator, Operator::Add);
        EXPECT_TEXT(e.c.display().operatorSymbol, u"＋");
    }
    Engine e{kSeconds};
    // A digit that counts would reset the operator to None, so Equals shows that the 0 was
    // ignored.
    e.Keys("5 + 4 = 0");
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Equals) << "an ignored 0 does not start a new calculation";
    EXPECT_TEXT(e.c.display().operatorSymbol, u"＝");
}

TEST(Entry, PointStageSurvivesAModeSwitch) {
    Engine e{kAuto};
    // The stage set by the point lets the 0 in after the switch to seconds, but the length stays
    // 0. The 7 is therefore the first counted digit and replaces the whole text.
    e.Keys(". HMS 0");
    EXPECT_TEXT(e.reg(0), u" 00");
    EXPECT_EQ(e.c.state().enteredLength, 0);
    e.Keys("7");
    EXPECT_TEXT(e.reg(0), u"7");
    EXPECT_EQ(e.c.state().enteredLength, 1);
}

TEST(Entry, UncountedZerosStopAtTheSecondsWidth) {
    Engine e{kAuto};
    e.Keys(". HMS");
    // These zeros do not raise the length, so the width has to stop them: with the 0 already
    // there, forty presses would make 41 zeros, but a blank and 13 zeros remain.
    for (int i = 0; i < 40; ++i) e.Keys("0");
    EXPECT_TEXT(e.reg(0), u" " + Text(13, u'0'));
    EXPECT_EQ(e.c.state().enteredLength, 0);
}

TEST(Entry, ClearEntryClearsOnlyTheCurrentRegister) {
    Engine e{kSeconds};
    e.Keys("- 1 + 2 CE");
    EXPECT_TEXT(e.reg(1), u"           0");
    EXPECT_EQ(e.sign(1), Sign::Positive);
    EXPECT_TEXT(e.reg(0), u"1");
    EXPECT_EQ(e.sign(0), Sign::Negative);
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Add);
    EXPECT_EQ(e.c.state().entryRegister, Register::Operand);
    EXPECT_EQ(e.c.state().firstEntryNegated, true);
    e.Keys("3 =");
    EXPECT_TEXT(e.reg(0), u" 2");
    EXPECT_EQ(e.sign(0), Sign::Positive);

    // CE also takes back the point. With the stage left as it was, the 4 would not go in as whole
    // seconds.
    Engine a{kAuto};
    a.Keys("1 2 . 3 CE");
    EXPECT_TEXT(a.reg(0), u"           0");
    EXPECT_EQ(a.c.state().hundredthsStage, HundredthsStage::NoPoint);
    a.Keys("4");
    EXPECT_TEXT(a.reg(0), u"        4.00");
}

}  // namespace
}  // namespace zandrel::test
