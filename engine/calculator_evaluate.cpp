// The one place where two register values are combined.
#include <cmath>

#include "engine/calculator.h"

namespace zandrel {

void Calculator::reportOverflow(const Text& message) {
    ports_.messages.showMessage(message);
    clearRegisters();
    renderDisplay();
}

namespace {

// A tiny seconds result keeps only as many mantissa digits as fit the
// display beside its exponent.
double ShortenTiny(double v) {
    const Text t = numberText(v);
    const std::size_t e = t.find(u"E-");
    if (e == Text::npos) return v;
    const double exponent = textValue(TextView(t).substr(e + 1));
    const double keep = 16 + exponent;
    if (keep <= 0) return 0;  // exponent -16 or lower leaves no digit
    Text mantissa = t.substr(0, e);
    if (mantissa.size() > keep) mantissa.resize(static_cast<std::size_t>(keep));
    return textValue(mantissa) * std::pow(10.0, exponent);
}

}  // namespace

Text Calculator::Calculate(std::int16_t op, Text text0, Text text1, std::int16_t sign0,
                           std::int16_t sign1) {
    const bool seconds = s.mode != 0 && s.mode != 2;
    double x, y;
    if (seconds) {
        x = textValue(text0) * sign0;
        y = textValue(text1) * sign1;
    } else {
        x = textValue(hmsToSeconds(text0)) * sign0;
        y = textValue(hmsToSeconds(text1)) * sign1;
    }
    double v = 0;
    switch (op) {
        case 1: v = x + y; break;
        case 2: v = x - y; break;
        case 3: v = x * y; break;
        case 4:
            if (y == 0) {
                ports_.messages.showMessage(u"ゼロによる割り算が実行されました");
                pad.releaseAllKeys();
                v = 0;
            } else {
                v = x / y;
            }
            break;
        default: break;
    }

    auto overflow = [&] {
        reportOverflow(u"桁あふれです");
        pad.releaseAllKeys();
        s.registerSigns[1] = 1;
        s.registers[1] = blanks(s.secondsWidth);
        return Text();
    };
    // No infinity ever reaches a register text.
    if (!std::isfinite(v)) return overflow();

    Text result;
    if (seconds) {
        v = ShortenTiny(v);
        Text t = numberText(std::fabs(v));
        const std::size_t width = static_cast<std::size_t>(s.secondsWidth);
        if (t.size() > width + 1) {
            if (textValue(t) > 99999999999999.0) return overflow();
            // A cut inside the whole number would lose a digit of it: keep
            // every whole digit and drop the fraction instead.
            const std::size_t point = t.find(u'.');
            if (point != Text::npos && point > width) t.resize(point);
            else t.resize(width);
        }
        result = t;
    } else {
        Text t = numberText(std::fabs(v));
        if (v > s.maxSeconds) return overflow();
        result = secondsToHms(t);
    }
    s.lastResultSign = v < 0 ? -1 : 1;
    return result;
}

}  // namespace zandrel
