// The time of day: Now enters the clock's time as a duration since
// midnight, Wrap to a day takes a value modulo 24 hours.
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

struct Wrapped {
    Mode mode;
    const char* keys;    // before the wrap
    const char* result;  // keys that give the same value as a result
};

TEST(WrapToDay, TheValueShownModulo24HoursNeverNegative) {
    const Wrapped cases[] = {
        // A result: end minus start across midnight, a time past midnight.
        {kAuto, "6 0 0 0 0 - 2 2 3 0 0 0 =", "7 3 0 0 0 + 0 ="},
        {kAuto, "2 2 0 0 0 0 + 3 3 0 0 0 =", "1 3 0 0 0 + 0 ="},
        // An operation under way is finished first, as = would.
        {kAuto, "2 2 0 0 0 0 + 3 3 0 0 0", "1 3 0 0 0 + 0 ="},
        {kAuto, "6 0 0 0 0 - 2 2 3 0 0 0", "7 3 0 0 0 + 0 ="},
        // A value being typed: several days, a whole day, less than a day,
        // a negative one, none.
        {kAuto, "4 9 0 0 0 0", "1 0 0 0 0 + 0 ="},
        {kAuto, "2 4 0 0 0 0", "1 - 1 ="},
        {kAuto, "1 3 0 0 . 2 5", "1 3 0 0 . 2 5 + 0 ="},
        {kAuto, "- 5", "2 3 5 9 5 5 + 0 ="},
        {kAuto, "", "1 - 1 ="},
        {kSeconds, "9 0 0 0 0", "3 6 0 0 + 0 ="},
        {kSeconds, "- 0 . 5", "8 6 3 9 9 . 5 + 0 ="},
        {kSeconds, "1 - 2 =", "8 6 3 9 9 + 0 ="},
        {kSeconds, "8 6 4 0 0 . 5", ". 5 + 0 ="},
        {kUnit, "2 5 H", "1 H + 0 S ="},
        {kUnit, "2 2 H + 3 H 3 0 M", "1 H 3 0 M + 0 S ="},
    };
    for (const Wrapped& c : cases) {
        Engine e(c.mode), same(c.mode);
        e.Keys(c.keys);
        same.Keys(c.result);
        const int lines = e.c.tape().lineCount();
        EXPECT_FALSE(e.c.perform(Command::WrapToDay).ignored) << c.keys;
        EXPECT_TEXT(e.c.display().value, same.c.display().value);
        EXPECT_TEXT(e.c.display().sign, u" ");
        EXPECT_TEXT(e.c.display().operatorSymbol, u"↻");
        // The wrapped value is the tape's last line, marked as a wrap.
        ASSERT_GT(e.c.tape().lineCount(), lines) << c.keys;
        const Text last = tapeLineText(e.c.tape().lines().back());
        EXPECT_TEXT(TextView(last).substr(0, last.size() - 1),
                    TextView(tapeLineText(same.c.tape().lines().end()[-2])).substr(0, last.size() - 1));
        EXPECT_EQ(last.back(), u'↻') << c.keys;
    }
}

TEST(WrapToDay, TheWrappedResultGoesOnAsAFirstOperand) {
    Engine e(kAuto);
    e.Keys("6 0 0 0 0 - 2 2 3 0 0 0 =");
    e.c.perform(Command::WrapToDay);
    e.Keys("+ 3 0 0 0 =");
    Engine same(kAuto);
    same.Keys("8 0 0 0 0 + 0 =");
    EXPECT_TEXT(e.c.display().value, same.c.display().value);
    const std::vector<Text> lines = LineTexts(e.c.tape());
    std::vector<Text> tail(lines.end() - 5, lines.end());
    EXPECT_EQ(ShownAll(tail), ShownAll({u"      7°30’00.00”↻", u"      7°30’00.00”＋", u"       °30’00.00”＝",
                                        u"      8°00’00.00” ", SeparatorLine()}));
}

TEST(WrapToDay, NothingToWrapWhileAUnitIsAwaited) {
    Engine e(kUnit);
    e.Keys("1 H 2 5");
    const Text shown = e.c.display().value;
    const int lines = e.c.tape().lineCount();
    EXPECT_TRUE(e.c.perform(Command::WrapToDay).ignored);
    EXPECT_EQ(e.c.display().value, shown);
    EXPECT_EQ(e.c.tape().lineCount(), lines);
}

TEST(Now, EntersTheTimeOfDayAsTypedInEachMode) {
    const struct {
        Mode mode;
        DateTime now;
        const char* before;
        const char* typed;  // the same value typed, after Clear entry as a paste
    } cases[] = {
        {kAuto, {2027, 1, 4, 13, 5, 9}, "1 +", "1 3 0 5 0 9"},
        {kAuto, {2027, 1, 4, 0, 0, 0}, "1 +", "0"},
        {kAuto, {2027, 1, 4, 0, 0, 7}, "1 +", "7"},
        {kSeconds, {2027, 1, 4, 13, 5, 9}, "1 +", "4 7 1 0 9"},
        {kSeconds, {2027, 1, 4, 23, 59, 59}, "1 +", "8 6 3 9 9"},
        {kUnit, {2027, 1, 4, 13, 5, 9}, "1 H +", "1 3 H 5 M 9 S"},
    };
    for (const auto& c : cases) {
        Engine e(c.mode), same(c.mode);
        e.ports.now = c.now;
        e.Keys(c.before);
        same.Keys(std::string(c.before) + " CE " + c.typed);
        EXPECT_FALSE(e.c.perform(Command::Now).ignored);
        EXPECT_TEXT(e.c.display().value, same.c.display().value);
        // The second operand: "what time is it 1 from now".
        EXPECT_EQ(e.s().entryRegister, Register::Operand);
    }
}

}  // namespace
}  // namespace zandrel::test
