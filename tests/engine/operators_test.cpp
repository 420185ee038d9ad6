// Operator, equals and unit keys: chaining from left to right, the sign
// toggle, and building H:M:S values from units.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// Types short key sequences into a new Engine and compares registers, signs, pending operator,
// display, tape and messages with worked values. Register 0 holds the first operand and later the
// result, register 1 the second operand, and register 2 the digits of a unit-mode entry until a
// unit key adds the amount to the operand being built. An operator after the first operand moves
// entry on to register 1; the next operator or equals then evaluates the pair back into register
// 0.
TEST(Operators, ChainStrictlyFromLeftToRight) {
    Engine e{kSeconds};
    e.Keys("5 + 3 *");
    EXPECT_TEXT(e.c.display().value, u"             8 ");
    EXPECT_TEXT(e.c.display().operatorSymbol, u"×");
    EXPECT_EQ(e.c.state().entryRegister, Register::Operand);
    EXPECT_TEXT(e.reg(1), u"            0");
    // Register 0 already holds 8 from 5 + 3, evaluated when * was pressed, so the result is 8 × 2
    // = 16. With precedence it would be 5 + 6 = 11.
    e.Keys("2 =");
    EXPECT_TEXT(e.reg(0), u" 16");
    EXPECT_EQ(ShownAll(LineTexts(e.c.tape())), ShownAll({
                                            u"              5  ＋",
                                            u"              3  ×",
                                            u"              2  ＝",
                                            u"             16   ",
                                            SeparatorLine(),
                                        }));
}

TEST(Operators, ASecondOperatorOnlyReplacesThePendingOne) {
    Engine e{kSeconds};
    // With no second operand typed, a further operator replaces the pending one and also its
    // symbol on the tape line already written. One line with 5 × remains, and 5 × 2 gives 10.
    e.Keys("5 + - * 2 =");
    EXPECT_TEXT(e.reg(0), u" 10");
    EXPECT_EQ(ShownAll(LineTexts(e.c.tape())), ShownAll({
                                            u"              5  ×",
                                            u"              2  ＝",
                                            u"             10   ",
                                            SeparatorLine(),
                                        }));
}

TEST(Operators, MinusOnAnEmptyFirstEntryTogglesTheSign) {
    Engine e{kAuto};
    // Nothing is entered yet, so minus is taken as a sign and not as a subtraction: no operator
    // becomes pending and no tape line is written. A second press takes the sign back.
    e.Keys("-");
    EXPECT_TEXT(e.c.display().sign, u"-");
    EXPECT_EQ(e.sign(0), Sign::Negative);
    EXPECT_EQ(e.c.state().firstEntryNegated, true);
    EXPECT_EQ(e.c.state().pendingOperator, Operator::None);
    EXPECT_TRUE(e.c.tape().lines().empty());
    e.Keys("-");
    EXPECT_TEXT(e.c.display().sign, u" ");
    EXPECT_EQ(e.sign(0), Sign::Positive);
    EXPECT_TRUE(e.c.tape().lines().empty());
}

TEST(Operators, NothingEnteredNothingPendingChangesOnlyTheFace) {
    Engine e{kSeconds};
    // This is a mouse press without a release, so the key must still be held and drawn pressed.
    // The command is accepted, not ignored, although it leaves the calculation alone.
    ASSERT_TRUE(!e.c.perform(Command::Add, Gesture::MouseDown).ignored);
    EXPECT_EQ(e.c.state().pendingOperator, Operator::None);
    EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
    EXPECT_TRUE(e.c.tape().lines().empty());
    EXPECT_EQ(e.c.keypad()[Command::Add].face, Face::Pressed);
    EXPECT_EQ(e.c.keypad().heldKey(), Command::Add);
}

TEST(Equals, ResultsOfShortSequences) {
    struct Case {
        const char* keys;
        const char16_t* result;
        std::int16_t sign;
        std::vector<Text> messages;
    };
    // A register holds the magnitude and the sign is kept beside it: 5 - 8 is the text 3 with
    // factor -1. A computed number has a leading blank, while a 7 that = merely closes keeps its
    // text as typed.
    const Case cases[] = {
        {"5 + =", u" 5", 1, {}},                       // register 1 is zero after startup
        {"5 / =", u" 0", 1, {kDivisionByZeroMessage}},
        {"9 + 1 = =", u" 10", 1, {}},
        {"5 - 8 =", u" 3", -1, {}},
        {"- 5 - 8 =", u" 13", -1, {}},
        {"- 5 * - 2 =", u" 7", -1, {}},                // the second − replaced ×
        {"7 =", u"7", 1, {}},                          // nothing pending: the number stays
        {"- 7 =", u"7", -1, {}},
        {"9 + 1 = + 5 =", u" 15", 1, {}},              // the result goes on as first operand
        {"9 + 1 = 5 + 5 =", u" 10", 1, {}},            // a digit starts a new calculation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kSeconds};
        e.Keys(c.keys);
        EXPECT_TEXT(e.reg(0), c.result);
        EXPECT_EQ(factor(e.sign(0)), c.sign);
        // Equals stays as the pending operator and marks a finished result. The next key decides
        // what becomes of it: an operator takes it as first operand, a digit starts over.
        EXPECT_EQ(e.c.state().pendingOperator, Operator::Equals);
        EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
        EXPECT_TEXT(e.reg(1), u"");
        EXPECT_TEXT(e.c.display().operatorSymbol, u"＝");
        EXPECT_EQ(ShownAll(e.ports.messages), ShownAll(c.messages));
    }
}

TEST(Equals, WritesSecondOperandResultAndSeparator) {
    struct Case {
        const char* keys;
        std::vector<Text> lines;
    };
    // A repeated = writes nothing more. An operator after = prints the result again, now as first
    // operand of the next calculation.
    const Case cases[] = {
        {"9 + 1 = =",
         {u"              9  ＋", u"              1  ＝", u"             10   ", SeparatorLine()}},
        {"5 + =",
         {u"              5  ＋", u"              0  ＝", u"              5   ", SeparatorLine()}},
        // After AC register 1 is zero; after an earlier = it is empty.
        {"AC 7 = 8 =",
         {u"              0  ＝", u"              7   ", SeparatorLine(), u"                 ＝",
          u"              8   ", SeparatorLine()}},
        {"9 + 1 = +",
         {u"              9  ＋", u"              1  ＝", u"             10   ", SeparatorLine(),
          u"             10  ＋"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kSeconds};
        e.Keys(c.keys);
        EXPECT_EQ(ShownAll(LineTexts(e.c.tape())), ShownAll(c.lines));
    }
}

TEST(Operators, OverflowWhileChainingGoesOnWithAnEmptyFirstOperand) {
    Engine e{kSeconds};
    // 99999999999999 + 1 is 100000000000000, one digit longer than the fourteen nines. The * that
    // set off the evaluation is still taken: it becomes pending, and register 1 starts again from
    // zero.
    e.Keys("9 9 9 9 9 9 9 9 9 9 9 9 9 9 + 1 *");
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_TEXT(e.reg(0), u"");
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Multiply);
    EXPECT_EQ(e.c.state().entryRegister, Register::Operand);
    EXPECT_TEXT(e.reg(1), u"            0");
    EXPECT_EQ(e.c.state().enteredLength, 0);

    // The empty first operand takes the sign of the evaluation before.
    Engine n{kSeconds};
    // 5 - 8 = leaves a negative sign behind. The nines then start a new, positive calculation,
    // since a negative one plus 1 would not overflow; its overflow falls back on the earlier sign.
    n.Keys("5 - 8 = 9 9 9 9 9 9 9 9 9 9 9 9 9 9 + 1 +");
    EXPECT_MESSAGES(n, kOverflowMessage);
    EXPECT_EQ(n.sign(0), Sign::Negative);
    EXPECT_TEXT(n.reg(0), u"");
}

TEST(Operators, ARepeatedProductBeyondTheLargestDoubleIsAnOverflow) {
    Engine e{kSeconds};
    e.Keys("1 0 0 0 0 0 0 0 0 0 0 0 0 0 %");  // 1E+15
    // Each * first evaluates the product still pending, so the * after the loop is needed to work
    // in the last factor. The exponents add up to 15 + 22 × 13 = 301, which is kept without a
    // message. One more factor of 1E+13 would make 1E+314, beyond the largest double of about
    // 1.8E+308.
    for (int i = 0; i < 22; ++i) e.Keys("* 1 0 0 0 0 0 0 0 0 0 0 0 0 0");
    e.Keys("*");
    EXPECT_TEXT(e.reg(0), u" 1E+301");
    EXPECT_MESSAGES(e);
    e.Keys("1 0 0 0 0 0 0 0 0 0 0 0 0 0 =");
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_TEXT(e.reg(0), u"");
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Equals);
}

TEST(Equals, OverflowLeavesABlankResultLine) {
    Engine e{kSeconds};
    // The calculation ends here as after any =: the result line is written, though blank, and the
    // separator follows it.
    e.Keys("9 9 9 9 9 9 9 9 9 9 9 9 9 9 + 1 =");
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_TEXT(e.reg(0), u"");
    EXPECT_TEXT(e.c.display().value, u"               ");
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Equals);
    EXPECT_EQ(ShownAll(LineTexts(e.c.tape())), ShownAll({
                                            u" 99999999999999  ＋",
                                            u"              1  ＝",
                                            u"                  ",
                                            SeparatorLine(),
                                        }));
}

TEST(UnitKeys, BuildAValueStepByStep) {
    Engine e{kUnit};
    const KeypadModel& pad = e.c.keypad();
    e.Keys("AC");
    EXPECT_TEXT(e.reg(0), u"        0.00");

    // A digit in unit mode opens register 2, and unitReturnRegister notes which operand the amount
    // will go to. The operators stay off until a unit key is pressed, because a bare 1 has no
    // value in time yet.
    e.Keys("1");
    EXPECT_EQ(e.c.state().entryRegister, Register::UnitEntry);
    EXPECT_EQ(e.c.state().unitReturnRegister, Register::Accumulator);
    EXPECT_TEXT(e.reg(2), u"1");
    EXPECT_TEXT(e.c.display().value, u"             1 ");
    for (Command k : {Command::Add, Command::Subtract, Command::Multiply, Command::Divide, Command::Equals,
                    Command::SecondsMode, Command::AutoUnit})
        EXPECT_EQ(Availability(pad, k), "unavailable") << static_cast<int>(k);

    // H adds the amount to register 0 and blanks register 2. The entered length becomes 8, the
    // length of 10000.00, so the operand still counts as open and the AutoUnit key stays off while
    // the operators return.
    e.Keys("H");
    EXPECT_TEXT(e.reg(0), u"    10000.00");
    EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
    EXPECT_EQ(e.c.state().enteredLength, 8);
    EXPECT_TEXT(e.reg(2), blanks(14));
    EXPECT_TEXT(e.c.display().value, u"    1°00’00.00”");
    for (Command k : {Command::Add, Command::Subtract, Command::Multiply, Command::Divide, Command::Equals, Command::SecondsMode})
        EXPECT_EQ(Availability(pad, k), "available") << static_cast<int>(k);
    EXPECT_EQ(Availability(pad, Command::AutoUnit), "unavailable");

    e.Keys("3 0");
    EXPECT_TEXT(e.reg(2), u"30");
    EXPECT_TEXT(e.c.display().value, u"            30 ");

    e.Keys("M");
    EXPECT_TEXT(e.reg(0), u"    13000.00");
    EXPECT_TEXT(e.c.display().value, u"    1°30’00.00”");

    e.Keys("+");
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Add);
    EXPECT_EQ(e.c.state().entryRegister, Register::Operand);

    e.Keys("4 5");
    EXPECT_EQ(e.c.state().unitReturnRegister, Register::Operand);
    EXPECT_EQ(e.c.state().entryRegister, Register::UnitEntry);
    EXPECT_TEXT(e.c.display().value, u"            45 ");

    e.Keys("M");
    EXPECT_TEXT(e.reg(1), u"     4500.00");
    EXPECT_EQ(e.c.state().entryRegister, Register::Operand);

    // The sum is made on times, not on the packed digits: 13000 + 4500 would be 17500, whereas
    // 1:30 + 0:45 carries into the hours and gives 2:15, stored as 21500.00.
    e.Keys("=");
    EXPECT_TEXT(e.reg(0), u"    21500.00");
    EXPECT_TEXT(e.c.display().value, u"    2°15’00.00”");
    EXPECT_EQ(ShownAll(LineTexts(e.c.tape())), ShownAll({
                                            u"      1°30’00.00”＋",
                                            u"       °45’00.00”＝",
                                            u"      2°15’00.00” ",
                                            SeparatorLine(),
                                        }));
}

TEST(UnitKeys, ResultsInUnitMode) {
    struct Case {
        const char* keys;
        const char16_t* reg0;
        std::int16_t sign0;
        std::vector<Text> messages;
    };
    // A factor counts as its number of seconds: 2 H - 30 M is 1:30:00, and times 3 S that gives
    // 4:30:00. 1234 S is split into 20 minutes 34 seconds.
    const Case cases[] = {
        // The second operand starts from zero after a chained operator.
        {"1 H + 2 H + 3 H =", u"    60000.00", 1, {}},
        {"2 H - 3 0 M * 3 S =", u"    43000.00", 1, {}},
        // After = with a negative result the next entry keeps the minus sign.
        {"1 H - 2 H = 1 H", u"    10000.00", -1, {}},
        {"- 1 H 3 0 M", u"    13000.00", -1, {}},
        {"1 2 3 4 S", u"      2034.00", 1, {}},
        // An amount above 99999:59:59 counts as nothing.
        {"1 H 9 9 9 9 9 9 H", u"    10000.00", 1, {kOverflowMessage}},
        // A unit key without a number only presses its face.
        {"1 H M", u"    10000.00", 1, {}},
        {"1 H = + 3 0 M =", u"    13000.00", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kUnit};
        e.Keys("AC");
        e.Keys(c.keys);
        EXPECT_TEXT(fitRight(e.reg(0), 12), fitRight(c.reg0, 12));
        EXPECT_EQ(factor(e.sign(0)), c.sign0);
        EXPECT_EQ(ShownAll(e.ports.messages), ShownAll(c.messages));
    }
}

TEST(UnitKeys, OverflowOfTheSumEmptiesRegisterZero) {
    Engine e{kUnit};
    // 99999 hours fit on their own, but one more makes 100000. A single amount that is too large
    // is dropped and the register keeps its value; an overflowing sum instead ends the whole
    // calculation, so the pending + and the first operand go too.
    e.Keys("AC 1 H + 9 9 9 9 9 H 1 H");
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
    EXPECT_EQ(e.c.state().pendingOperator, Operator::None);
    EXPECT_EQ(e.c.state().enteredLength, 0);
    EXPECT_TEXT(fitRight(e.reg(0), 12), blanks(12));
    EXPECT_TEXT(e.reg(1), blanks(14));
    EXPECT_TEXT(e.reg(2), blanks(14));
    EXPECT_EQ(e.sign(2), Sign::Positive);
    EXPECT_TEXT(e.c.display().value, u"     °  ’     ”");
}

TEST(Operators, AutoUnitKeyComesBackOnlyAfterAFirstOperandOrEquals) {
    Engine e{kAuto};
    const KeypadModel& pad = e.c.keypad();
    e.Keys("1");
    EXPECT_EQ(Availability(pad, Command::AutoUnit), "unavailable");
    e.Keys("+");
    EXPECT_EQ(Availability(pad, Command::AutoUnit), "available");
    // This + evaluates 1 + 2 and goes straight on to another operand, so the key waits for = to
    // come back.
    e.Keys("2 +");
    EXPECT_EQ(Availability(pad, Command::AutoUnit), "unavailable") << "chaining leaves it off";
    e.Keys("3 =");
    EXPECT_EQ(Availability(pad, Command::AutoUnit), "available");
    EXPECT_TEXT(e.reg(0), u"        6.00");

    Engine s{kSeconds};
    s.Keys("5 +");
    EXPECT_EQ(Availability(s.c.keypad(), Command::AutoUnit), "unavailable") << "never in seconds mode";
    s.Keys("3 =");
    EXPECT_EQ(Availability(s.c.keypad(), Command::AutoUnit), "unavailable");
}

}  // namespace
}  // namespace zandrel::test
