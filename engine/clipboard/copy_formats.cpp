/*
 * Turns an exact number of seconds into one of six text forms. copyText turns away a value that is
 * not finite and then picks the writer, so the helpers behind it take a finite value for granted.
 * The duration and the days form share one rounding to whole hundredths and work in integers from
 * there, while the time of day drops its fraction. The decimal forms end in exactDecimalText,
 * which yields an empty text when the expansion does not terminate.
 */
#include "engine/clipboard/copy_formats.h"

#include <gmpxx.h>

#include <algorithm>

#include "engine/duration/hms_text.h"

namespace zandrel {

namespace {

// Writes the last two digits of v only, so callers reduce v below 100 first; 7 comes out as "07".
void appendTwoDigits(std::string& out, unsigned long v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

// ":MM:SS.hh" of the hundredths within an hour.
void appendMinutesSecondsHundredths(std::string& out, unsigned long rest) {
    out += ':';
    appendTwoDigits(out, rest / 6000);
    out += ':';
    appendTwoDigits(out, rest / 100 % 60);
    out += '.';
    appendTwoDigits(out, rest % 100);
}

// The magnitude in whole hundredths, halves up, as the display rounds
// seconds mode's decimals when it shows them in H:M:S: one value, one
// duration.
mpz_class totalHundredths(const ExactNumber& seconds) {
    // Adding 0.5 before the floor rounds halves up: 0.125 seconds is 12.5 hundredths, then 13.
    // Taking the magnitude first makes -0.125 round alike. A floored value has denominator 1, so
    // its numerator is the whole number.
    return (seconds.abs() * 100 + ExactNumber::decimal(5, -1)).floor().rational().get_num();
}

std::string durationText(const ExactNumber& seconds) {
    const mpz_class total = totalHundredths(seconds);
    const mpz_class hours = total / 360000;
    // The sign follows the rounded total: -0.004 rounds to 0 hundredths and is written without a
    // minus.
    std::string out = seconds.sign() < 0 && total != 0 ? "-" : "";
    out += hours.get_str();
    appendMinutesSecondsHundredths(out, mpz_class(total % 360000).get_ui());
    return out;
}

std::string timeOfDayText(const ExactNumber& seconds) {
    // Dropped, not rounded: 23:59:59.99 is still 23:59:59, never 24:00:00.
    const unsigned long whole = mpz_class(withinADay(seconds).floor().rational().get_num()).get_ui();
    std::string out;
    appendTwoDigits(out, whole / 3600);
    out += ':';
    appendTwoDigits(out, whole / 60 % 60);
    out += ':';
    appendTwoDigits(out, whole % 60);
    return out;
}

std::string daysAndTimeText(const ExactNumber& seconds) {
    constexpr unsigned long kHundredthsPerDay = 100 * kSecondsPerDay;
    const mpz_class total = totalHundredths(seconds);
    // The rounded total decides, so 86399.995 seconds already reads "1d 00:00:00.00".
    if (total < kHundredthsPerDay) return durationText(seconds);
    const mpz_class days = total / kHundredthsPerDay;
    const unsigned long rest = mpz_class(total % kHundredthsPerDay).get_ui();
    std::string out = seconds.sign() < 0 ? "-" : "";
    out += days.get_str();
    out += "d ";
    appendTwoDigits(out, rest / 360000);
    appendMinutesSecondsHundredths(out, rest % 360000);
    return out;
}

// value / divisor, rounded half to even to 6 decimals.
std::string decimalText(const ExactNumber& seconds, long divisor) {
    // Rounding to whole millionths first guarantees a terminating expansion: 780 seconds in hours
    // is 216666.67 millionths, so 216667, written "0.216667".
    const ExactNumber millionths = (seconds * 1000000 / divisor).roundHalfEven();
    return exactDecimalText(millionths / 1000000);
}

}  // namespace

std::string exactDecimalText(const ExactNumber& x) {
    if (!x.isFinite()) return {};
    const mpq_class q = x.rational();
    // A terminating expansion has a denominator of 2s and 5s only; the
    // larger count of the two is the number of decimals.
    mpz_class rest = q.get_den();
    long twos = 0, fives = 0;
    while (mpz_divisible_ui_p(rest.get_mpz_t(), 2)) rest /= 2, ++twos;
    while (mpz_divisible_ui_p(rest.get_mpz_t(), 5)) rest /= 5, ++fives;
    // Another prime factor is left, as in 1/3: no finite decimal text exists.
    if (rest != 1) return {};
    const long decimals = std::max(twos, fives);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(decimals));
    // For 5415.5, which is 10831/2, decimals is 1 and scale 10, so the numerator is 10831 * 5 =
    // 54155 and the point goes before its last digit.
    const mpz_class numerator = abs(q.get_num()) * (scale / q.get_den());
    std::string digits = numerator.get_str();
    // Pads so that a digit stands before the point: 0.05 has the digits "5" and 2 decimals,
    // becomes "005" and splits into "0" and "05".
    if (static_cast<long>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size() + 1, '0');
    std::string out = q < 0 ? "-" : "";
    if (decimals == 0) return out + digits;
    const std::size_t point = digits.size() - static_cast<std::size_t>(decimals);
    std::string fraction = digits.substr(point);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    out += digits.substr(0, point);
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string copyText(CopyFormat format, const ExactNumber& seconds) {
    if (!seconds.isFinite()) return {};
    switch (format) {
        case CopyFormat::Duration: return durationText(seconds);
        case CopyFormat::Seconds: return exactDecimalText(seconds);
        case CopyFormat::Hours: return decimalText(seconds, 3600);
        case CopyFormat::Minutes: return decimalText(seconds, 60);
        case CopyFormat::TimeOfDay: return timeOfDayText(seconds);
        case CopyFormat::DaysAndTime: return daysAndTimeText(seconds);
    }
    return {};
}

}  // namespace zandrel
