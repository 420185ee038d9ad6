#include "engine/number/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zandrel {

Text settingNumberText(double x) {
    // A double is an exact binary fraction, so its number text is that of
    // the exact value it holds.
    if (std::isnan(x)) return numberText(ExactNumber::undefined());
    if (std::isinf(x)) return numberText(ExactNumber::infinity(x < 0));
    return numberText(ExactNumber::fromRational(mpq_class(x)));
}

double settingTextValue(TextView t) {
    // The double nearest to the number as it is spelt (from_chars rounds
    // correctly and never looks at the locale).
    const NumberSpelling spelt = spellNumber(t);
    const double sign = spelt.negative ? -1.0 : 1.0;
    if (spelt.digits.empty()) return sign * 0.0;
    if (spelt.lead > 309) return sign * HUGE_VAL;
    if (spelt.lead < -325) return sign * 0.0;
    const std::string spelling = spelt.digits + "e" + std::to_string(spelt.scale);
    double v = 0;
    const auto res = std::from_chars(spelling.data(), spelling.data() + spelling.size(), v);
    if (res.ec == std::errc::result_out_of_range) v = spelt.lead < 0 ? 0.0 : HUGE_VAL;
    return sign * v;
}

Text numberText(const ExactNumber& x) { return formatNumber(x); }

ExactNumber textValue(TextView t) { return readNumber(t); }

ExactNumber roundedAsText(const ExactNumber& x) {
    // A short decimal's text spells it exactly: no need to write and read it.
    return x.isShortDecimal() ? x : textValue(numberText(x));
}

Text fitRight(TextView t, std::size_t n) {
    Text out;
    appendFitRight(out, t, n);
    return out;
}

void appendFitRight(Text& out, TextView t, std::size_t n) {
    if (t.size() >= n) {
        out += t.substr(t.size() - n);
    } else {
        out.append(n - t.size(), u' ');
        out += t;
    }
}

void fitRightInPlace(Text& t, std::size_t n) {
    if (t.size() >= n) t.erase(0, t.size() - n);
    else t.insert(0, n - t.size(), u' ');
}

}  // namespace zandrel
