// The history tape: its lines and data entries, the 41-line scroll, and
// recalling a value from a line.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// Checks the tape both through an Engine fed with keys and by appending lines to a Tape directly.
// A line is compared in two shapes: the 18-character text that is drawn, and a packed entry made
// of a form letter, a sign place and the register text. Later tests select a line and recall its
// value into the calculation, where the current mode, the pending operator and the entry state
// decide what becomes of it. The last ones delete lines and check that the calculation goes on
// regardless.
struct Example {
    Mode mode;
    const char* keys;
    std::vector<Text> lines;
    std::vector<Text> entries;
};

TEST(Tape, RecordsOperandsResultsAndSeparators) {
    // A typed operand is packed as typed, "S 90", while a computed result brings the blank of its
    // number text along, "S  120". Units typed in a row make one operand, so 1 H 3 0 M is a single
    // line. In the last example the operators after 5 replace one another and only × remains: -5 *
    // 2 = -10.
    const Example examples[] = {
        {kAuto,
         "1 3 0 0 + 4 5 0 0 =",
         {u"       °13’00.00”＋", u"       °45’00.00”＝", u"       °58’00.00” ", SeparatorLine()},
         {u"H      1300.00", u"H      4500.00", u"H      5800.00", SeparatorEntry()}},
        {kSeconds,
         "9 0 + 3 0 =",
         {u"             90  ＋", u"             30  ＝", u"            120   ", SeparatorLine()},
         {u"S 90", u"S 30", u"S  120", SeparatorEntry()}},
        {kUnit,
         "1 H 3 0 M + 4 5 M =",
         {u"      1°30’00.00”＋", u"       °45’00.00”＝", u"      2°15’00.00” ", SeparatorLine()},
         {u"H     13000.00", u"H      4500.00", u"H     21500.00", SeparatorEntry()}},
        {kAuto,
         "- 5 + - * 2 =",
         {u"-      °  ’ 5.00”×", u"       °  ’ 2.00”＝", u"-      °  ’10.00” ", SeparatorLine()},
         {u"H-        5.00", u"H         2.00", u"H-       10.00", SeparatorEntry()}},
    };
    for (const Example& x : examples) {
        SCOPED_TRACE(x.keys);
        Engine e{x.mode};
        e.Keys("AC");
        e.Keys(x.keys);
        EXPECT_EQ(ShownAll(LineTexts(e.c.tape())), ShownAll(x.lines));
        EXPECT_EQ(e.c.tape().lineCount(), static_cast<int>(x.entries.size()));
        EXPECT_EQ(ShownAll(PackedEntries(e.c.tape())), ShownAll(x.entries));
        for (const Text& line : LineTexts(e.c.tape())) EXPECT_EQ(line.size(), 18u) << Shown(line);
        // The newest line is selected after each append. The fixed 3 holds because each example
        // writes four lines.
        EXPECT_EQ(e.c.tape().selected(), 3);
    }
}

TEST(Tape, LineLayoutsForUnusualRegisters) {
    struct Case {
        Mode mode;
        // Only the value 4 matters here: it marks the separator row.
        int index;
        Text reg;
        // Below zero is negative; 0 counts as positive, as the row with "5" shows.
        std::int16_t sign;
        // Cast to Operator below. The rows show 0 as no operator, 1 as plus, 2 as minus, 4 as
        // divide and 5 as equals.
        std::int16_t op;
        Text line;
        Text entry;
    };
    // The drawn line has 14 places for a seconds value and cuts longer ones at the front:
    // 1234567890123456 is drawn as 34567890123456, but its entry keeps all 16 digits.
    const Case cases[] = {
        {kAuto, 0, u"", 1, 1, u"       °  ’     ”＋", u"H "},
        {kSeconds, 0, u"", 1, 1, u"                 ＋", u"S "},
        {kSeconds, 0, ZeroText(), 1, 5, u"              0  ＝", u"S " + ZeroText()},
        {kSeconds, 0, u" 1234567890123456", -1, 0, u"-34567890123456   ", u"S- 1234567890123456"},
        {kSeconds, 0, u"5", 0, 2, u"              5  －", u"S 5"},
        {kAuto, 1, u"      1300.00", -1, 4, u"-      °13’00.00”÷", u"H-      1300.00"},
        {kUnit, 4, Text(14, u'￣'), 1, 0, SeparatorLine(), SeparatorEntry()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.reg));
        // The separator is always laid out as seconds; a line's sign is
        // negative or positive.
        Tape tape;
        const bool separator = c.index == 4;
        const bool hms = !separator && c.mode != kSeconds;
        const Sign sign = !separator && c.sign < 0 ? Sign::Negative : Sign::Positive;
        tape.append({separator ? TapeLineKind::Separator : TapeLineKind::Value,
                     {hms ? ValueForm::Hms : ValueForm::Seconds, sign, c.reg},
                     static_cast<Operator>(c.op)});
        ASSERT_EQ(tape.lines().size(), 1u);
        EXPECT_TEXT(tapeLineText(tape.lines()[0]), c.line);
        EXPECT_TEXT(Packed(tape.lines()[0].entry), c.entry);
    }
}

TEST(Tape, KeepsTheNewestFortyOneLines) {
    Tape tape;
    // Each line holds its own running number, so its text tells which append it came from.
    auto add = [&](int n) { tape.append({TapeLineKind::Value, {ValueForm::Seconds, Sign::Positive, fromAscii(std::to_string(n))}, Operator::None}); };
    for (int n = 0; n < 41; ++n) add(n);
    EXPECT_EQ(tape.lineCount(), 41);
    EXPECT_EQ(tape.lines().size(), 41u);
    EXPECT_EQ(tape.selected(), 40);
    EXPECT_TEXT(Packed(tape.lines()[40].entry), u"S 40");

    add(41);
    EXPECT_EQ(tape.lineCount(), 41);
    ASSERT_EQ(tape.lines().size(), 41u);
    EXPECT_EQ(tape.selected(), 40);
    EXPECT_TEXT(tapeLineText(tape.lines()[0]), u"              1   ");
    EXPECT_TEXT(tapeLineText(tape.lines()[40]), u"             41   ");
    EXPECT_TEXT(Packed(tape.lines()[0].entry), u"S 1");
    EXPECT_TEXT(Packed(tape.lines()[39].entry), u"S 40");
    EXPECT_TEXT(Packed(tape.lines()[40].entry), u"S 41");
    EXPECT_EQ(tape.lines().size(), 41u);

    for (int n = 42; n < 100; ++n) add(n);
    EXPECT_EQ(tape.lineCount(), 41);
    EXPECT_TEXT(tapeLineText(tape.lines()[0]), u"             59   ");
    EXPECT_TEXT(Packed(tape.lines()[0].entry), u"S 59");
    EXPECT_TEXT(Packed(tape.lines()[40].entry), u"S 99");
}

TEST(Tape, ReplacingTheOperatorChangesOnlyTheLastSymbol) {
    Engine e{kSeconds};
    // With no first operand, "7 =" writes three lines: a zero, the 7 and a separator. The line "5
    // +" is therefore at index 3.
    e.Keys("7 =");
    e.Keys("5 +");
    const auto entries = PackedEntries(e.c.tape());
    e.Keys("- *");  // operator keys before a new number replace the operator
    ASSERT_EQ(e.c.tape().lines().size(), 4u);
    EXPECT_TEXT(tapeLineText(e.c.tape().lines()[3]), u"              5  ×");
    EXPECT_TEXT(tapeLineText(e.c.tape().lines()[1]), u"              7   ");
    EXPECT_EQ(e.c.tape().lineCount(), 4);
    // An entry holds no operator, so the packed entries must be equal before and after the change.
    EXPECT_EQ(PackedEntries(e.c.tape()), entries);
    // Replacing the operator also clears the selection.
    EXPECT_EQ(e.c.tape().selected(), -1);
}

TEST(Tape, ALineAfterARecallIsNotSelected) {
    Tape tape;
    const TapeLine one{TapeLineKind::Value, {ValueForm::Seconds, Sign::Positive, u"1"}, Operator::None};
    tape.append(one);
    // The mark lasts for one append: the next line clears it and leaves the selection at 0, and
    // the one after that is selected as usual, at index 2.
    tape.markRecalled();
    tape.append(one);
    EXPECT_EQ(tape.selected(), 0);
    EXPECT_FALSE(tape.lineRecalled());
    tape.append(one);
    EXPECT_EQ(tape.selected(), 2);
}

TEST(Tape, ClosingTheHistoryWindowDiscardsTheLines) {
    Engine e{kSeconds};
    e.Keys("9 + 1 = 2 +");
    e.c.perform(Command::HistoryClosed);
    EXPECT_TRUE(e.c.tape().lines().empty());
    EXPECT_EQ(e.c.tape().lineCount(), 0);
    e.Keys("-");  // replaces the operator of a line that is gone
    EXPECT_TRUE(e.c.tape().lines().empty());
    // The tape starts again at index 0 with the next operand, whatever was written before the
    // window closed.
    e.Keys("5 +");
    ASSERT_EQ(e.c.tape().lines().size(), 1u);
    EXPECT_TEXT(tapeLineText(e.c.tape().lines()[0]), u"              5  ＋");
    EXPECT_TEXT(Packed(e.c.tape().lines()[0].entry), u"S 5");
}

// Recall: a double-click on a tape line.

void RecallLine(Engine& e, int line) {
    e.c.perform(CommandCall{Command::SelectLine, Gesture::Click, {}, line});
    // The recall gets the index the tape reports as selected, not the argument, so it depends on
    // the selection made just before.
    e.c.perform(CommandCall{Command::RecallLine, Gesture::Click, {}, e.c.tape().selected()});
}

TEST(Recall, ConvertsTheRecordedValueToTheCurrentMode) {
    struct Case {
        Mode mode;
        const char* keys;  // the calculation that writes the tape, then a mode key
        int line;
        const char16_t* reg0;
        std::int16_t sign;
        std::int16_t digits;
        const char16_t* disp;
    };
    // Values are converted to the mode in force at the recall: 58 minutes become 3480 seconds, and
    // 120 seconds become 200.00, packed for 2 minutes. A recalled -5 leaves 5.00 in the register
    // and its minus in the separate sign. In the last row the half-typed -7 is replaced, sign
    // included.
    const Case cases[] = {
        {kAuto, "1 3 0 0 + 4 5 0 0 =", 2, u"     5800.00", 1, 13, u"     °58’00.00”"},
        {kAuto, "1 3 0 0 + 4 5 0 0 = HMS", 2, u"          3480", 1, 5, u"          3480 "},
        {kSeconds, "9 0 + 3 0 = HMS", 2, u"      200.00", 1, 13, u"     ° 2’00.00”"},
        {kAuto, "- 5 + - * 2 =", 0, u"        5.00", -1, 12, u"     °  ’ 5.00”"},
        {kSeconds, "9 0 + 3 0 =", 2, u"           120", 1, 4, u"           120 "},
        {kSeconds, "9 0 + 3 0 = AC - 7", 2, u"           120", 1, 4, u"           120 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{c.mode};
        e.Keys("AC");
        e.Keys(c.keys);
        RecallLine(e, c.line);
        EXPECT_TEXT(e.reg(0), c.reg0);
        EXPECT_EQ(factor(e.sign(0)), c.sign);
        EXPECT_EQ(e.c.state().enteredLength, c.digits);
        EXPECT_TEXT(e.c.display().value, c.disp);
        EXPECT_TEXT(e.c.display().sign, c.sign == -1 ? u"-" : u" ");
        // A recall that succeeds drops the pending "=", so the value stands as a fresh first
        // operand.
        EXPECT_EQ(e.c.state().pendingOperator, Operator::None);
        EXPECT_TRUE(e.c.tape().lineRecalled());
        EXPECT_MESSAGES(e);
    }
}

TEST(Recall, AnHmsValueRecalledCountsAsFullyTyped) {
    struct Case {
        const char* keys;
        const char16_t* reg0;
    };
    // The recalled value behaves like an entry with its whole digits used up: 7 is ignored, a
    // point still opens the hundredths, and CE clears it so that 7 starts a new number.
    const Case cases[] = {
        {"7", u"     5800.00"},  // no room for more whole digits
        {". 2 5", u"     5800.25"},
        {"CE 7", u"        7.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{kAuto};
        e.Keys("1 3 0 0 + 4 5 0 0 =");
        RecallLine(e, 2);
        e.Keys(c.keys);
        EXPECT_TEXT(e.reg(0), c.reg0);
    }
}

TEST(Recall, ZeroLinesAndNoSelectionRecallNothing) {
    for (int line : {2, 0, -1}) {
        SCOPED_TRACE(line);
        Engine e{kSeconds};
        e.Keys("AC 9 =");  // line 0 is register 1 (zero), line 1 the 9, line 2 a separator
        // Register and restart count are taken before the recall, as the checks compare against
        // them.
        const Text reg0 = e.reg(0);
        const int restarts = e.c.display().idleTimer.restarts;
        RecallLine(e, line);
        EXPECT_TEXT(e.reg(0), reg0);
        EXPECT_EQ(e.c.state().enteredLength, 0);
        // The "=" is still pending, unlike after a successful recall.
        EXPECT_EQ(e.c.state().pendingOperator, Operator::Equals);
        EXPECT_FALSE(e.c.tape().lineRecalled());
        EXPECT_GT(e.c.display().idleTimer.restarts, restarts) << "the display is rendered";
    }
}

TEST(Recall, AfterAnOperatorFillsTheSecondOperand) {
    Engine e{kAuto};
    e.Keys("AC 1 3 0 0 + 4 5 0 0 = 1 0 0 +");
    RecallLine(e, 2);
    EXPECT_EQ(e.c.state().entryRegister, Register::Operand);
    EXPECT_TEXT(e.reg(1), u"     5800.00");
    e.Keys("=");
    EXPECT_TEXT(e.reg(0), u"     5900.00");
    EXPECT_TEXT(tapeLineText(e.c.tape().lines()[5]), u"       °58’00.00”＝");
}

TEST(Recall, TheRecalledLineStaysSelected) {
    Engine e{kAuto};
    e.Keys("AC 1 3 0 0 + 4 5 0 0 = 1 0 0 +");
    RecallLine(e, 2);
    EXPECT_EQ(e.c.tape().selected(), 2);
    e.Keys("+");
    EXPECT_EQ(e.c.tape().lines().size(), 6u);
    EXPECT_EQ(e.c.tape().selected(), 2);
    EXPECT_FALSE(e.c.tape().lineRecalled());
    EXPECT_TEXT(e.c.display().value, u"     °59’00.00”");
}

TEST(Recall, ASecondsLineBeyondMaxSecondsCannotEnterHms) {
    Engine e{kSeconds};
    // 360000000 seconds are 100000 hours, one more than the five hour digits can hold. AC empties
    // the calculation before HMS, so the change of mode itself raises no message and the one below
    // belongs to the recall.
    e.Keys("3 6 0 0 0 0 0 0 0 = AC HMS");
    ASSERT_EQ(e.c.state().mode, kAuto);
    EXPECT_MESSAGES(e);
    RecallLine(e, 1);
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_TEXT(e.reg(0), blanks(12));
    EXPECT_EQ(e.c.state().enteredLength, 9);
}

TEST(Recall, IntoTheUnitEntryIsReadAsANumberOfUnits) {
    Engine e{kUnit};
    e.Keys("AC 1 H = 2");
    RecallLine(e, 1);
    EXPECT_EQ(e.c.state().entryRegister, Register::UnitEntry);
    EXPECT_TEXT(e.reg(2), u"    10000.00");
    e.Keys("M");
    EXPECT_TEXT(e.reg(0), u"  1664000.00");
    EXPECT_TEXT(e.c.display().value, u"  166°40’00.00”");
}

// Delete line: a value line goes, the lines after it move up (numbered
// anew, so a recall by number finds them), a separator stays.
TEST(Tape, DeleteLineRemovesAValueLineOnly) {
    Engine e(kSeconds);
    e.c.perform(Command::History);
    e.Keys("9 0 + 3 0 = 7 + 1 =");
    const std::vector<Text> before = LineTexts(e.c.tape());
    // Deletions are made on a copy, so the engine's own tape stays as it was.
    Tape tape = e.c.tape();
    ASSERT_EQ(tape.lineCount(), 8);
    EXPECT_FALSE(tape.deleteLine(3));  // the separator
    // The tape has indexes 0 to 7, so 8 is just past the end; -1 is the value for no selection.
    // Both are refused and change nothing.
    EXPECT_FALSE(tape.deleteLine(8));
    EXPECT_FALSE(tape.deleteLine(-1));
    EXPECT_EQ(ShownAll(LineTexts(tape)), ShownAll(before));
    // A line is selected first so that the check after the deletion can show the selection being
    // cleared.
    tape.select(4);
    EXPECT_TRUE(tape.deleteLine(1));
    EXPECT_EQ(tape.selected(), -1);
    std::vector<Text> expected = before;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(ShownAll(LineTexts(tape)), ShownAll(expected));
    EXPECT_EQ(tape.lines().size(), expected.size());
    // The 7 was at index 4 and has moved up by one.
    EXPECT_EQ(Packed(tape.lines()[3].entry), u"S 7");
}

TEST(Tape, AnOperatorChangedAfterItsLineWasDeletedLeavesTheSeparatorAlone) {
    Engine e(kSeconds);
    e.c.perform(Command::History);
    e.Keys("7 = 5 +");
    ASSERT_EQ(e.c.tape().lineCount(), 4);
    ASSERT_FALSE(e.c.perform(CommandCall{Command::DeleteLine, Gesture::Click, {}, 3}).beeps);
    const std::vector<Text> before = LineTexts(e.c.tape());
    e.Keys("*");
    EXPECT_EQ(ShownAll(LineTexts(e.c.tape())), ShownAll(before));
    EXPECT_EQ(e.c.tape().lines().back().kind, TapeLineKind::Separator);
    EXPECT_EQ(e.c.tape().lines().back().op, Operator::None);
    e.Keys("2 =");
    // Deleting the line leaves registers and operator alone: the 5 is still there, the × took
    // effect, and 5 * 2 gives 10.
    EXPECT_TEXT(e.c.display().value, u"            10 ");
}

}  // namespace
}  // namespace zandrel::test
