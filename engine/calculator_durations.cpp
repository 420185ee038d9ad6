// H:M:S texts and seconds texts, both ways.
#include <cmath>

#include "engine/calculator.h"

namespace zandrel {

namespace {

// Fields of an H:M:S text read by its last 12 characters.
double Field(const Text& fitted, std::size_t first, std::size_t count) {
    return textValue(TextView(fitted).substr(first, count));
}

// The largest whole number n with unit * n not above a (a >= 0).
double WholeUnits(double a, double unit) {
    double n = std::floor(a / unit);
    while (n > 0 && unit * n > a) n -= 1;
    while (unit * (n + 1) <= a) n += 1;
    return n;
}

Text WithoutFirst(const Text& t) { return t.empty() ? t : t.substr(1); }

// The seconds field from the number text of r (blank dropped): two digits,
// a point and two digits, hundredths cut.
Text SecondsField(const Text& digits) {
    std::size_t point = digits.find(u'.');
    if (point == Text::npos) {
        Text f = digits + u".00";
        if (f.size() == 4) f = u"0" + f;
        return f;
    }
    Text f;
    if (point == 0) f = u"00" + digits + u"0";
    else if (point == 1) f = u"0" + digits + u"0";
    else f = digits + u"0";
    return f.substr(0, 5);
}

}  // namespace

Text Calculator::hmsToSeconds(TextView text) const {
    const Text t = fitRight(text, static_cast<std::size_t>(s.hmsWidth > 0 ? s.hmsWidth : 12));
    const double sec = Field(t, 7, 5);
    const double ms = std::nearbyint(Field(t, 5, 2) * 60);    // halves to even
    const double hs = std::nearbyint(Field(t, 0, 5) * 3600);
    return numberText((sec + ms) + hs);
}

Text Calculator::secondsToHms(Text& text) {
    // A negative value (only a percent text could carry one) by its magnitude.
    const double a = std::fabs(textValue(text));
    if (a > s.maxSeconds) {
        ports_.messages.showMessage(u"桁あふれです");
        pad.releaseAllKeys();
        return Text();
    }
    const double h = WholeUnits(a, 3600);
    const Text hours = h == 0 ? blanks(6) : WithoutFirst(numberText(h));
    const double m = WholeUnits(a - 3600 * h, 60);
    Text minutes;
    if (h != 0) {
        minutes = WithoutFirst(numberText(m));
        if (minutes.size() < 2) minutes = u"0" + minutes;
    } else if (m != 0) {
        minutes = fitRight(WithoutFirst(numberText(m)), 2);
    } else {
        minutes = blanks(2);
    }
    double r = (a - 3600 * h) - 60 * m;
    // A remainder this small is written in exponent form; its hundredths are 0.
    if (r > 0 && r < 0.0001) r = 0;
    // Rounding up to hundredths, read off the number text.
    const Text rt = numberText(r);
    const std::size_t point = rt.find(u'.');
    if (point != Text::npos && rt.size() >= point + 4 && rt[point + 3] >= u'5' && rt[point + 3] <= u'9')
        r += 0.01;
    Text seconds = SecondsField(WithoutFirst(numberText(r)));
    if (h == 0 && m == 0 && r < 10) seconds = seconds.substr(1);
    text = hours + minutes + seconds;
    return text;
}

}  // namespace zandrel
