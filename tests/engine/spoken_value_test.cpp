// What a screen reader says for the display and the tape: values in words,
// never the marks and padding they are drawn with.
#include "engine/speech/spoken_value.h"

#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// Checks speech text at three points: spokenRegister on register texts written by hand,
// spokenDisplay on the display record after keys or the clock command have run through an Engine,
// and spokenTapeLine on the lines those keys left on the tape. The expected strings fix the word
// order, which differs between them: a tape line names its operator after the value, while the
// display moves the operator to the front once the next number is being typed.
TEST(SpokenValue, ShownValuesInWords) {
    struct Case {
        const char16_t* text;  // the register text
        Sign sign;
        SpokenForm form;
        const char16_t* spoken;
    };
    // An H:M:S register packs its fields as digits, two each for minutes and whole seconds:
    // 13000.00 splits into 1, 30 and 00.00, and the zero seconds are left out. A minus can come
    // from the sign or, as in the -2.5 row, from the text itself. A blank register gives "too
    // large" even with a negative sign, so no "minus" is put before it.
    const Case cases[] = {
        // H:M:S form: every field that is not zero, singular for one.
        {u"           0", Sign::Positive, SpokenForm::Hms, u"0 seconds"},
        {u"        0.00", Sign::Positive, SpokenForm::Hms, u"0 seconds"},
        {u"     1345.00", Sign::Positive, SpokenForm::Hms, u"13 minutes 45 seconds"},
        {u"    13000.00", Sign::Negative, SpokenForm::Hms, u"minus 1 hour 30 minutes"},
        {u"    10000.01", Sign::Positive, SpokenForm::Hms, u"1 hour 0.01 seconds"},
        {u"      101.00", Sign::Positive, SpokenForm::Hms, u"1 minute 1 second"},
        {u"        5.50", Sign::Positive, SpokenForm::Hms, u"5.5 seconds"},
        {u"        0.3 ", Sign::Positive, SpokenForm::Hms, u"0.3 seconds"},  // the first hundredth typed
        {u"        0.  ", Sign::Positive, SpokenForm::Hms, u"0 seconds"},    // the point typed
        {u"   250000.00", Sign::Positive, SpokenForm::Hms, u"25 hours"},     // no days
        {u"999995959.00", Sign::Positive, SpokenForm::Hms, u"99999 hours 59 minutes 59 seconds"},
        {u"     9999.99", Sign::Positive, SpokenForm::Hms, u"99 minutes 99.99 seconds"},  // typed fields beyond 59
        // Seconds form, as shown.
        {u"        5415.5", Sign::Positive, SpokenForm::Seconds, u"5415.5 seconds"},
        {u"             0", Sign::Positive, SpokenForm::Seconds, u"0 seconds"},
        {u"             1", Sign::Negative, SpokenForm::Seconds, u"minus 1 second"},
        {u" .333333333333", Sign::Positive, SpokenForm::Seconds, u"0.333333333333 seconds"},
        {u"           12.", Sign::Positive, SpokenForm::Seconds, u"12 seconds"},
        {u"         1E+15", Sign::Positive, SpokenForm::Seconds, u"1 times 10 to the power of 15 seconds"},
        {u"  3.333333E-07", Sign::Positive, SpokenForm::Seconds, u"3.333333 times 10 to the power of minus 7 seconds"},
        {u"          -2.5", Sign::Positive, SpokenForm::Seconds, u"minus 2.5 seconds"},
        {u"            90", Sign::Positive, SpokenForm::Number, u"90"},  // a unit entry, its unit still to come
        // Nothing to read: an overflow's empty register.
        {u"            ", Sign::Positive, SpokenForm::Hms, u"too large"},
        {u"              ", Sign::Negative, SpokenForm::Seconds, u"too large"},
        {u"", Sign::Positive, SpokenForm::Seconds, u"too large"},
    };
    for (const Case& c : cases) {
        // The trace names the failing row, since the check below has the same source position for
        // the whole table.
        SCOPED_TRACE(Shown(c.text));
        EXPECT_TEXT(spokenRegister(c.text, c.sign, c.form), c.spoken);
    }
}

TEST(SpokenValue, TheDisplayAfterKeys) {
    struct Case {
        Mode mode;
        const char* keys;
        bool withMode;
        const char16_t* spoken;
    };
    // After "1 3 0 0 +" the value is still the first operand, so the operator follows it; typing 4
    // 5 turns this into "plus 45 seconds". In "1 + 2 *" the value is already the running total, 3.
    // The HMS key converts what is shown: 1345 is 13 * 60 + 45 = 825 seconds. The unit prompt is
    // spoken with or without the mode name.
    const Case cases[] = {
        {kAuto, "", true, u"Automatic entry, 0 seconds"},
        {kAuto, "1 3 0 0", false, u"13 minutes"},
        {kAuto, "1 3 0 0 +", false, u"13 minutes plus"},
        {kAuto, "1 3 0 0 + 4 5", false, u"plus 45 seconds"},
        {kAuto, "1 3 0 0 + 4 5 =", false, u"equals 13 minutes 45 seconds"},
        {kAuto, "1 3 0 0 + 4 5 = 7", false, u"7 seconds"},
        {kAuto, "1 + 2 *", false, u"3 seconds times"},
        {kAuto, "1 3 0 0 0 -", false, u"1 hour 30 minutes minus"},
        {kAuto, "- 1 3 0 0 0", false, u"minus 1 hour 30 minutes"},
        {kAuto, "3 0 - 1 0 0 =", false, u"equals minus 30 seconds"},
        {kAuto, "1 . 5", false, u"1.5 seconds"},
        {kAuto, "1 3 4 5 HMS", true, u"Seconds mode, 825 seconds"},
        {kSeconds, "5 4 1 5 . 5", true, u"Seconds mode, 5415.5 seconds"},
        {kSeconds, "5 4 1 5 . 5 HMS", true, u"Automatic entry, 1 hour 30 minutes 15.5 seconds"},
        {kSeconds, "1 / 3 =", false, u"equals 0.333333333333 seconds"},
        {kSeconds, "2 %", false, u"percent 200 seconds"},
        {kSeconds, "9 R", false, u"square root 3 seconds"},
        // Digits of a unit entry wait for their unit; a factor too.
        {kUnit, "9 0", true, u"Unit entry, 90, press H, M or S"},
        {kUnit, "9 0 M", false, u"1 hour 30 minutes"},
        {kUnit, "3 H * 2", false, u"times 2, press H, M or S"},
        {kUnit, "3 H * 2 =", false, u"times 2, press H, M or S"},  // = waits too
        {kUnit, "3 H * 2 S", false, u"times 2 seconds"},
        {kUnit, "3 H * 2 S =", false, u"equals 6 hours"},
        // An H:M:S result beyond the largest duration leaves the register empty.
        {kAuto, "9 9 9 9 9 5 9 5 9 * 2 =", false, u"equals too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + ": " + c.keys);
        // A new engine for each row keeps a pending operator or half-typed number from reaching
        // the next one.
        Engine e{c.mode};
        e.Keys(c.keys);
        // Whether digits have been entered is read from the calculator's state and passed beside
        // the record, so both must be taken after the last key has run.
        EXPECT_TEXT(spokenDisplay(e.c.display().record, e.c.state().enteredLength > 0, c.withMode), c.spoken);
    }
}

TEST(SpokenValue, TheClockIsReadAsShown) {
    Engine e{kAuto};
    // A fixed time set before the command makes the expected text independent of the machine's
    // clock. The single-digit month, hour part and second come out padded to two places, month
    // first.
    e.ports.now = {2024, 5, 17, 14, 3, 9};
    e.c.perform(Command::Clock);
    // The mode is asked for here, yet "Clock" stands where the mode name would be.
    EXPECT_TEXT(spokenDisplay(e.c.display().record, false, true), u"Clock 05-17-2024 14:03:09");
}

TEST(SpokenValue, TapeLinesReadTheirValueAndOperator) {
    Engine e{kAuto};
    e.Keys("1 3 0 0 + 4 5 =");
    std::vector<Text> spoken;
    for (const TapeLine& line : e.c.tape().lines()) spoken.push_back(spokenTapeLine(line));
    EXPECT_EQ(ShownAll(spoken), ShownAll({u"13 minutes plus", u"45 seconds equals", u"13 minutes 45 seconds", u"separator"}));

    Engine s{kSeconds};
    s.Keys("1 2 0 * 1 . 5 = 2 %");
    // The vector is reused for several tapes and must be emptied first, or the lines of the
    // earlier one would be compared too.
    spoken.clear();
    for (const TapeLine& line : s.c.tape().lines()) spoken.push_back(spokenTapeLine(line));
    // Percent and square root are already worked into the value on their line, so they follow a
    // comma: 2 % is recorded as 200. "times" has no comma because it still waits for the next
    // operand.
    EXPECT_EQ(ShownAll(spoken), ShownAll({u"120 seconds times", u"1.5 seconds equals", u"180 seconds", u"separator",
                                          u"200 seconds, percent"}));

    Engine r{kSeconds};
    r.Keys("1 4 4 R");
    EXPECT_TEXT(spokenTapeLine(r.c.tape().lines()[0]), u"12 seconds, square root");

    // An overflow writes its operand lines, a blank line for the result and the rule.
    Engine o{kAuto};
    o.Keys("9 9 9 9 9 5 9 5 9 * 2 =");
    spoken.clear();
    for (const TapeLine& line : o.c.tape().lines()) spoken.push_back(spokenTapeLine(line));
    // A blank result line is read as "blank" on the tape, while the same overflow on the display
    // is "equals too large".
    EXPECT_EQ(ShownAll(spoken), ShownAll({u"99999 hours 59 minutes 59 seconds times", u"2 seconds equals", u"blank",
                                          u"separator"}));

    Engine n{kAuto};
    n.Keys("3 0 - 1 0 0 =");
    EXPECT_TEXT(spokenTapeLine(n.c.tape().lines()[2]), u"minus 30 seconds");
}

}  // namespace
}  // namespace zandrel::test
