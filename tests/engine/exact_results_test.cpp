// Results are exact: sums of hundredths come out to the hundredth, products
// and quotients are the exact value rounded to 15 digits and cut to the
// display, durations convert without binary noise.
#include <gmpxx.h>

#include <cstdlib>
#include <random>
#include <string>

#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// What the display shows for a seconds text.
Text SecondsShown(const Text& t) { return fitRight(t, 14) + u" "; }

struct PressCase {
    Mode mode;
    const char* keys;
    const char16_t* sign;
    Text disp;
};

TEST(ExactResults, SimpleSumsShowTheirTrueResult) {
    const PressCase cases[] = {
        {kSeconds, "1 . 1 5 - 1 . 0 5 =", u" ", SecondsShown(u" .1")},
        {kSeconds, "6 2 6 . 8 8 - 6 2 6 . 6 2 =", u" ", SecondsShown(u" .26")},
        {kSeconds, "8 2 9 4 2 0 . 5 9 - 8 0 4 3 5 0 . 4 3 =", u" ", SecondsShown(u" 25070.16")},
        {kSeconds, ". 1 + . 2 =", u" ", SecondsShown(u" .3")},
        {kAuto, "1 . 1 5 - 1 . 0 5 =", u" ", u"     °  ’ 0.10”"},
        {kAuto, "8 3 9 . 8 3 + 2 4 9 . 8 5 =", u" ", u"     °11’29.68”"},
        {kAuto, "4 4 3 5 . 7 2 - 5 9 0 3 . 4 0 =", u"-", u"     °14’27.68”"},
        // The worked examples keep their results.
        {kSeconds, "1 / 3 =", u" ", SecondsShown(u" .333333333333")},
        {kSeconds, "2 / 3 =", u" ", SecondsShown(u" .666666666666")},
        {kSeconds, "1 0 0 / 7 =", u" ", SecondsShown(u" 14.2857142857")},
        {kSeconds, "2 R", u" ", SecondsShown(u"1.414213562373")},
        {kSeconds, "3 R", u" ", SecondsShown(u"1.732050807568")},
        {kSeconds, "9 9 9 9 9 9 9 9 9 9 9 9 9 9 R", u" ", SecondsShown(u"9999999.999999")},
        {kSeconds, "1 2 . 3 4 5 6 7 8 9 %", u" ", SecondsShown(u" 1234.56789")},
        {kSeconds, "3 7 2 3 . 4 5 HMS", u" ", u"    1°02’03.45”"},
        {kSeconds, "1 2 . 3 4 5 HMS", u" ", u"     °  ’12.35”"},
        {kSeconds, "9 . 9 9 6 HMS", u" ", u"     °  ’10.00”"},
        {kSeconds, "1 . 0 0 5 HMS", u" ", u"     °  ’ 1.01”"},
        {kAuto, "1 3 0 0 + 4 5 0 0 =", u" ", u"     °58’00.00”"},
        {kAuto, "1 0 2 0 3 . 4 5 HMS", u" ", SecondsShown(u" 3723.45")},
        // Unit amounts are exact numbers of seconds.
        {kUnit, "AC 2 5 H 3 0 M 4 5 S", u" ", u"   25°30’45.00”"},
    };
    // Computed texts are cut to fourteen characters, not rounded, so 2 / 3 ends in a 6. The change
    // to H:M:S does round to hundredths, with a half going up: 12.345 gives 12.35, 1.005 gives
    // 1.01, and 9.996 carries over to 10.00.
    for (const PressCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + ": " + c.keys);
        Engine e{c.mode};
        e.Keys(c.keys);
        EXPECT_TEXT(e.c.display().value, c.disp);
        EXPECT_TEXT(e.c.display().sign, c.sign);
        EXPECT_MESSAGES(e);
    }
}

// Integer hundredths as a number text without its blank: no zero before
// the point, trailing zeros of the fraction dropped.
std::string HundredthsText(long h) {
    // 105 gives 1.05, 1050 gives 10.5, 26 gives .26 and 0 gives 0. h must not be negative.
    std::string whole = h >= 100 ? std::to_string(h / 100) : "";
    const long frac = h % 100;
    if (frac == 0) return whole.empty() ? "0" : whole;
    std::string f = (frac < 10 ? "0" : "") + std::to_string(frac);
    if (f.back() == '0') f.pop_back();
    return whole + "." + f;
}

// Each character becomes a key with a blank behind it, so 12.5 turns into "1 2 . 5 " and the
// pieces can be joined directly.
std::string Spaced(const std::string& digits) {
    std::string keys;
    for (char ch : digits) {
        keys += ch;
        keys += ' ';
    }
    return keys;
}

std::string Two(long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The display of a duration of h hundredths, h >= 0.
Text DurationShown(long h) {
    // An hour has 360000 hundredths and a minute 6000. For h = 68968 this gives 0 hours, 11
    // minutes, 29 seconds and 68 hundredths, shown as 11’29.68”.
    const long hours = h / 360000, minutes = h / 6000 % 60, seconds = h / 100 % 60, hundredths = h % 100;
    const std::string hs = hours ? std::to_string(hours) : "";
    Text t = fromAscii(std::string(5 - hs.size(), ' ') + hs) + u"°";
    // A zero fills the tens place of the minutes only behind hours. Leading minutes get a blank
    // instead, and without hours and minutes both places stay blank.
    if (hours) t += fromAscii(Two(minutes));
    else if (minutes) t += fromAscii((minutes < 10 ? " " : "") + std::to_string(minutes));
    else t += u"  ";
    t += u"’";
    t += fromAscii(hours || minutes || seconds >= 10 ? Two(seconds) : " " + std::to_string(seconds));
    t += fromAscii("." + Two(hundredths)) + u"”";
    return t;
}

TEST(ExactResults, ChainsOfSumsOfHundredthsAreExact) {
    std::mt19937_64 rng(80);
    // The reference sum is kept in whole hundredths, so it has no rounding of its own. Seconds and
    // auto rounds alternate, with two to six terms each.
    for (int round = 0; round < 600; ++round) {
        const bool seconds = round % 2 == 0;
        Engine e{seconds ? kSeconds : kAuto};
        std::string keys;
        long sum = 0;
        const int terms = 2 + static_cast<int>(rng() % 5);
        for (int k = 0; k < terms; ++k) {
            const bool minus = k > 0 && rng() % 2 == 0;
            if (k > 0) keys += minus ? "- " : "+ ";
            long v;
            if (seconds) {
                v = static_cast<long>(rng() % 100000000);  // up to 999999.99
                keys += Spaced(std::to_string(v / 100));
                if (v % 100 != 0 || rng() % 2) keys += ". " + Spaced(Two(v % 100));
            } else {
                const long h = static_cast<long>(rng() % 100), m = static_cast<long>(rng() % 60),
                           s = static_cast<long>(rng() % 60), hh = static_cast<long>(rng() % 100);
                v = ((h * 60 + m) * 60 + s) * 100 + hh;
                // Leading zeros are left out, as the digits shift in from the right: 5 minutes 7
                // seconds is typed as 507, 1 hour 5 minutes 7 seconds as 10507.
                const std::string whole = h ? std::to_string(h) + Two(m) + Two(s)
                                          : m ? std::to_string(m) + Two(s) : std::to_string(s);
                keys += Spaced(whole) + ". " + Spaced(Two(hh));
            }
            sum += minus ? -v : v;
        }
        keys += "=";
        SCOPED_TRACE(std::string(seconds ? "seconds: " : "H:M:S-Auto: ") + keys);
        e.Keys(keys);
        const long magnitude = sum < 0 ? -sum : sum;
        const Text expected =
            seconds ? SecondsShown(u" " + fromAscii(HundredthsText(magnitude))) : DurationShown(magnitude);
        EXPECT_TEXT(e.c.display().value, expected);
        EXPECT_TEXT(e.c.display().sign, sum < 0 ? u"-" : u" ");
    }
}

// The number text of a positive rational, rounded to 15 significant digits
// with ties to even, for values from 0.0001 to below 1E+14.
std::string FifteenDigits(const mpq_class& q) {
    // Find the place of the first digit by scaling.
    long e = 0;
    // After both loops scaled is at least 1 and below 10, and e is the exponent of the first
    // digit. q has to be above 0, or the second loop would not end.
    mpq_class scaled = q;
    while (scaled >= 10) scaled /= 10, ++e;
    while (scaled < 1) scaled *= 10, --e;
    mpq_class n = q;
    // Moves the point behind the 15th digit, so that whole holds the digits to keep and rest what
    // is rounded away. Below 1E+14 e is at most 13, which keeps 14 - e above 0.
    for (long k = 0; k < 14 - e; ++k) n *= 10;
    mpz_class whole = n.get_num() / n.get_den();
    const mpq_class rest = n - mpq_class(whole);
    if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && whole % 2 != 0)) whole += 1;
    std::string digits = whole.get_str();
    // 9.999999999999995 rounds to 1000000000000000, which has sixteen digits. Dropping one 0 and
    // raising e to 1 turns it into 10.
    if (digits.size() == 16) {  // rounded up to the next power of ten
        digits.pop_back();
        ++e;
    }
    std::string t;
    // For e = -4 three zeros follow the point, so 0.0001 comes out as .0001, with no 0 in front.
    if (e < 0) t = "." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    else t = digits.substr(0, static_cast<std::size_t>(e + 1)) + "." + digits.substr(static_cast<std::size_t>(e + 1));
    while (t.back() == '0' && t.find('.') != std::string::npos) t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
}

// A random seconds entry of up to 8 significant digits, and its value.
std::string RandomEntry(std::mt19937_64& rng, mpq_class& value) {
    const long digits = static_cast<long>(rng() % 100000000) + 1;
    const int places = static_cast<int>(rng() % 6);
    std::string t = std::to_string(digits);
    if (places > 0) {
        while (static_cast<int>(t.size()) <= places) t = "0" + t;
        t.insert(t.size() - static_cast<std::size_t>(places), ".");
        // The zero in front served only to give the point a place. The digit 5 with two places
        // goes from 005 through 0.05 to .05.
        if (t[0] == '0') t.erase(0, 1);
    }
    value = mpq_class(digits);
    for (int k = 0; k < places; ++k) value /= 10;
    return t;
}

TEST(ExactResults, ProductsAndQuotientsAreTheExactValueRoundedThenCut) {
    std::mt19937_64 rng(3);
    int checked = 0;
    while (checked < 1500) {
        mpq_class x, y;
        const std::string a = RandomEntry(rng, x), b = RandomEntry(rng, y);
        const bool divide = rng() % 2 == 0;
        // gmpxx gives x / y and x * y as expressions of different types, so each is made an
        // mpq_class for the conditional. y is at least 0.00001, so the division is defined.
        const mpq_class exact = divide ? mpq_class(x / y) : mpq_class(x * y);
        // FifteenDigits writes no exponents, so pairs with a result outside its range are drawn
        // again and not counted.
        if (exact < mpq_class(1, 10000) || exact >= mpq_class(100000000000000L)) continue;
        ++checked;
        Engine e{kSeconds};
        const std::string keys = Spaced(a) + (divide ? "/ " : "* ") + Spaced(b) + "=";
        SCOPED_TRACE(keys);
        e.Keys(keys);
        std::string t = " " + FifteenDigits(exact);
        // A text of 15 characters, the blank and 14 others, stays whole. A longer one keeps 14
        // unless its point comes later: with 14 whole digits the point is at index 15, and cutting
        // at 14 would lose the last of them.
        if (t.size() > 15) {
            // Cut to 14 characters, but never inside the whole number.
            const std::size_t point = t.find('.');
            t.resize(point != std::string::npos && point > 14 ? point : 14);
        }
        EXPECT_TEXT(e.reg(0), fromAscii(t));
        EXPECT_TEXT(e.c.display().value, SecondsShown(fromAscii(t)));
    }
}

}  // namespace
}  // namespace zandrel::test
