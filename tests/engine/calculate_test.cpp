// The two-operand evaluation in seconds, with its result text per mode,
// the sign of the result and the two failures.
#include "engine/calc/arithmetic.h"
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

constexpr std::int16_t kUnchanged = 7;  // the calculation keeps its last result's sign

struct Case {
    Mode mode;
    std::int16_t op;
    const char16_t* text0;
    const char16_t* text1;
    std::int16_t sign0, sign1;
    const char16_t* result;
    std::int16_t resultSign;
    const char16_t* message;  // nullptr for none
};

// The message the calculation shows for an outcome.
const char16_t* MessageFor(Outcome outcome) {
    switch (outcome) {
        case Outcome::Value: return nullptr;
        case Outcome::DivisionByZero: return kDivisionByZeroMessage.c_str();
        case Outcome::Overflow:
        case Outcome::DurationOverflow: return kOverflowMessage.c_str();
    }
    return nullptr;
}

void Evaluate(const Case& c) {
    const Evaluation e = evaluate(static_cast<Operator>(c.op), {c.text0, static_cast<Sign>(c.sign0)},
                                  {c.text1, static_cast<Sign>(c.sign1)}, c.mode);
    EXPECT_TEXT(e.text, c.result);
    if (c.resultSign != kUnchanged) EXPECT_EQ(static_cast<int>(e.sign), c.resultSign);
    else EXPECT_EQ(e.outcome, Outcome::Overflow);
    const char16_t* message = MessageFor(e.outcome);
    EXPECT_EQ(message ? Shown(message) : "none", c.message ? Shown(c.message) : "none");
}

TEST(Calculate, HmsOperandsAreDurationsInSeconds) {
    const Case cases[] = {
        {kAuto, 1, u"     1300.00", u"     4500.00", 1, 1, u"      5800.00", 1, nullptr},
        {kAuto, 2, u"     1300.00", u"     4500.00", 1, 1, u"      3200.00", -1, nullptr},
        {kAuto, 3, u"      100.00", u"        2.00", 1, 1, u"       200.00", 1, nullptr},
        {kAuto, 4, u"      100.00", u"       30.00", 1, 1, u"        2.00", 1, nullptr},
        {kUnit, 1, u"    10000.00", u"      3000.00", -1, -1, u"13000.00", -1, nullptr},
        {kAuto, 1, u"999995958.00", u"        1.00", 1, 1, u"999995959.00", 1, nullptr},
        {kAuto, 4, u"        0.01", u"     1000.00", 1, 1, u"        0.00", 1, nullptr},
        {kAuto, 3, u"      100.00", u"        0.01", -1, 1, u"        0.60", -1, nullptr},
        {kAuto, 4, u"      100.00", u"        0.00", 1, 1, u"        0.00", 1, kDivisionByZeroMessage.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text0) + " op " + std::to_string(c.op) + " " + Shown(c.text1));
        Evaluate(c);
    }
}

TEST(Calculate, SecondsResultsAreCutNotRounded) {
    const Case cases[] = {
        {kSeconds, 1, u"90", u"30", 1, 1, u" 120", 1, nullptr},
        {kSeconds, 2, u"5", u"8", 1, 1, u" 3", -1, nullptr},
        {kSeconds, 2, u"5", u"8", -1, 1, u" 13", -1, nullptr},
        {kSeconds, 4, u"1", u"3", 1, 1, u" .333333333333", 1, nullptr},
        {kSeconds, 4, u"100", u"7", 1, 1, u" 14.2857142857", 1, nullptr},
        {kSeconds, 4, u"10", u"0", 1, 1, u" 0", 1, kDivisionByZeroMessage.c_str()},
        {kSeconds, 1, u"99999999999998", u"1", 1, 1, u" 99999999999999", 1, nullptr},
        {kSeconds, 3, u"10000000", u"100000000", 1, 1, u" 1E+15", 1, nullptr},
        {kSeconds, 1, u" 1E+15", u" 1E+15", 1, 1, u" 2E+15", 1, nullptr},
        // Fourteen whole digits and a fraction keep all fourteen digits.
        {kSeconds, 1, u"12345678901234", u".5", 1, 1, u" 12345678901234", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text0) + " op " + std::to_string(c.op) + " " + Shown(c.text1));
        Evaluate(c);
    }
}

TEST(Calculate, TinySecondsResultsKeepAShortMantissaOrBecomeZero) {
    const Case cases[] = {
        {kSeconds, 4, u"1", u"3000000", 1, 1, u" 3.333333E-07", 1, nullptr},
        {kSeconds, 4, u"1", u"300000", 1, 1, u" 3.3333333E-06", 1, nullptr},
        {kSeconds, 4, u"1", u"300000", 1, -1, u" 3.3333333E-06", -1, nullptr},  // the minus sign takes a place
        {kSeconds, 4, u"1", u"30000", 1, 1, u" 3.33333333E-05", 1, nullptr},
        {kSeconds, 3, u".000001", u".0000003333333", 1, 1, u" 3E-13", 1, nullptr},
        {kSeconds, 3, u".0000001", u".0000003333333", 1, 1, u" 3E-14", 1, nullptr},
        {kSeconds, 4, u".00003", u"2", 1, 1, u" 1.5E-05", 1, nullptr},
        {kSeconds, 2, u"0", u".00003", 1, 1, u" 3E-05", -1, nullptr},
        {kSeconds, 3, u".0000001", u".0000001", 1, 1, u" 1E-14", 1, nullptr},
        {kSeconds, 3, u".0000000000001", u".01", 1, 1, u" 0", 1, nullptr},
        {kSeconds, 3, u".00000001", u".00000001", 1, 1, u" 0", 1, nullptr},
        {kSeconds, 3, u".0000000001", u".0000000001", 1, 1, u" 0", 1, nullptr},
        {kSeconds, 3, u".0000000001", u".0000000001", -1, 1, u" 0", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text0) + " op " + std::to_string(c.op) + " " + Shown(c.text1));
        Evaluate(c);
    }
}

TEST(Calculate, OverflowLeavesResultSignAsItWas) {
    const Case cases[] = {
        {kSeconds, 1, u"99999999999999", u"1", 1, 1, u"", kUnchanged, kOverflowMessage.c_str()},
        {kSeconds, 3, u"99999999999999", u"10", 1, 1, u"", kUnchanged, kOverflowMessage.c_str()},
        {kSeconds, 3, u"12345678901234", u"100000", 1, 1, u"", kUnchanged, kOverflowMessage.c_str()},
        {kSeconds, 3, u" 1E+300", u" 1E+300", 1, 1, u"", kUnchanged, kOverflowMessage.c_str()},
        {kAuto, 1, u"999995959.00", u"        0.01", 1, 1, u"", kUnchanged, kOverflowMessage.c_str()},
        {kUnit, 3, u"999995959.00", u"        2.00", 1, 1, u"", kUnchanged, kOverflowMessage.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text0) + " op " + std::to_string(c.op) + " " + Shown(c.text1));
        Evaluate(c);
    }
}

TEST(Calculate, OverflowKeepsTheLastResultSign) {
    Engine e{kSeconds};
    e.Keys("5 - 8 = 9 9 9 9 9 9 9 9 9 9 9 9 9 9 + 1 =");
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_EQ(e.s().lastResultSign, Sign::Negative);
}

TEST(Calculate, OverflowClearsTheCalculator) {
    Engine e{kSeconds};
    e.Keys("- 7 + 8 * 9 9 9 9 9 9 9 9 9 9 9 9 9 9 * 1 0");
    ASSERT_TRUE(!e.c.perform(Command::Equals, Gesture::MouseDown).ignored);
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_EQ(e.c.keypad()[Command::Equals].face, Face::Released) << "every key comes back up with the message";
    EXPECT_TEXT(e.reg(0), u"");
    EXPECT_EQ(e.sign(0), Sign::Positive);
    EXPECT_EQ(e.s().firstEntryNegated, false) << "the negated first entry is forgotten";
    EXPECT_EQ(e.s().entryRegister, Register::Accumulator);
    EXPECT_EQ(e.s().enteredLength, 0);
    EXPECT_TEXT(e.c.display().value, blanks(15));
    EXPECT_TEXT(e.c.display().sign, u" ");
}

TEST(Calculate, NegativeHmsResultBeyondMaxSecondsIsRefusedWithoutClearing) {
    const Evaluation v = evaluate(Operator::Subtract, {u"        0.00", Sign::Positive},
                                  {u"999999999.99", Sign::Positive}, kAuto);
    EXPECT_EQ(v.outcome, Outcome::DurationOverflow);
    EXPECT_TEXT(v.text, u"");
    EXPECT_EQ(v.sign, Sign::Negative);

    Engine e{kAuto};
    e.Keys("- 9 9 9 9 9 9 9 9 9 - 1 -");
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_EQ(e.s().lastResultSign, Sign::Negative);
    EXPECT_EQ(e.s().firstEntryNegated, true) << "nothing was cleared";
    EXPECT_TEXT(e.reg(0), blanks(12));
    EXPECT_EQ(e.sign(0), Sign::Negative);
}

}  // namespace
}  // namespace zandrel::test
