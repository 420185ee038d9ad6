// Percent and square root: one-operand keys of seconds mode that end a
// calculation like =.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// Holds the keys typed before the percent or root key, then the exact text register 0 must hold,
// any leading blank included, and the messages expected.
struct Case {
    const char* keys;
    Text reg0;
    std::vector<Text> messages;
};

// Checks what both keys must leave behind: Equals pending, the accumulator as entry register and
// no digits counted as entered. The expected tape line starts with a blank in the sign column, so
// this helper suits only results that are not negative.
void CheckResultState(Engine& e, const Case& c, const Text& symbol) {
    EXPECT_TEXT(e.reg(0), c.reg0);
    EXPECT_EQ(ShownAll(e.ports.messages), ShownAll(c.messages));
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Equals);
    EXPECT_EQ(e.c.state().entryRegister, Register::Accumulator);
    EXPECT_EQ(e.c.state().enteredLength, 0);
    EXPECT_TEXT(e.c.display().operatorSymbol, symbol);
    // Stops the helper on an empty tape, because back() below needs at least one line.
    ASSERT_FALSE(e.c.tape().lines().empty());
    const Text line = tapeLineText(e.c.tape().lines().back());
    EXPECT_TEXT(line, u" " + fitRight(c.reg0, 14) + u"  " + symbol);
}

TEST(Percent, MultipliesByAHundred) {
    // What overflows is the length of the written result, not its size. 1E+13 times 100 passes
    // because it is written as the short 1E+15, while the smaller 1E+12 times 100 would need
    // fifteen digits in full and is refused.
    const Case cases[] = {
        {"5 0", u" 5000", {}},
        {". 5", u" 50", {}},
        {"1 2 . 3 4 5 6 7 8 9", u" 1234.56789", {}},
        {"1 / 3 =", u" 33.3333333333", {}},
        {". 0 0 0 0 0 0 1", u" 1E-05", {}},
        {"1 0 0 0 0 0 0 0 0 0 0 0 0 0", u" 1E+15", {}},
        {"0", u" 0", {}},
        {"1 2 3 4 5 6 7 8 9 0 1 2 3", ZeroText(), {kPercentOverflowMessage}},
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 9", ZeroText(), {kPercentOverflowMessage}},
        {"1 0 0 0 0 0 0 0 0 0 0 0 0", ZeroText(), {kPercentOverflowMessage}},  // 1E+14 written in full
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4", ZeroText(), {kPercentOverflowMessage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kSeconds};
        e.Keys(c.keys);
        e.Keys("%");
        CheckResultState(e, c, u"％");
    }
}

TEST(Root, TakesTheSquareRootAndCutsLongResultsToFourteenCharacters) {
    // Long roots are cut, not rounded: the root of 3 is 1.7320508075688..., and rounding would end
    // it in 569 instead of 568. These results fill all fourteen characters, so they lack the
    // leading blank that the short ones have.
    const Case cases[] = {
        {"1 6", u" 4", {}},
        {". 2 5", u" .5", {}},
        {"2 . 2 5", u" 1.5", {}},
        {"", u" 0", {}},
        {"2", u"1.414213562373", {}},
        {"3", u"1.732050807568", {}},
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 9", u"9999999.999999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kSeconds};
        e.Keys(c.keys);
        e.Keys("R");
        CheckResultState(e, c, u"√");
    }
}

// Percent works on the 50 alone, giving 50 * 100 = 5000; it is not fifty percent of the pending
// 100. The tape gets no line for the 50 itself.
TEST(Percent, DropsThePendingAdditionAndRecordsOnlyTheResult) {
    Engine e{kSeconds};
    e.Keys("1 0 0 + 5 0 %");
    EXPECT_TEXT(e.reg(0), u" 5000");
    EXPECT_EQ(ShownAll(LineTexts(e.c.tape())), ShownAll({u"            100  ＋", u"           5000  ％"}));
    // The dropped 50 is not added by a later = either.
    e.Keys("+ =");
    EXPECT_TEXT(e.reg(0), u" 5000");
    // The same for the root: 16 gives 4, the pending 100 is dropped, and + = with no new operand
    // leaves the 4 alone.
    e.Keys("AC 1 0 0 + 1 6 R + =");
    EXPECT_TEXT(e.reg(0), u" 4");
}

TEST(Percent, SecondEqualsAfterPercentOrRootChangesNothing) {
    for (const char* keys : {"5 %", "9 R"}) {
        SCOPED_TRACE(keys);
        Engine e{kSeconds};
        e.Keys(keys);
        // Taken before the = so that the tape and the register are compared with their own earlier
        // contents.
        const auto lines = LineTexts(e.c.tape());
        const Text reg0 = e.reg(0);
        e.Keys("=");
        EXPECT_EQ(ShownAll(LineTexts(e.c.tape())), ShownAll(lines));
        EXPECT_TEXT(e.reg(0), reg0);
    }
}

TEST(Percent, ResultSignIsHeldApartFromTheMagnitude) {
    struct SignCase {
        const char* keys;
        const char16_t* reg0;
        std::int16_t sign;
        const char16_t* line;
    };
    // Only the last operand's sign reaches the result. In - 5 + 3 % the pending -5 is dropped, so
    // 3 gives a positive 300.
    const SignCase cases[] = {
        {"- 5 %", u" 500", -1, u"-           500  ％"},
        {"- 5 + 3 %", u" 300", 1, u"            300  ％"},
        {"- 5 + 4 R", u" 2", 1, u"              2  √"},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kSeconds};
        e.Keys(c.keys);
        EXPECT_TEXT(e.reg(0), c.reg0);
        EXPECT_EQ(factor(e.sign(0)), c.sign);
        EXPECT_TEXT(e.c.display().sign, c.sign == -1 ? u"-" : u" ");
        EXPECT_TEXT(tapeLineText(e.c.tape().lines().back()), c.line);
    }
    // The magnitude then reads as an ordinary operand.
    Engine e{kSeconds};
    // -500 + 100 is -400: the register text holds 400 and the sign is kept beside it.
    e.Keys("- 5 % + 1 0 0 =");
    EXPECT_TEXT(e.reg(0), u" 400");
    EXPECT_EQ(e.sign(0), Sign::Negative);
}

TEST(Root, OfANegativeValueOnlyPressesTheFace) {
    Engine e{kSeconds};
    e.Keys("- 4");
    // Only the press is sent, with no release, so the key must still be held with its face pressed
    // at the end. The command counts as taken even though the calculation stays as it was.
    ASSERT_TRUE(!e.c.perform(Command::Root, Gesture::MouseDown).ignored);
    EXPECT_TEXT(e.reg(0), u"4");
    EXPECT_EQ(e.sign(0), Sign::Negative);
    EXPECT_EQ(e.c.state().pendingOperator, Operator::None);
    EXPECT_EQ(e.c.state().enteredLength, 1);
    EXPECT_TRUE(e.c.tape().lines().empty());
    EXPECT_MESSAGES(e);
    EXPECT_EQ(e.c.keypad()[Command::Root].face, Face::Pressed);
    EXPECT_EQ(e.c.keypad().heldKey(), Command::Root);
}

TEST(PercentAndRoot, DoNothingOutsideSecondsMode) {
    for (Mode mode : {kAuto, kUnit}) {
        for (const char* key : {"%", "R"}) {
            SCOPED_TRACE(std::string(key) + " in mode " + std::to_string(static_cast<int>(mode)));
            Engine e{mode};
            e.Keys("5");
            // A copy, so the checks below compare against the state before the key. Both register
            // texts are checked, whichever one the mode typed the 5 into.
            const CalculationState before = e.c.state();
            EXPECT_TRUE(e.c.perform(commandNamed(key)->command, Gesture::MouseDown).ignored) << "the button is off";
            EXPECT_TEXT(e.reg(0), before.accumulator.text);
            EXPECT_TEXT(e.reg(2), before.unitEntry.text);
            EXPECT_EQ(e.c.state().entryRegister, before.entryRegister);
            EXPECT_EQ(e.c.state().pendingOperator, before.pendingOperator);
            EXPECT_EQ(e.c.state().enteredLength, before.enteredLength);
            EXPECT_TRUE(e.c.tape().lines().empty());
            EXPECT_EQ(e.c.keypad().heldKey(), std::nullopt);
        }
    }
}

TEST(Percent, ANonFiniteResultIsAnOverflow) {
    // A recalled exponent text with digits typed behind it reads as infinity.
    Engine e{kSeconds};
    e.Keys("1 0 0 0 0 0 0 0 0 0 0 0 0 0 %");
    // The line must be selected first, since the recall below passes the tape's current selection.
    // The recalled 1E+15 followed by 9 9 9 becomes 1E+15999, far beyond the range of a double.
    e.c.perform(CommandCall{Command::SelectLine, Gesture::Click, {}, 0});
    e.c.perform(CommandCall{Command::RecallLine, Gesture::Click, {}, e.c.tape().selected()});
    e.Keys("9 9 9 %");
    EXPECT_MESSAGES(e, kPercentOverflowMessage);
    EXPECT_TEXT(e.reg(0), ZeroText());
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Equals);
    EXPECT_TEXT(tapeLineText(e.c.tape().lines().back()), u"              0  ％");
}

TEST(Root, OfAValueBeyondAnyNumberOnlyPressesTheFace) {
    // A recalled exponent text with digits typed behind it reads as infinity.
    Engine e{kSeconds};
    e.Keys("1 0 0 0 0 0 0 0 0 0 0 0 0 0 %");
    e.c.perform(CommandCall{Command::SelectLine, Gesture::Click, {}, 0});
    e.c.perform(CommandCall{Command::RecallLine, Gesture::Click, {}, e.c.tape().selected()});
    e.Keys("9 9 9");
    // Keeps the typed text for comparison: unlike percent, which reports an overflow and leaves
    // zero, the root must leave it untouched and give no message.
    const Text typed = e.reg(0);
    e.Keys("R");
    EXPECT_TEXT(e.reg(0), typed);
    // The one line is from the percent that produced 1E+15; the root adds none.
    EXPECT_EQ(e.c.tape().lines().size(), 1u);
    EXPECT_MESSAGES(e);
    EXPECT_TEXT(e.c.clipboardText(), u"1E+15999");
}

}  // namespace
}  // namespace zandrel::test
