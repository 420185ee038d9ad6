#include "engine/duration/hms_text.h"

#include <algorithm>

#include "engine/number/number_text.h"

namespace zandrel {

namespace {

// An H:M:S text fitted to kHmsWidth, kept on the stack.
struct FittedHms {
    explicit FittedHms(TextView text) {
        const std::size_t pad = text.size() < kHmsWidth ? kHmsWidth - text.size() : 0;
        std::fill_n(chars, pad, u' ');
        std::copy(text.end() - (kHmsWidth - pad), text.end(), chars + pad);
    }
    char16_t chars[kHmsWidth];
};

// Fields of an H:M:S text read by its last 12 characters.
ExactNumber field(const FittedHms& fitted, std::size_t first, std::size_t count) {
    return textValue(TextView(fitted.chars + first, count));
}

Text withoutFirst(const Text& t) { return t.empty() ? t : t.substr(1); }

// The seconds field from the number text of r (blank dropped): two digits,
// a point and two digits, hundredths cut.
Text secondsField(const Text& digits) {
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

ExactNumber secondsOfHms(TextView hms) {
    const FittedHms t(hms);
    const ExactNumber sec = field(t, 7, 5);
    const ExactNumber ms = (field(t, 5, 2) * 60).roundHalfEven();
    const ExactNumber hs = (field(t, 0, 5) * 3600).roundHalfEven();
    return (sec + ms) + hs;
}

Text secondsTextOfHms(TextView hms) { return numberText(secondsOfHms(hms)); }

std::optional<Text> hmsTextOfSeconds(const ExactNumber& seconds) {
    // A negative value (only a percent text could carry one) by its magnitude.
    const ExactNumber a = seconds.abs();
    if (a > kMaxSeconds) return std::nullopt;
    const ExactNumber h = a.floorDividedBy(3600);
    const Text hours = h.isZero() ? blanks(6) : withoutFirst(numberText(h));
    const ExactNumber afterHours = a - h * 3600;
    const ExactNumber m = afterHours.floorDividedBy(60);
    Text minutes;
    if (!h.isZero()) {
        minutes = withoutFirst(numberText(m));
        if (minutes.size() < 2) minutes = u"0" + minutes;
    } else if (!m.isZero()) {
        minutes = fitRight(withoutFirst(numberText(m)), 2);
    } else {
        minutes = blanks(2);
    }
    ExactNumber r = afterHours - m * 60;
    // A remainder this small is written in exponent form; its hundredths are 0.
    if (r > 0 && r < ExactNumber::decimal(1, -4)) r = 0;
    // Rounding up to hundredths, read off the number text: on the exact
    // remainder this is rounding half up.
    Text rt = numberText(r);
    const std::size_t point = rt.find(u'.');
    if (point != Text::npos && rt.size() >= point + 4 && rt[point + 3] >= u'5' && rt[point + 3] <= u'9') {
        r += ExactNumber::decimal(1, -2);
        rt = numberText(r);
    }
    Text secondsText = secondsField(withoutFirst(rt));
    if (h.isZero() && m.isZero() && r < 10) secondsText = secondsText.substr(1);
    return hours + minutes + secondsText;
}

void appendHmsForm(Text& out, TextView hms) {
    // hhhhh°mm’ss.hh”: the marks go in behind the hours, minutes and seconds.
    const std::size_t start = out.size();
    out.reserve(start + kHmsWidth + 3);
    appendFitRight(out, hms, kHmsWidth);
    out.insert(start + 12, 1, u'”');
    out.insert(start + 7, 1, u'’');
    out.insert(start + 5, 1, u'°');
}

ExactNumber withinADay(const ExactNumber& seconds) {
    return seconds - ExactNumber(kSecondsPerDay) * seconds.floorDividedBy(kSecondsPerDay);
}

}  // namespace zandrel
