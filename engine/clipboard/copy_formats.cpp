/*
 * Writes a number of seconds as text in one of four forms, using exact rational arithmetic instead
 * of floating point. copyText turns away values that are not finite and picks the form. Hours and
 * minutes are rounded first and then share exactDecimalText with the seconds form, while a
 * duration is built from whole hundredths.
 */
#include "engine/clipboard/copy_formats.h"

#include <gmpxx.h>

#include <algorithm>

namespace zandrel {

namespace {

// Takes 0 to 99; higher digits would be dropped.
void appendTwoDigits(std::string& out, unsigned long v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

std::string durationText(const ExactNumber& seconds) {
    // Rounding before the split lets a carry reach every field: 59.996 seconds become 6000
    // hundredths and give 0:01:00.00.
    const ExactNumber hundredths = (seconds.abs() * 100).roundHalfEven();
    const mpz_class total = hundredths.rational().get_num();
    const mpz_class hours = total / 360000;
    const unsigned long rest = mpz_class(total % 360000).get_ui();
    // A negative value that rounds to zero, such as -0.004, gets no minus.
    std::string out = seconds.sign() < 0 && total != 0 ? "-" : "";
    out += hours.get_str();
    out += ':';
    appendTwoDigits(out, rest / 6000);
    out += ':';
    appendTwoDigits(out, rest / 100 % 60);
    out += '.';
    appendTwoDigits(out, rest % 100);
    return out;
}

// value / divisor, rounded half to even to 6 decimals.
std::string decimalText(const ExactNumber& seconds, long divisor) {
    // 780 seconds in hours are 216666.67 millionths, rounded to 216667 and written as 0.216667.
    // The rounding also guarantees an expansion that ends.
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
    // Another prime factor is left, as in 1/3, so no finite decimal text exists.
    if (rest != 1) return {};
    const long decimals = std::max(twos, fives);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(decimals));
    // The denominator divides the scale, so this is exact: 10831/2 has one decimal and becomes
    // 54155, later split into 5415.5.
    const mpz_class numerator = abs(q.get_num()) * (scale / q.get_den());
    std::string digits = numerator.get_str();
    // Pads so that one digit remains before the point: 1/40 has three decimals and the digits 25,
    // which become 0025 and then 0.025.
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
    }
    return {};
}

}  // namespace zandrel
