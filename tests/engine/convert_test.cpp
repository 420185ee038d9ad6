// Conversions between H:M:S texts and seconds texts.
#include "engine/calc/signed_seconds.h"
#include "engine/clipboard/copy_formats.h"
#include "engine/duration/hms_text.h"
#include "engine/number/number_text.h"
#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// The H:M:S text of a seconds text, or "none" when it does not fit.
Text Hms(TextView seconds) { return hmsTextOfSeconds(textValue(seconds)).value_or(u"none"); }

TEST(HmsToSec, ReadsTheLastTwelveCharactersAsHoursMinutesSeconds) {
    struct Case {
        Text hms;
        const char16_t* seconds;
    };
    const Case cases[] = {
        {u"     1300.00", u" 780"},
        {u"    10203.45", u" 3723.45"},
        {u"        0.50", u" .5"},
        {u"      5959.60", u" 3599.6"},   // 13 characters: the first is outside
        {u"       105.50", u" 65.5"},
        {u"      1300.00", u" 780"},
        {u"999995959.00", u" 359999999"},
        {u"999999999.99", u" 360002439.99"},  // fields above 59 at face value
        {u"     9999.99", u" 6039.99"},
        {ZeroText(), u" 0"},
        {u"", u" 0"},
        {u"     5800.  ", u" 3480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.hms));
        EXPECT_TEXT(secondsTextOfHms(c.hms), c.seconds);
    }
}

// One reading of a register as signed seconds, for the arithmetic, Copy as
// and the History CSV alike.
TEST(SignedSeconds, ReadsTheFormAndTheSign) {
    struct Case {
        Text text;
        Sign sign;
        ValueForm form;
        const char* seconds;
    };
    const Case cases[] = {
        {u"     1300.00", Sign::Positive, ValueForm::Hms, "780"},
        {u"     1300.00", Sign::Negative, ValueForm::Hms, "-780"},
        {u"    10203.45", Sign::Negative, ValueForm::Hms, "-3723.45"},
        {u"     9999.99", Sign::Positive, ValueForm::Hms, "6039.99"},  // typed fields beyond 59
        {u"        5415.5", Sign::Positive, ValueForm::Seconds, "5415.5"},
        {u"1300.00", Sign::Negative, ValueForm::Seconds, "-1300"},  // the same text, read as seconds
        {u".", Sign::Negative, ValueForm::Seconds, "0"},
        {u"            ", Sign::Positive, ValueForm::Hms, "0"},
        // A result never computed counts as nothing.
        {u"        5415.5", Sign::Unset, ValueForm::Seconds, "0"},
        {u"     1300.00", Sign::Unset, ValueForm::Hms, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_EQ(exactDecimalText(signedSeconds(c.text, c.sign, c.form)), c.seconds);
    }
    EXPECT_FALSE(signedSeconds(u"1E+999", Sign::Positive, ValueForm::Seconds).isFinite());
}

TEST(SecToHms, BuildsHoursMinutesAndSecondsRoundedUpToHundredths) {
    struct Case {
        const char16_t* seconds;
        const char16_t* hms;
    };
    const Case cases[] = {
        {u" 0", u"        0.00"},
        {u" 5.5", u"        5.50"},
        {u" .3", u"        0.30"},
        {u" 59.6", u"        59.60"},
        {u" 60", u"       100.00"},
        {u" 65.5", u"       105.50"},
        {u" 780", u"      1300.00"},
        {u" 3599.6", u"      5959.60"},
        {u" 3600", u"10000.00"},
        {u" 3605", u"10005.00"},
        {u" 3612", u"10012.00"},
        {u" 3600.01", u"10000.01"},
        {u" 3723.45", u"10203.45"},
        {u" 7384.5", u"20304.50"},
        {u" 36000", u"100000.00"},
        {u" 359999999", u"999995959.00"},
        {u" 8.57142857142857", u"        8.57"},
        {u" 12.345", u"        12.35"},
        {u" 1.005", u"        1.01"},
        {u" 9.996", u"        10.00"},
        // No carry into the minutes.
        {u" 59.996", u"        60.00"},
        {u" 119.996", u"       160.00"},
        {u" 3659.999", u"10060.00"},
        // A remainder below 0.0001 counts as none.
        {u" 60.00001", u"       100.00"},
        {u" 3600.00005", u"10000.00"},
        {u" .00005", u"        0.00"},
        // A negative value is converted by its magnitude.
        {u"-65.5", u"       105.50"},
        {u"-3600", u"10000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.seconds));
        EXPECT_TEXT(Hms(c.seconds), c.hms);
    }
}

TEST(SecToHms, ResultReadsBackAsTheSameSeconds) {
    for (const char16_t* seconds : {u" 59.6", u" 3599.6", u" 3723.45", u" 7384.5", u" 359999999"}) {
        SCOPED_TRACE(Shown(seconds));
        EXPECT_TEXT(secondsTextOfHms(Hms(seconds)), seconds);
    }
}

TEST(SecToHms, RefusesMoreThanMaxSeconds) {
    for (const char16_t* seconds : {u" 359999999.5", u" 360000000", u" 1E+15"}) {
        SCOPED_TRACE(Shown(seconds));
        EXPECT_TEXT(Hms(seconds), u"none");
    }
}

TEST(SecToHms, AValueThatDoesNotFitShowsTheOverflowAndReleasesTheKeys) {
    // A seconds value beyond the largest duration, taken back to H:M:S.
    Engine e{kSeconds};
    e.Keys("3 6 0 0 0 0 0 0 0");
    ASSERT_TRUE(!e.c.perform(Command::SecondsMode, Gesture::MouseDown).ignored);
    EXPECT_MESSAGES(e, kOverflowMessage);
    EXPECT_TEXT(e.reg(0), u"            ");
    // The message box took the release: every face shows released again,
    // while the held key waits for the mouse.
    EXPECT_EQ(e.c.keypad()[Command::SecondsMode].face, Face::WideReleased);
    EXPECT_EQ(e.c.keypad().heldKey(), Command::SecondsMode);
}

}  // namespace
}  // namespace zandrel::test
