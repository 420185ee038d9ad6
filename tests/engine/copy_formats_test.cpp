// The forms a value is copied in for timesheets and spreadsheets.
#include <gtest/gtest.h>

#include "engine/clipboard/copy_formats.h"
#include "engine/number/number_text.h"

namespace zandrel::test {
namespace {

// The value is parsed into an exact number, so the rounding ties in the table below are true ties
// and not artefacts of binary fractions.
ExactNumber seconds(const char16_t* t) { return textValue(t); }

TEST(CopyFormats, EachFormOfADuration) {
    struct Case {
        const char16_t* seconds;
        const char* duration;
        const char* plainSeconds;
        const char* hours;
        const char* minutes;
    };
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
        // Seconds mode keeps more decimals than hundredths: rounded half up,
        // as the display shows them in H:M:S.
        {u".125", "0:00:00.13", "0.125", "0.000035", "0.002083"},
        {u".135", "0:00:00.14", "0.135", "0.000038", "0.00225"},
        {u"1.005", "0:00:01.01", "1.005", "0.000279", "0.01675"},
        {u"-1.005", "-0:00:01.01", "-1.005", "-0.000279", "-0.01675"},
        {u"59.995", "0:01:00.00", "59.995", "0.016665", "0.999917"},
        {u"1.00499999999999", "0:00:01.00", "1.00499999999999", "0.000279", "0.01675"},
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

// The clock time a duration since midnight comes to, and a long duration
// counted in days.
TEST(CopyFormats, TimeOfDayAndDaysAndTime) {
    const struct {
        const char16_t* seconds;
        const char* timeOfDay;
        const char* daysAndTime;
    } cases[] = {
        {u"0", "00:00:00", "0:00:00.00"},
        {u"5415.5", "01:30:15", "1:30:15.50"},
        // Modulo 24 hours, never negative; below a day the duration's text.
        {u"-5", "23:59:55", "-0:00:05.00"},
        {u"-5.5", "23:59:54", "-0:00:05.50"},
        {u"100000", "03:46:40", "1d 03:46:40.00"},
        {u"-100000", "20:13:20", "-1d 03:46:40.00"},
        {u"176400", "01:00:00", "2d 01:00:00.00"},
        {u"86400", "00:00:00", "1d 00:00:00.00"},
        // The hundredths dropped, not rounded, for the time of day; rounded
        // to even for the days, which may then reach a day.
        {u"86399.99", "23:59:59", "23:59:59.99"},
        {u"86399.995", "23:59:59", "1d 00:00:00.00"},
        {u"-0.001", "23:59:59", "0:00:00.00"},
        {u"359999999.99", "15:59:59", "4166d 15:59:59.99"},
        {u"12345678901234", "02:20:34", "142889802d 02:20:34.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.seconds));
        EXPECT_EQ(copyText(CopyFormat::TimeOfDay, seconds(c.seconds)), c.timeOfDay);
        EXPECT_EQ(copyText(CopyFormat::DaysAndTime, seconds(c.seconds)), c.daysAndTime);
    }
}

TEST(CopyFormats, NoNumberGivesNoText) {
    for (CopyFormat f : {CopyFormat::Duration, CopyFormat::Seconds, CopyFormat::Hours, CopyFormat::Minutes,
                         CopyFormat::TimeOfDay, CopyFormat::DaysAndTime}) {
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
