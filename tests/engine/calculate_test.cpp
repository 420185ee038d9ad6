// The four operators on two numbers as the user types them: the result the
// display shows in each mode, its sign, and the two failures with their
// messages.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// The display of a mode's value left empty by an overflow.
const Text kNoSeconds = blanks(15);
const Text kNoDuration = u"     °  ’     ”";

// Presses the keys, and RECALL:n, a double-click on line n (0 = oldest) of
// the tape, as the batch driver names them.
void Press(Engine& e, std::string_view names) {
    for (std::string_view name : words(names)) {
        const std::optional<CommandCall> call = commandNamed(name);
        if (!call || !(isKeypadKey(call->command) || call->command == Command::RecallLine)) {
            ADD_FAILURE() << "no key named " << name;
            continue;
        }
        e.c.perform(*call);
    }
}

struct Case {
    Mode mode;
    const char* keys;
    const char16_t* shown;  // the display's value
    const char16_t* sign;   // the display's sign
    std::vector<Text> messages;
};

void Check(const Case& c) {
    SCOPED_TRACE(c.keys);
    Engine e{c.mode};
    Press(e, c.keys);
    EXPECT_TEXT(e.c.display().value, c.shown);
    EXPECT_TEXT(e.c.display().sign, c.sign);
    EXPECT_EQ(ShownAll(e.ports.messages), ShownAll(c.messages));
}

TEST(Calculate, HmsOperandsAreDurationsInSeconds) {
    const Case cases[] = {
        {kAuto, "1 3 0 0 + 4 5 0 0 =", u"     °58’00.00”", u" ", {}},
        {kAuto, "1 3 0 0 - 4 5 0 0 =", u"     °32’00.00”", u"-", {}},
        // A minute times 2 seconds is 120 seconds; a minute over 30 seconds is 2.
        {kAuto, "1 0 0 * 2 =", u"     ° 2’00.00”", u" ", {}},
        {kAuto, "1 0 0 / 3 0 =", u"     °  ’ 2.00”", u" ", {}},
        {kUnit, "- 1 H - 3 0 M =", u"    1°30’00.00”", u"-", {}},
        {kAuto, "9 9 9 9 9 5 9 5 8 + 1 =", u"99999°59’59.00”", u" ", {}},
        // Rounded to hundredths.
        {kAuto, ". 0 1 / 1 0 0 0 =", u"     °  ’ 0.00”", u" ", {}},
        {kAuto, "- 1 0 0 * . 0 1 =", u"     °  ’ 0.60”", u"-", {}},
        {kAuto, "1 0 0 / 0 =", u"     °  ’ 0.00”", u" ", {kDivisionByZeroMessage}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(Calculate, SecondsResultsAreCutNotRounded) {
    const Case cases[] = {
        {kSeconds, "9 0 + 3 0 =", u"           120 ", u" ", {}},
        {kSeconds, "5 - 8 =", u"             3 ", u"-", {}},
        {kSeconds, "- 5 - 8 =", u"            13 ", u"-", {}},
        {kSeconds, "1 / 3 =", u" .333333333333 ", u" ", {}},
        {kSeconds, "1 0 0 / 7 =", u" 14.2857142857 ", u" ", {}},
        {kSeconds, "1 0 / 0 =", u"             0 ", u" ", {kDivisionByZeroMessage}},
        {kSeconds, "9 9 9 9 9 9 9 9 9 9 9 9 9 8 + 1 =", u"99999999999999 ", u" ", {}},
        {kSeconds, "1 0 0 0 0 0 0 0 * 1 0 0 0 0 0 0 0 0 =", u"         1E+15 ", u" ", {}},
        // The result recalled from the tape as the second operand.
        {kSeconds, "1 0 0 0 0 0 0 0 * 1 0 0 0 0 0 0 0 0 = + RECALL:2 =", u"         2E+15 ", u" ", {}},
        // Fourteen whole digits and a fraction keep all fourteen digits.
        {kSeconds, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 + . 5 =", u"12345678901234 ", u" ", {}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(Calculate, TinySecondsResultsKeepAShortMantissaOrBecomeZero) {
    const Case cases[] = {
        {kSeconds, "1 / 3 0 0 0 0 0 0 =", u"  3.333333E-07 ", u" ", {}},
        {kSeconds, "1 / 3 0 0 0 0 0 =", u" 3.3333333E-06 ", u" ", {}},
        {kSeconds, "- 1 / 3 0 0 0 0 0 =", u" 3.3333333E-06 ", u"-", {}},  // the same digits, negative
        {kSeconds, "1 / 3 0 0 0 0 =", u"3.33333333E-05 ", u" ", {}},
        {kSeconds, ". 0 0 0 0 0 1 * . 0 0 0 0 0 0 3 3 3 3 3 3 3 =", u"         3E-13 ", u" ", {}},
        {kSeconds, ". 0 0 0 0 0 0 1 * . 0 0 0 0 0 0 3 3 3 3 3 3 3 =", u"         3E-14 ", u" ", {}},
        {kSeconds, ". 0 0 0 0 3 / 2 =", u"       1.5E-05 ", u" ", {}},
        {kSeconds, "1 - 1 . 0 0 0 0 3 =", u"         3E-05 ", u"-", {}},
        {kSeconds, ". 0 0 0 0 0 0 1 * . 0 0 0 0 0 0 1 =", u"         1E-14 ", u" ", {}},
        {kSeconds, ". 0 0 0 0 0 0 0 0 0 0 0 0 1 * . 0 1 =", u"             0 ", u" ", {}},
        {kSeconds, ". 0 0 0 0 0 0 0 1 * . 0 0 0 0 0 0 0 1 =", u"             0 ", u" ", {}},
        {kSeconds, ". 0 0 0 0 0 0 0 0 0 1 * . 0 0 0 0 0 0 0 0 0 1 =", u"             0 ", u" ", {}},
        // A negative product that becomes zero is no negative zero.
        {kSeconds, "- . 0 0 0 0 0 0 0 0 0 1 * . 0 0 0 0 0 0 0 0 0 1 =", u"             0 ", u" ", {}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(Calculate, OverflowLeavesResultSignAsItWas) {
    // 1E+15 squared again and again from the tape, to 1E+300 times 1E+300.
    const char* beyondAnyNumber =
        "1 0 0 0 0 0 0 0 * 1 0 0 0 0 0 0 0 0 = * RECALL:2 = * RECALL:6 = * RECALL:10 = * RECALL:14 = "
        "* RECALL:10 = * RECALL:22 =";
    const Case cases[] = {
        {kSeconds, "9 9 9 9 9 9 9 9 9 9 9 9 9 9 + 1 =", kNoSeconds.c_str(), u" ", {kOverflowMessage}},
        {kSeconds, "9 9 9 9 9 9 9 9 9 9 9 9 9 9 * 1 0 =", kNoSeconds.c_str(), u" ", {kOverflowMessage}},
        {kSeconds, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 * 1 0 0 0 0 0 =", kNoSeconds.c_str(), u" ", {kOverflowMessage}},
        {kSeconds, beyondAnyNumber, kNoSeconds.c_str(), u" ", {kOverflowMessage}},
        {kAuto, "9 9 9 9 9 5 9 5 9 + . 0 1 =", kNoDuration.c_str(), u" ", {kOverflowMessage}},
        {kUnit, "9 9 9 9 9 H 5 9 M 5 9 S * 2 S =", kNoDuration.c_str(), u" ", {kOverflowMessage}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(Calculate, OverflowKeepsTheLastResultSign) {
    Engine e{kSeconds};
    e.Keys("5 - 8 = 9 9 9 9 9 9 9 9 9 9 9 9 9 9 + 1 =");
    EXPECT_MESSAGES(e, kOverflowMessage);
    // The empty result shows the sign of the last one, −3, on the display
    // and on the tape.
    EXPECT_TEXT(e.c.display().value, kNoSeconds);
    EXPECT_TEXT(e.c.display().sign, u"-");
    const std::vector<Text> lines = LineTexts(e.c.tape());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TEXT(lines[lines.size() - 2], u"-                 ");
}

TEST(Calculate, OverflowClearsTheCalculator) {
    struct Case {
        const char* keys;
        const char16_t* sign;  // the last result's: −7 + 8 is 1, −7 + 6 is −1
    };
    const Case cases[] = {
        {"- 7 + 8 * 9 9 9 9 9 9 9 9 9 9 9 9 9 9 * 1 0", u" "},
        {"- 7 + 6 * 9 9 9 9 9 9 9 9 9 9 9 9 9 9 * 1 0", u"-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kSeconds};
        e.Keys(c.keys);
        ASSERT_TRUE(!e.c.perform(Command::Equals, Gesture::MouseDown).ignored);
        EXPECT_MESSAGES(e, kOverflowMessage);
        EXPECT_EQ(e.c.keypad()[Command::Equals].face, Face::Released) << "every key comes back up with the message";
        EXPECT_TEXT(e.c.display().value, kNoSeconds);
        EXPECT_TEXT(e.c.display().sign, c.sign);
        // Everything starts again: the next number is a positive first
        // operand (the − typed before the first one is forgotten).
        e.c.perform(Command::Equals, Gesture::MouseUp);
        e.Keys("5");
        EXPECT_TEXT(e.c.display().value, u"             5 ");
        EXPECT_TEXT(e.c.display().sign, u" ");
        e.Keys("+ 2 =");
        EXPECT_TEXT(e.c.display().value, u"             7 ");
        EXPECT_TEXT(e.c.display().sign, u" ");
        const std::vector<Text> lines = LineTexts(e.c.tape());
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(ShownAll({lines.end() - 4, lines.end()}), ShownAll({
                                                                u"              5  ＋",
                                                                u"              2  ＝",
                                                                u"              7   ",
                                                                SeparatorLine(),
                                                            }));
    }
}

TEST(Calculate, NegativeHmsResultBeyondMaxSecondsIsRefusedWithoutClearing) {
    struct Case {
        const char* keys;
        const char16_t* pendingOperator;
    };
    const Case cases[] = {
        {"1 - 9 9 9 9 9 9 9 9 9 . 9 9 =", u"＝"},
        {"- 9 9 9 9 9 9 9 9 9 - 1 -", u"－"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kAuto};
        e.Keys(c.keys);
        EXPECT_MESSAGES(e, kOverflowMessage);
        EXPECT_TEXT(e.c.display().value, kNoDuration);
        EXPECT_TEXT(e.c.display().sign, u"-");
        EXPECT_TEXT(e.c.display().operatorSymbol, c.pendingOperator);
    }
    // Nothing was cleared: the calculation goes on from the empty negative
    // result, where an overflow would start again (5 = would give 5).
    Engine e{kAuto};
    e.Keys("- 9 9 9 9 9 9 9 9 9 - 1 - 5 =");
    EXPECT_TEXT(e.c.display().value, u"     °  ’ 5.00”");
    EXPECT_TEXT(e.c.display().sign, u"-");
    const std::vector<Text> lines = LineTexts(e.c.tape());
    EXPECT_EQ(ShownAll(lines), ShownAll({
                                   u"- 99999°99’99.00”－",
                                   u"       °  ’ 1.00”－",
                                   u"       °  ’ 5.00”＝",
                                   u"-      °  ’ 5.00” ",
                                   SeparatorLine(),
                               }));
}

}  // namespace
}  // namespace zandrel::test
