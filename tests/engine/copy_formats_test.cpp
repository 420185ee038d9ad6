// The forms a value is copied in for timesheets and spreadsheets.
#include <gtest/gtest.h>

#include "engine/clipboard/copy_formats.h"
#include "engine/number/number_text.h"

namespace zandrel::test {
namespace {

// The value is parsed into an exact number, so the rounding ties in the table below are true ties
// and not artefacts of binary fractions.
ExactNumber seconds(const char16_t* t) { return textValue(t); }

// Hours and minutes are rounded to six decimals and lose trailing zeros: 780 / 3600 gives
// 0.216667, while 5400 / 3600 gives 1.5. A duration always has two decimals, and plain seconds
// keep every digit.
TEST(CopyFormats, EachFormOfADuration) {
    struct Case {
        const char16_t* seconds;
        const char* duration;
        const char* plainSeconds;
        const char* hours;
        const char* minutes;
    };
    // Ties go to the even digit: .125 becomes .12 and .135 becomes .14. In hours, .0018 / 3600 is
    // exactly 0.0000005 and gives 0, while .0054 / 3600 is 0.0000015 and gives 0.000002.
    const Case cases[] = {
        {u"0", "0:00:00.00", "0", "0", "0"},
        {u"780", "0:13:00.00", "780", "0.216667", "13"},
        {u"5400", "1:30:00.00", "5400", "1.5", "90"},
        {u"5415.5", "1:30:15.50", "5415.5", "1.504306", "90.258333"},
        {u"-5415.5", "-1:30:15.50", "-5415.5", "-1.504306", "-90.258333"},
        {u"100000", "27:46:40.00", "100000", "27.777778", "1666.666667"},
        // The largest duration an H:M:S entry holds.
        {u"359999999.99", "99999:59:59.99", "359999999.99", "99999.999997", "5999999.999833"},
        {u".05", "0:00:00.05", "0.05", "0.000014", "0.000833"},
        // Seconds mode keeps more decimals than hundredths: rounded to even.
        {u".125", "0:00:00.12", "0.125", "0.000035", "0.002083"},
        {u".135", "0:00:00.14", "0.135", "0.000038", "0.00225"},
        {u"12345678901234", "3429355250:20:34.00", "12345678901234", "3429355250.342778", "205761315020.566667"},
        // An exact half of a millionth of an hour goes to the even digit.
        {u".0018", "0:00:00.00", "0.0018", "0", "0.00003"},
        {u".0054", "0:00:00.01", "0.0054", "0.000002", "0.00009"},
    };
    for (const Case& c : cases) {
        const ExactNumber v = seconds(c.seconds);
        SCOPED_TRACE(toUtf8(c.seconds));
        EXPECT_EQ(copyText(CopyFormat::Duration, v), c.duration);
        EXPECT_EQ(copyText(CopyFormat::Seconds, v), c.plainSeconds);
        EXPECT_EQ(copyText(CopyFormat::Hours, v), c.hours);
        EXPECT_EQ(copyText(CopyFormat::Minutes, v), c.minutes);
    }
}

// Infinity and undefined give an empty string in all four forms, never a word or a zero.
TEST(CopyFormats, NoNumberGivesNoText) {
    for (CopyFormat f : {CopyFormat::Duration, CopyFormat::Seconds, CopyFormat::Hours, CopyFormat::Minutes}) {
        EXPECT_EQ(copyText(f, ExactNumber::infinity(false)), "");
        EXPECT_EQ(copyText(f, ExactNumber::undefined()), "");
    }
}

// Exponents are expanded and trailing zeros dropped. One third has no finite decimal form, so the
// result is empty and not a rounded text.
TEST(CopyFormats, ExactDecimalsAreWrittenOutInFull) {
    EXPECT_EQ(exactDecimalText(seconds(u"1E-7")), "0.0000001");
    EXPECT_EQ(exactDecimalText(seconds(u"1E+20")), "100000000000000000000");
    EXPECT_EQ(exactDecimalText(seconds(u"-2.50")), "-2.5");
    EXPECT_EQ(exactDecimalText(ExactNumber(1) / 3), "");
}

}  // namespace
}  // namespace zandrel::test
