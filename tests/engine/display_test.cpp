// The display labels, the idle timer, the clock and the clipboard text.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// Each row starts a fresh engine, types the keys and then checks the register, the four labels and
// the display record against one another. A text label and its data counterpart must change
// together, or the second half of the loop body fails.
TEST(Display, ShowsTheCurrentRegisterInTheFormOfTheMode) {
    struct Case {
        Mode mode;
        const char* keys;
        // Which register the display should be reading: 0 for a first operand or a result, 1 once
        // a digit follows an operator, 2 for a unit entry. In the row "1 2 3 / 4" the 4 is in
        // register 1, while after "1 3 0 0 +" register 0 is still the one shown.
        int reg;
        Text regText;
        const char16_t* disp;
        const char16_t* modeName;
        const char16_t* op;
    };
    const Case cases[] = {
        {kAuto, "", 0, u"           0", u"     °  ’    0”", u"H:M:S-Auto", u" "},
        {kAuto, "AC", 0, u"        0.00", u"     °  ’ 0.00”", u"H:M:S-Auto", u" "},
        {kAuto, "1 2 3 4 5", 0, u"    12345.00", u"    1°23’45.00”", u"H:M:S-Auto", u" "},
        {kAuto, "1 3 0 0 + 4 5 0 0 =", 0, u"     5800.00", u"     °58’00.00”", u"H:M:S-Auto", u"＝"},
        {kAuto, "1 3 0 0 +", 0, u"     1300.00", u"     °13’00.00”", u"H:M:S-Auto", u"＋"},
        {kSeconds, "", 0, ZeroText(), u"             0 ", u"", u" "},
        {kSeconds, "AC", 0, u" 0", u"             0 ", u"", u" "},
        {kSeconds, "1 2 3 . 4 5", 0, u"123.45", u"        123.45 ", u"", u" "},
        {kSeconds, "1 2 3 / 4", 1, u"4", u"             4 ", u"", u"÷"},
        {kUnit, "9 0", 2, u"90", u"            90 ", u"H:M:S-Unit", u" "},
        {kUnit, "AC", 0, u"        0.00", u"     °  ’ 0.00”", u"H:M:S-Unit", u" "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + ": " + c.keys);
        Engine e{c.mode};
        e.Keys(c.keys);
        EXPECT_TEXT(e.reg(c.reg), c.regText);
        EXPECT_TEXT(e.c.display().value, c.disp);
        EXPECT_TEXT(e.c.display().modeName, c.modeName);
        EXPECT_TEXT(e.c.display().operatorSymbol, c.op);
        EXPECT_TEXT(e.c.display().sign, u" ");
        // Both forms fill the same width. H:M:S takes 5 characters, °, 2 characters, ’, 5
        // characters and ”, which makes 15; seconds take 14 characters aligned right and a closing
        // blank.
        EXPECT_EQ(e.c.display().value.size(), 15u);
        // The record says the same as data.
        const DisplayRecord& shown = e.c.display().record;
        EXPECT_FALSE(shown.clockShown);
        EXPECT_TEXT(shown.value.text, c.regText);
        EXPECT_EQ(shown.value.mode, c.mode);
        EXPECT_TEXT(operatorSymbol(shown.value.pendingOperator), c.op);
        // True just for the row "9 0" in unit mode. After AC the same mode shows register 0 again,
        // so the flag follows the entry and not the mode.
        EXPECT_EQ(shown.value.unitEntry, c.reg == 2);
    }
}

// The sign has its own label, so the value text is the same for 5 and -5. The label belongs to the
// register on show: "+" leaves register 0 there with its minus, and the digit 3 moves the display
// to register 1, which is positive.
TEST(Display, ShowsTheSignApartFromTheValue) {
    Engine e{kAuto};
    e.Keys("- 5");
    EXPECT_TEXT(e.c.display().sign, u"-");
    EXPECT_TEXT(e.c.display().value, u"     °  ’ 5.00”");
    e.Keys("+");
    EXPECT_TEXT(e.c.display().sign, u"-");
    e.Keys("3");
    EXPECT_TEXT(e.c.display().sign, u" ") << "register 1 is shown now";
}

TEST(Display, ALongSecondsTextShowsItsLastFourteenCharacters) {
    Display display;
    // The text is a blank and 16 digits. The last 14 characters drop the blank and the leading 12,
    // and the closing blank brings the label back to 15.
    display.show({u" 1234567890123456", Sign::Positive, Operator::None, kSeconds, false});
    EXPECT_TEXT(display.model().value, u"34567890123456 ");
    Engine e{kSeconds};
    e.Keys("5");
    EXPECT_TEXT(e.reg(0), u"5") << "a seconds register is not fitted to the display";
}

// One digit is enough in either mode. The state before it is asserted first, so that the second
// check proves a change and not a key that was unavailable from the start.
TEST(Display, AnEnteredDigitMakesTheAutoUnitKeyUnavailable) {
    for (Mode mode : {kAuto, kUnit}) {
        SCOPED_TRACE(mode);
        Engine e{mode};
        ASSERT_EQ(Availability(e.c.keypad(), Command::AutoUnit), "available");
        e.Keys("5");
        EXPECT_EQ(Availability(e.c.keypad(), Command::AutoUnit), "unavailable");
    }
}

// Interval and enabled can look the same before and after a re-arm, so the growing count of
// restarts is what shows that the wait began anew.
TEST(Display, RenderingRearmsTheIdleTimer) {
    Engine e;
    int restarts = e.c.display().idleTimer.restarts;
    e.Keys("5");
    EXPECT_EQ(e.c.display().idleTimer.interval, 65535);
    EXPECT_TRUE(e.c.display().idleTimer.enabled);
    EXPECT_GT(e.c.display().idleTimer.restarts, restarts);

    // An ignored leading 0 renders nothing.
    e.Keys("+");
    // Read again after "+", which may render too, so that the comparison below measures the 0
    // alone.
    restarts = e.c.display().idleTimer.restarts;
    const Text disp = e.c.display().value;
    e.Keys("0");
    EXPECT_EQ(e.c.display().idleTimer.restarts, restarts);
    EXPECT_TEXT(e.c.display().value, disp);
}

// The keys leave a minus and a pending Add behind, so the test can tell labels that are merely
// blanked by the clock from state that is lost. While the clock shows, the sign and operator
// labels are empty texts, not the single blank used beside a value.
TEST(Clock, TickShowsTheDateAndTime) {
    Engine e;
    e.ports.now = DateTime{1997, 5, 28, 14, 3, 9};
    e.Keys("- 5 +");
    e.c.perform(Command::ClockTick);
    EXPECT_TEXT(e.c.display().value, u"05-28-1997 14:03:09 ");
    EXPECT_TEXT(e.c.display().modeName, u"NOW");
    EXPECT_TEXT(e.c.display().operatorSymbol, u"");
    EXPECT_TEXT(e.c.display().sign, u"");
    // The record holds the time shown, and the value that comes back.
    const DisplayRecord& shown = e.c.display().record;
    EXPECT_TRUE(shown.clockShown);
    EXPECT_TEXT(clockText(shown.clock), u"05-28-1997 14:03:09 ");
    EXPECT_EQ(shown.value.sign, Sign::Negative);
    EXPECT_EQ(shown.value.pendingOperator, Operator::Add);
    // The next tick comes when the shown second changes.
    EXPECT_EQ(e.c.display().idleTimer.interval, 1000);
    EXPECT_TRUE(e.c.display().idleTimer.enabled);
    EXPECT_EQ(e.c.state().pendingOperator, Operator::Add);
    EXPECT_EQ(e.sign(0), Sign::Negative);
    // The wait is what remains of the current second, 1000 less the milliseconds: 750 gives 250
    // and 999 gives 1. On an exact second it is the full 1000, as checked above, so it does not
    // come out as 0.
    for (const auto& [millisecond, wait] : {std::pair{750, 250}, {999, 1}, {1, 999}}) {
        e.ports.now.millisecond = millisecond;
        const int restarts = e.c.display().idleTimer.restarts;
        e.c.perform(Command::ClockTick);
        EXPECT_EQ(e.c.display().idleTimer.interval, wait) << millisecond;
        EXPECT_GT(e.c.display().idleTimer.restarts, restarts) << "every tick starts the wait anew";
        EXPECT_TEXT(e.c.display().value, u"05-28-1997 14:03:09 ");
    }
}

// Rows without a date order read month first. Every order uses dashes, pads day and month to two
// digits and ends in a blank, so the text stays 20 characters long.
TEST(Clock, ClockTextIsTheSessionsDateOrderAndTwentyFourHourTime) {
    struct Case {
        DateTime now;
        const char16_t* text;
    };
    const Case cases[] = {
        {{1997, 5, 28, 14, 3, 9}, u"05-28-1997 14:03:09 "},
        {{2024, 12, 1, 0, 0, 0}, u"12-01-2024 00:00:00 "},
        {{2000, 1, 31, 23, 59, 58}, u"01-31-2000 23:59:58 "},
        {{2027, 1, 4, 8, 38, 25, 0, DateOrder::DayMonthYear}, u"04-01-2027 08:38:25 "},
        {{2027, 1, 4, 8, 38, 25, 0, DateOrder::YearMonthDay}, u"2027-01-04 08:38:25 "},
    };
    for (const Case& c : cases) EXPECT_TEXT(clockText(c.now), c.text);
}

// The date formats of C, en_US, de_DE, en_GB, ja_JP, ar_EG, sv_SE and a few
// odd ones, as nl_langinfo(D_FMT) gives them.
TEST(Clock, DateOrderFollowsTheSessionsDateFormat) {
    // The first day, month or year field in the format settles the order; literal text such as 年
    // does not matter. %e counts as a day, the E in %Ey is passed over, and %F and %D stand for
    // whole dates. A format with no such field, even one that ends right after a percent sign,
    // falls back to month first.
    const std::pair<const char*, DateOrder> cases[] = {
        {"%m/%d/%y", DateOrder::MonthDayYear},     {"%d.%m.%Y", DateOrder::DayMonthYear},
        {"%d/%m/%y", DateOrder::DayMonthYear},     {"%Y年%m月%d日", DateOrder::YearMonthDay},
        {"%d %b, %Y", DateOrder::DayMonthYear},    {"%Y-%m-%d", DateOrder::YearMonthDay},
        {"%F", DateOrder::YearMonthDay},           {"%D", DateOrder::MonthDayYear},
        {"%e/%m/%Ey", DateOrder::DayMonthYear},    {"%Ey %m %d", DateOrder::YearMonthDay},
        {"", DateOrder::MonthDayYear},             {"%x %%", DateOrder::MonthDayYear},
        {"%", DateOrder::MonthDayYear},
    };
    for (const auto& [format, order] : cases) EXPECT_EQ(dateOrderOfFormat(format), order) << format;
}

TEST(Clock, TimeKeyTwiceBringsTheCalculatorBack) {
    Engine e;
    // -5 times 3 leaves a minus and the ＝ symbol on show, so none of the labels compared after the
    // second press is blank by default.
    e.Keys("- 5 * 3 =");
    const Text disp = e.c.display().value, mode = e.c.display().modeName;
    e.c.perform(Command::Clock);
    EXPECT_TEXT(e.c.display().modeName, u"NOW");
    EXPECT_EQ(e.c.display().idleTimer.interval, 1000);
    e.c.perform(Command::Clock);
    EXPECT_TEXT(e.c.display().value, disp);
    EXPECT_TEXT(e.c.display().modeName, mode);
    EXPECT_TEXT(e.c.display().operatorSymbol, u"＝");
    EXPECT_TEXT(e.c.display().sign, u"-");
    EXPECT_EQ(e.c.display().idleTimer.interval, 65535);
}

// The key goes by whether the clock is showing, not by what started it. After a tick from the idle
// timer, one press therefore brings the value back and restores the long wait, instead of
// switching the clock on a second time.
TEST(Clock, TimeKeySwitchesOffAClockThatTheIdleWaitStarted) {
    Engine e;
    e.Keys("7");
    e.c.perform(Command::ClockTick);
    e.c.perform(Command::Clock);
    EXPECT_TEXT(e.c.display().value, u"     °  ’ 7.00”");
    EXPECT_TEXT(e.c.display().modeName, u"H:M:S-Auto");
    EXPECT_EQ(e.c.display().idleTimer.interval, 65535);
    EXPECT_TRUE(e.c.display().idleTimer.enabled);
}

// A 0 on a fresh engine changes nothing and renders nothing, so the clock stays. The 5 renders,
// and that rendering is what takes the clock down and sets the idle interval again.
TEST(Clock, AKeyThatRendersStopsTheClockButAnIgnoredZeroDoesNot) {
    Engine e;
    e.c.perform(Command::ClockTick);
    e.Keys("0");
    EXPECT_TEXT(e.c.display().modeName, u"NOW");
    e.Keys("5");
    EXPECT_TEXT(e.c.display().value, u"     °  ’ 5.00”");
    EXPECT_TEXT(e.c.display().modeName, u"H:M:S-Auto");
    EXPECT_EQ(e.c.display().idleTimer.interval, 65535);
}

TEST(Clipboard, CopiesTheValueOfTheChosenRegister) {
    struct Case {
        Mode mode;
        const char* keys;
        const char16_t* text;
    };
    // The copied register is the first one until a digit of the second operand is typed: "1 2 3 +"
    // gives 123, and "1 2 3 + 4 5" gives 45. A lone minus copies as 0 without a sign. H:M:S values
    // go out as bare digits without marks or trailing zero hundredths, so 58 minutes is 5800.
    const Case cases[] = {
        {kSeconds, "1 2 3 + 4 5 6 =", u"579"},
        {kSeconds, "1 2 3 + 4 5", u"45"},
        {kSeconds, "1 2 3 +", u"123"},
        {kSeconds, "1 + 2 +", u"3"},
        {kSeconds, "5 - 5 =", u"0"},
        {kSeconds, "", u"0"},
        {kSeconds, "5 4 4 5 . 5", u"5445.5"},
        {kSeconds, ". 2 5", u".25"},
        {kSeconds, ". 0 0 0 0 1", u"1E-05"},
        {kSeconds, "1 / 3 =", u".333333333333"},
        {kSeconds, "5 - 8 =", u"-3"},
        {kSeconds, "- 5", u"-5"},
        {kSeconds, "-", u"0"},
        {kAuto, "2 0 3 . 5", u"203.5"},
        {kAuto, "1 3 0 0 + 4 5 0 0 =", u"5800"},
        {kUnit, "1 H + 4 5", u"10000"},  // the unit entry is never copied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Engine e{c.mode};
        e.Keys(c.keys);
        // The text is asked for directly and then through the Copy command, so that both paths
        // must agree.
        EXPECT_TEXT(e.c.clipboardText(), c.text);
        e.c.perform(Command::Copy);
        EXPECT_TEXT(e.ports.clipboard, c.text);
    }
}

// The copied text comes from the register and not from the label, which holds the date at that
// moment. Copying must not render either: that would end the clock and put the interval back to
// 65535.
TEST(Clipboard, CopyingWhileTheClockShowsCopiesTheValueAndKeepsTheClock) {
    Engine e{kSeconds};
    e.Keys("4 2");
    e.c.perform(Command::ClockTick);
    e.c.perform(Command::Copy);
    EXPECT_TEXT(e.ports.clipboard, u"42");
    EXPECT_TEXT(e.c.display().modeName, u"NOW");
    EXPECT_EQ(e.c.display().idleTimer.interval, 1000);
}

}  // namespace
}  // namespace zandrel::test
