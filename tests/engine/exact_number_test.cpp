// Exact values: reading texts, the range of a double, the four operations,
// rounding to 15 digits and the square root.
#include "engine/number/exact_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

namespace zandrel {

// googletest finds this printer by argument-dependent lookup, which searches zandrel but not the
// unnamed namespace inside it, so it has to stay out here. The text is rounded to 15 digits and
// two unequal values can share it; the exact fraction tells them apart.
void PrintTo(const ExactNumber& x, std::ostream* os) {
    const std::u16string t = formatNumber(x);
    *os << std::string(t.begin(), t.end());
    if (x.isFinite()) *os << " (" << x.rational().get_str() << ")";
}

namespace {

std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }

ExactNumber num(const char* s) { return readNumber(u16(s)); }

// 10 to the power e, exactly.
ExactNumber powerOfTen(long e) { return ExactNumber::decimal(1, e); }

// The value of 15 rounded digits.
ExactNumber valueOf(const SignificantDigits& d) {
    // Reads the digits as one whole number and puts the point back. For 12.5 the digits are
    // 125000000000000 and exponent10 is 1, the place of the first digit, so the value is
    // 125000000000000 times 10 to the power 1 - 14. Fifteen digits need a 64-bit long.
    long n = 0;
    for (int k = 0; k < 15; ++k) n = n * 10 + (d.digits[k] - '0');
    return ExactNumber::decimal(n, d.exponent10 - 14);
}

std::string text(const ExactNumber& x) { return ascii(formatNumber(x)); }

// The exact value a/b, independent of the parser.
ExactNumber ratio(long a, long b) { return ExactNumber::fromRational(mpq_class(a, b)); }

TEST(ExactNumber, ReadsTheDecimalValueATextSpells) {
    struct Case {
        const char* text;
        ExactNumber value;
    };
    const Case cases[] = {
        {" 12.5", ratio(25, 2)},
        {"05.  ", ExactNumber(5)},
        {"-.4", ratio(-2, 5)},
        {" 1E+15", ExactNumber::decimal(1, 15)},
        {"", ExactNumber()},
        {"      ", ExactNumber()},
        {"-", ExactNumber()},
        {".", ExactNumber()},
        {"E5", ExactNumber()},
        // Blanks count for nothing wherever they stand, also in the exponent.
        {" - 1 2 . 5 e - 0 1", ratio(-5, 4)},
        {"+3", ExactNumber(3)},
        {"1.1", ratio(11, 10)},
        {"0.1", ratio(1, 10)},
        // The first other character ends the number; an exponent without
        // digits is no exponent.
        {"12:34", ExactNumber(12)},
        {"7.5.3", ratio(15, 2)},
        {"2E", ExactNumber(2)},
        {"2E+x", ExactNumber(2)},
        {"1..5", ExactNumber(1)},
        {"000000000000000000000000000000001.5000000000000000000000000000", ratio(3, 2)},
        {"123456789012345678901234567890", ExactNumber::fromRational(mpq_class("123456789012345678901234567890"))},
        {".000000000000000000000000000000000000001", ExactNumber::decimal(1, -39)},
    };
    // The expected values are built without readNumber, so a mistake in reading cannot hide on
    // both sides. With its blanks dropped, " - 1 2 . 5 e - 0 1" is -12.5 divided by 10, thus -5/4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(num(c.text), c.value);
    }
}

TEST(ExactNumber, KeepsTheRangeOfADouble) {
    // Beyond the largest double, or at its rounding point to infinity.
    EXPECT_TRUE(num("1.7976931348623157E+308").isFinite());
    // Lies between the largest double, near 1.79769313486231570815E+308, and the point where
    // rounding turns to infinity, near 1.797693134862315807937E+308, so it stays finite. The text
    // after it is just past that point.
    EXPECT_TRUE(num("1.79769313486231580793E+308").isFinite());
    EXPECT_TRUE(num("1.797693134862315807938E+308").isInfinite());
    EXPECT_TRUE(num("1E+309").isInfinite());
    EXPECT_EQ(num("-1E+309"), ExactNumber::infinity(true));
    // An exponent of 24 digits fits no 64-bit integer, so the result has to follow from its size
    // without the number being formed.
    EXPECT_EQ(num("1e999999999999999999999999"), ExactNumber::infinity(false));
    EXPECT_TRUE(num(("1" + std::string(400, '0') + ".5").c_str()).isInfinite());
    // Below half the smallest subnormal a double reads 0; 2^-1075 itself
    // is a tie that goes to 0.
    EXPECT_FALSE(num("2.4703282292062328E-324").isZero());
    EXPECT_TRUE(num("2.4703282292062327E-324").isZero());
    EXPECT_TRUE(num("-1E-400").isZero());
    EXPECT_TRUE(num("1E-999999999999999999").isZero());
    // A 1 behind these zeros stands at the 5001st decimal place. Place and exponent decide
    // together: E+4600 leaves 1E-401, which reads as 0, E+4990 leaves 1E-11, and E+5001 gives
    // exactly 1. Judging either part alone would lose the last two.
    const std::string zeros = "." + std::string(5000, '0');
    EXPECT_TRUE(num((zeros + "1E+4600").c_str()).isZero());
    EXPECT_EQ(num((zeros + "1E+4990").c_str()), ExactNumber::decimal(1, -11));
    EXPECT_EQ(num((zeros + "1E+5001").c_str()), ExactNumber(1));
    // Results keep to the same range as texts: 1E+400 becomes infinite and 1E-400 becomes 0.
    EXPECT_TRUE((ExactNumber::decimal(1, 200) * ExactNumber::decimal(1, 200)).isInfinite());
    EXPECT_TRUE((ExactNumber::decimal(1, -200) * ExactNumber::decimal(1, -200)).isZero());

    // Texts around both edges read like a double would read them.
    std::mt19937_64 rng(8);
    // Even rounds start with the first 15 digits of the upper edge, odd ones with those of the
    // lower edge. Up to seven random digits then put the text on one side or the other. The fixed
    // seed repeats the same texts in each run.
    for (int k = 0; k < 2000; ++k) {
        const bool high = k % 2 == 0;
        std::string t = high ? "1.79769313486231" : "2.47032822920623";
        const int more = static_cast<int>(rng() % 8);
        for (int d = 0; d < more; ++d) t.push_back(static_cast<char>('0' + rng() % 10));
        t += high ? "E+308" : "E-324";
        SCOPED_TRACE(t);
        const double d = std::strtod(t.c_str(), nullptr);
        const ExactNumber x = num(t.c_str());
        EXPECT_EQ(x.isInfinite(), std::isinf(d));
        EXPECT_EQ(x.isZero(), d == 0);
    }
}

TEST(ExactNumber, ComputesExactlyWithTheInfinitiesOfADouble) {
    EXPECT_EQ(num("1.15") - num("1.05"), ratio(1, 10));
    EXPECT_EQ(num("829420.59") - num("804350.43"), num("25070.16"));
    EXPECT_EQ(num("0.1") + num("0.2"), num("0.3"));
    // One third has no finite decimal form, so the 1 comes back only if the quotient is kept
    // without rounding.
    EXPECT_EQ(num("1") / num("3") * ExactNumber(3), ExactNumber(1));
    EXPECT_EQ(num("4435.72") * ExactNumber(3600), num("15968592"));
    // Across the edge of 64-bit mantissas and 18 decimal places.
    EXPECT_EQ(num("9223372036854775807") + ExactNumber(1), num("9223372036854775808"));
    EXPECT_EQ(num("9223372036854775808") - ExactNumber(1), num("9223372036854775807"));
    EXPECT_EQ(num("-9223372036854775807") - ExactNumber(2), num("-9223372036854775809"));
    EXPECT_EQ(num(".000000000000000001") / ExactNumber(10), num("1E-19"));
    EXPECT_EQ(num("1E-19") * ExactNumber(10), num(".000000000000000001"));
    EXPECT_LT(num("1E-19"), num(".000000000000000001"));
    EXPECT_EQ(num("1E+300") / num("1E+290"), ExactNumber(10000000000L));
    EXPECT_EQ(num("3.6") / num(".0012"), ExactNumber(3000));

    const ExactNumber inf = ExactNumber::infinity(false);
    const ExactNumber negInf = ExactNumber::infinity(true);
    EXPECT_EQ(inf + ExactNumber(1), inf);
    EXPECT_EQ(ExactNumber(1) - inf, negInf);
    // Checked with isUndefined, since an undefined value equals nothing, itself included.
    EXPECT_TRUE((inf - inf).isUndefined());
    EXPECT_TRUE((inf * ExactNumber()).isUndefined());
    EXPECT_EQ(inf * ExactNumber(-2), negInf);
    EXPECT_EQ(ExactNumber(5) / inf, ExactNumber());
    EXPECT_TRUE((inf / inf).isUndefined());
    // A nonzero number divided by zero is infinite with the sign of the numerator, while 0 divided
    // by 0 has no value.
    EXPECT_EQ(ExactNumber(-5) / ExactNumber(), negInf);
    EXPECT_TRUE((ExactNumber() / ExactNumber()).isUndefined());

    const ExactNumber nan = ExactNumber::undefined();
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan < ExactNumber(1) || nan > ExactNumber(1) || nan <= nan);
    EXPECT_TRUE(negInf < ExactNumber(-1000) && ExactNumber(1000) < inf && ExactNumber(-1) < ExactNumber());
    EXPECT_TRUE(ExactNumber(2) >= ExactNumber(2) && num("1.5") <= num("1.50"));
}

TEST(ExactNumber, FloorsAndRoundsToWholeNumbers) {
    for (const char* x : {"3723.45", "-3723.45", "7200", "359999999.99", "1E+300", "-1E-300"}) {
        SCOPED_TRACE(x);
        // The direct floor division is held against the long way, dividing exactly and then
        // flooring. The sharp case is -1E-300, which has to give -1 and not 0.
        for (long unit : {3600L, 60L, 1L}) EXPECT_EQ(num(x).floorDividedBy(unit), (num(x) / ExactNumber(unit)).floor());
    }
    EXPECT_EQ(num("3723.45").floorDividedBy(3600), ExactNumber(1));
    EXPECT_EQ(num("3599.99").floorDividedBy(60), ExactNumber(59));

    struct Case {
        const char* x;
        long floor, nearest;
    };
    const Case cases[] = {
        {"2.5", 2, 2}, {"3.5", 3, 4}, {"2.5000001", 2, 3}, {"-2.5", -3, -2},
        {"-0.1", -1, 0}, {"7", 7, 7}, {"3599.99", 3599, 3600}, {"0.49999999999999999999", 0, 0},
    };
    // floor goes down and not toward zero, so -2.5 gives -3. roundHalfEven sends a tie to the even
    // neighbour, 2.5 to 2 and 3.5 to 4, while 2.5000001 is past the tie and gives 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(num(c.x).floor(), ExactNumber(c.floor));
        EXPECT_EQ(num(c.x).roundHalfEven(), ExactNumber(c.nearest));
    }
}

TEST(ExactNumber, WritesFifteenSignificantDigitsTiesToEven) {
    struct Case {
        ExactNumber x;
        const char* text;
    };
    const Case cases[] = {
        {ExactNumber(), " 0"},
        {num("-0"), " 0"},
        {num("5"), " 5"},
        {num("5.50"), " 5.5"},
        {num("-1234.5"), "-1234.5"},
        {num(".5"), " .5"},
        {num("-.4"), "-.4"},
        {num(".0001"), " .0001"},
        {num(".00001"), " 1E-05"},
        {num(".000015"), " 1.5E-05"},
        {num("999999999999999"), " 999999999999999"},
        {num("1E+15"), " 1E+15"},
        {ratio(1, 3), " .333333333333333"},
        {ratio(2, 3), " .666666666666667"},
        {ratio(100, 7), " 14.2857142857143"},
        {ratio(1, 3000000), " 3.33333333333333E-07"},
        {num("1.15") - num("1.05"), " .1"},
        {num("12345678901234.25"), " 12345678901234.2"},
        {num("12345678901234.35"), " 12345678901234.4"},
        {num("12345678901234.2500000000001"), " 12345678901234.3"},
        {num("999999999999999.5"), " 1E+15"},
        {num("999999999999998.5"), " 999999999999998"},
        {num(".00009999999999999995"), " .0001"},
        {num("12345678901234567890"), " 1.23456789012346E+19"},
        {num("12345678901234500000"), " 1.23456789012345E+19"},
        {num("12345678901234550000"), " 1.23456789012346E+19"},
        {num("12345678901234450000"), " 1.23456789012344E+19"},
        {num("2.5E+20"), " 2.5E+20"},
        {num("1E-100"), " 1E-100"},
        {num("-1.7976931348623157E+308"), "-1.79769313486232E+308"},
        {num("4.9E-324"), " 4.9E-324"},
        {ExactNumber::infinity(false), " Inf"},
        {ExactNumber::infinity(true), "-Inf"},
        {ExactNumber::undefined(), " NaN"},
    };
    // The form is chosen after rounding: .00009999999999999995 rounds up to .0001 and needs no
    // exponent, while 999999999999999.5 becomes 1E+15. At 12345678901234.25 the even 2 stays, at
    // .35 the 3 goes up to 4, and the tiny rest in .2500000000001 breaks the tie upward to .3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text(c.x), c.text);
    }
}

TEST(ExactNumber, RoundingKeepsTheValueOfItsDigits) {
    // Random rationals: the 15 digits are the nearest, and reading them back
    // gives the value the text spells.
    std::mt19937_64 rng(15);
    for (int k = 0; k < 3000; ++k) {
        const long a = static_cast<long>(rng() % 1000000000000L) + 1;
        const long b = static_cast<long>(rng() % 100000000L) + 1;
        const ExactNumber x = ExactNumber::fromRational(mpq_class(a, b)) * powerOfTen(static_cast<long>(rng() % 60) - 30);
        const SignificantDigits d = roundToSignificant(x);
        const ExactNumber y = valueOf(d);
        SCOPED_TRACE(text(x));
        // |x - y| <= half a unit of the 15th digit.
        const ExactNumber halfUnit = powerOfTen(d.exponent10 - 14) / ExactNumber(2);
        EXPECT_LE((x - y).abs(), halfUnit);
        EXPECT_EQ(d.digits[0] == '0', false);
        // The text has to round the way roundToSignificant does, so reading it back gives y and
        // not the unrounded x.
        EXPECT_EQ(readNumber(formatNumber(x)), y);
    }
}

TEST(ExactNumber, RoundsTheExactValueOfADoubleAsPrintfDoes) {
    // printf's %.14e rounds a double's exact binary value correctly, so on
    // such values both must agree, over the whole range.
    std::mt19937_64 rng(64);
    for (int k = 0; k < 20000; ++k) {
        // Clearing the top bit leaves no negative values, and the random bits below it spread over
        // the exponents of a double.
        const std::uint64_t bits = rng() & 0x7FFFFFFFFFFFFFFFULL;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Infinities and NaN have no digits to compare, and 0 has no first digit other than 0.
        if (!std::isfinite(d) || d == 0) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", d);
        const SignificantDigits r = roundToSignificant(ExactNumber::fromRational(mpq_class(d)));
        std::string digits(1, buf[0]);
        // The output has a fixed layout: one digit at index 0, the point at 1, fourteen digits
        // from 2 to 15, the e at 16 and the signed exponent from 17.
        digits += std::string(buf + 2, buf + 16);
        SCOPED_TRACE(buf);
        EXPECT_EQ(std::string(r.digits), digits);
        EXPECT_EQ(r.exponent10, std::atoi(buf + 17));
    }
}

TEST(ExactNumber, SquareRootIsCorrectlyRoundedToFifteenDigits) {
    struct Case {
        const char* x;
        const char* root;
    };
    const Case cases[] = {
        {"16", " 4"},
        {".25", " .5"},
        {"2.25", " 1.5"},
        {"0", " 0"},
        {"2", " 1.4142135623731"},
        {"3", " 1.73205080756888"},
        {"99999999999999", " 9999999.99999995"},
        {"15241578753238669120562399025", " 123456789012345"},
        {"1E-300", " 1E-150"},
        {"1E+300", " 1E+150"},
        {"1E-301", " 3.16227766016838E-151"},
        // The square of a 16-digit number ending in 5: an exact tie.
        {"1.000000000000010000000000000025", " 1"},
        {"1.000000000000030000000000000225", " 1.00000000000002"},
    };
    // The root of 1.000000000000010000000000000025 is 1.000000000000005, halfway between 1 and
    // 1.00000000000001, and goes to the even 1. In the last row the root ends in 015 and its even
    // neighbour in 02. 1E-301 has an odd exponent, which cannot simply be halved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(text(squareRoot(num(c.x))), c.root);
    }
    EXPECT_TRUE(squareRoot(num("-1")).isUndefined());
    EXPECT_EQ(squareRoot(ExactNumber::infinity(false)), ExactNumber::infinity(false));

    // Random values: (n - 1/2)^2 <= x <= (n + 1/2)^2 for the root's digits n.
    std::mt19937_64 rng(2);
    for (int k = 0; k < 2000; ++k) {
        const ExactNumber x = ExactNumber::fromRational(mpq_class(static_cast<long>(rng() % 100000000000000L) + 1,
                                                                  static_cast<long>(rng() % 1000) + 1)) *
                              powerOfTen(static_cast<long>(rng() % 40) - 20);
        const ExactNumber r = squareRoot(x);
        const SignificantDigits d = roundToSignificant(r);
        EXPECT_EQ(valueOf(d), r);
        const ExactNumber half = powerOfTen(d.exponent10 - 14) / ExactNumber(2);
        // Squaring is exact here, so the root can be tested without a second way to compute one. A
        // correctly rounded root is within half a unit of its 15th digit from the true root, hence
        // x lies between the squares of the two bounds.
        const ExactNumber below = r - half, above = r + half;
        SCOPED_TRACE(text(x));
        EXPECT_LE(below * below, x);
        EXPECT_GE(above * above, x);
    }
}

}  // namespace
}  // namespace zandrel
