// Number texts, text values and right-fitting: the only bridges between
// numbers and the texts that the registers hold.
#include <cmath>

#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// The exact value a text spells.
ExactNumber V(const char16_t* t) { return textValue(t); }

TEST(NumText, WritesFifteenSignificantDigitsWithoutLeadingZero) {
    struct Case {
        ExactNumber x;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u" 0"},
        {V(u"-0"), u" 0"},
        {5, u" 5"},
        {V(u"5.5"), u" 5.5"},
        {V(u"123.45"), u" 123.45"},
        {100, u" 100"},
        {V(u"-1234.5"), u"-1234.5"},
        {V(u"0.5"), u" .5"},
        {V(u"-0.4"), u"-.4"},
        {V(u"0.1") + V(u"0.2"), u" .3"},
        {V(u"0.0001"), u" .0001"},
        {V(u"0.00012"), u" .00012"},
        {ExactNumber(1) / 3, u" .333333333333333"},
        {V(u"999999999999999"), u" 999999999999999"},
        {V(u"100000000000000"), u" 100000000000000"},
        // The remainder of 3723.45 seconds after the whole minutes.
        {V(u"3723.45") - 3600 - 120, u" 3.45"},
        // An exact tie at the 15th digit goes to the even neighbour.
        {V(u"12345678901234.25"), u" 12345678901234.2"},
        {V(u"12345678901234.75"), u" 12345678901234.8"},
        {V(u"12345678901234.2500001"), u" 12345678901234.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_TEXT(numberText(c.x), c.text);
    }
}

TEST(NumText, UsesExponentFormOutsideTheFixedRange) {
    struct Case {
        ExactNumber x;
        const char16_t* text;
    };
    const Case cases[] = {
        {V(u"0.00001"), u" 1E-05"},
        {V(u"0.000015"), u" 1.5E-05"},
        {V(u"-0.00003"), u"-3E-05"},
        {ExactNumber(1) / 3000000, u" 3.33333333333333E-07"},
        {V(u"1e-100"), u" 1E-100"},
        {V(u"1e15"), u" 1E+15"},
        // Rounding to 15 digits reaches 1E+15, and 0.0001.
        {V(u"999999999999999.9"), u" 1E+15"},
        {V(u"999999999999999.5"), u" 1E+15"},
        {V(u".00009999999999999995"), u" .0001"},
        {V(u".0000999999999999999"), u" 9.99999999999999E-05"},
        {V(u"2.5e20"), u" 2.5E+20"},
        {V(u"123456789012345678"), u" 1.23456789012346E+17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_TEXT(numberText(c.x), c.text);
    }
}

TEST(TextValue, ReadsTheNumberAtTheStartSkippingBlanks) {
    struct Case {
        const char16_t* text;
        ExactNumber value;
    };
    const Case cases[] = {
        {u" 12.5", ExactNumber(25) / 2},
        {u"05.  ", 5},
        {u"05.5 ", ExactNumber(11) / 2},
        {u"-.4", ExactNumber(-2) / 5},
        {u"-5", -5},
        {u"+5", 5},
        {u" 1E+15", ExactNumber::decimal(1, 15)},
        {u" 1.5E-05", ExactNumber::decimal(15, -6)},
        {u" 3.333333E-07", ExactNumber::decimal(3333333, -13)},
        {u"     1300.00", 1300},
        {u"1 3 0 0", 1300},  // blanks count for nothing wherever they stand
        {u"12a3", 12},
        {u"1.2.3", ExactNumber(6) / 5},
        {u"", 0},
        {u"     ", 0},
        {u"-", 0},
        {u".", 0},
        {u"abc", 0},
        {u" ￣￣￣", 0},
        // Beyond the range of a double: infinity, or 0 below it.
        {u" 1E+309", ExactNumber::infinity(false)},
        {u"-2E+400", ExactNumber::infinity(true)},
        {u" 1E-400", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_TRUE(textValue(c.text) == c.value);
    }
}

TEST(TextValue, ReadsBackWhatNumTextWrote) {
    const ExactNumber values[] = {V(u"0.5"), V(u"-0.4"), V(u"3723.45"), 359999999, V(u"1e15"), V(u"2.5e20"),
                                  V(u"1.5e-5"), V(u"-1.79769313486231E+308"), V(u"4.9E-324")};
    for (const ExactNumber& x : values) {
        SCOPED_TRACE(Shown(numberText(x)));
        EXPECT_TRUE(textValue(numberText(x)) == x);
    }
    // A value of more than 15 digits reads back as its rounded digits.
    EXPECT_TRUE(textValue(numberText(ExactNumber(1) / 3)) == V(u".333333333333333"));
}

// The settings file keeps its doubles.
TEST(SettingNumbers, ReadAndWriteDoubles) {
    EXPECT_DOUBLE_EQ(settingTextValue(u" 12.5"), 12.5);
    EXPECT_DOUBLE_EQ(settingTextValue(u"1 3 0 0"), 1300);
    EXPECT_TEXT(settingNumberText(-1234.5), u"-1234.5");
    EXPECT_TEXT(settingNumberText(1.0 / 3), u" .333333333333333");
}

TEST(FitRight, PadsShortTextsAndCutsLongOnesAtTheFront) {
    struct Case {
        const char16_t* text;
        std::size_t width;
        const char16_t* fitted;
    };
    const Case cases[] = {
        {u"1300.00", 12, u"     1300.00"},
        {u"              0", 12, u"           0"},  // 15 characters lose their first 3
        {u"abcdefghijklmno", 12, u"defghijklmno"},
        {u"     1300.00", 12, u"     1300.00"},
        {u"", 3, u"   "},
        {u"abc", 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_TEXT(fitRight(c.text, c.width), c.fitted);
    }
}

}  // namespace
}  // namespace zandrel::test
