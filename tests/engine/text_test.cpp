// Number texts, text values and right-fitting: the only bridges between
// numbers and the texts that the registers hold.
#include <cmath>

#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

TEST(NumText, WritesFifteenSignificantDigitsWithoutLeadingZero) {
    struct Case {
        double x;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u" 0"},
        {-0.0, u" 0"},
        {5, u" 5"},
        {5.5, u" 5.5"},
        {123.45, u" 123.45"},
        {100, u" 100"},
        {-1234.5, u"-1234.5"},
        {0.5, u" .5"},
        {-0.4, u"-.4"},
        {0.1 + 0.2, u" .3"},
        {0.0001, u" .0001"},
        {0.00012, u" .00012"},
        {1.0 / 3, u" .333333333333333"},
        {999999999999999, u" 999999999999999"},
        {100000000000000, u" 100000000000000"},
        // The remainder of 3723.45 seconds after the whole minutes.
        {3723.45 - 3600 - 120, u" 3.44999999999982"},
        // An exact tie at the 15th digit goes to the even neighbour.
        {12345678901234.25, u" 12345678901234.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_TEXT(numberText(c.x), c.text);
    }
}

TEST(NumText, UsesExponentFormOutsideTheFixedRange) {
    struct Case {
        double x;
        const char16_t* text;
    };
    const Case cases[] = {
        {0.00001, u" 1E-05"},
        {0.000015, u" 1.5E-05"},
        {-0.00003, u"-3E-05"},
        {1.0 / 3000000, u" 3.33333333333333E-07"},
        {1e-100, u" 1E-100"},
        {1e15, u" 1E+15"},
        // Rounding to 15 digits reaches 1E+15.
        {999999999999999.9, u" 1E+15"},
        {2.5e20, u" 2.5E+20"},
        {123456789012345678.0, u" 1.23456789012346E+17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_TEXT(numberText(c.x), c.text);
    }
}

TEST(TextValue, ReadsTheNumberAtTheStartSkippingBlanks) {
    struct Case {
        const char16_t* text;
        double value;
    };
    const Case cases[] = {
        {u" 12.5", 12.5},
        {u"05.  ", 5},
        {u"05.5 ", 5.5},
        {u"-.4", -0.4},
        {u"-5", -5},
        {u"+5", 5},
        {u" 1E+15", 1e15},
        {u" 1.5E-05", 1.5e-5},
        {u" 3.333333E-07", 3.333333e-7},
        {u"     1300.00", 1300},
        {u"1 3 0 0", 1300},  // blanks count for nothing wherever they stand
        {u"12a3", 12},
        {u"1.2.3", 1.2},
        {u"", 0},
        {u"     ", 0},
        {u"-", 0},
        {u".", 0},
        {u"abc", 0},
        {u" ￣￣￣", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_DOUBLE_EQ(textValue(c.text), c.value);
    }
}

TEST(TextValue, ReadsBackWhatNumTextWrote) {
    for (double x : {0.5, -0.4, 3723.45, 359999999.0, 1e15, 2.5e20, 1.5e-5, 1.0 / 3}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(textValue(numberText(x)), x, std::abs(x) * 1e-14);
    }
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
