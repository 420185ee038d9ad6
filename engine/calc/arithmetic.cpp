#include "engine/calc/arithmetic.h"

#include "engine/calc/signed_seconds.h"
#include "engine/duration/hms_text.h"
#include "engine/number/number_text.h"

namespace zandrel {

namespace {

// A tiny seconds result keeps only as many mantissa digits as fit the
// display beside its exponent: the cut mantissa times 10 to the power of
// the exponent, that is the cut mantissa read with the exponent behind it.
ExactNumber shortenTiny(const ExactNumber& v) {
    const Text t = numberText(v);
    const std::size_t e = t.find(u"E-");
    if (e == Text::npos) return v;
    const ExactNumber keep = ExactNumber(16) + textValue(TextView(t).substr(e + 1));
    if (keep <= 0) return ExactNumber();  // exponent -16 or lower leaves no digit
    Text mantissa = t.substr(0, e);
    while (ExactNumber(static_cast<long>(mantissa.size())) > keep) mantissa.pop_back();
    return textValue(mantissa + t.substr(e));
}

}  // namespace

Evaluation evaluate(Operator op, const RegisterValue& first, const RegisterValue& second, Mode mode) {
    const ExactNumber x = signedSeconds(first.text, first.sign, formOf(mode));
    const ExactNumber y = signedSeconds(second.text, second.sign, formOf(mode));
    ExactNumber v;
    bool divisionByZero = false;
    switch (op) {
        case Operator::Add: v = x + y; break;
        case Operator::Subtract: v = x - y; break;
        case Operator::Multiply: v = x * y; break;
        case Operator::Divide:
            if (y.isZero()) divisionByZero = true;
            else v = x / y;
            break;
        case Operator::None:
        case Operator::Equals:
        case Operator::Percent:
        case Operator::Root:
        case Operator::Wrap: break;
    }
    // No infinity ever reaches a register text.
    if (!v.isFinite()) return {Outcome::Overflow, Text(), Sign::Unset};

    Text result;
    if (mode == Mode::Seconds) {
        v = shortenTiny(v);
        Text t = numberText(v.abs());
        constexpr std::size_t width = kSecondsWidth;
        if (t.size() > width + 1) {
            if (textValue(t) > 99999999999999L) return {Outcome::Overflow, Text(), Sign::Unset};
            // A cut inside the whole number would lose a digit of it: keep
            // every whole digit and drop the fraction instead.
            const std::size_t point = t.find(u'.');
            if (point != Text::npos && point > width) t.resize(point);
            else t.resize(width);
        }
        result = t;
    } else {
        if (v > kMaxSeconds) return {Outcome::Overflow, Text(), Sign::Unset};
        std::optional<Text> hms = hmsTextOfSeconds(roundedAsText(v.abs()));
        if (!hms) return {Outcome::DurationOverflow, Text(), signOf(v)};
        result = std::move(*hms);
    }
    return {divisionByZero ? Outcome::DivisionByZero : Outcome::Value, std::move(result), signOf(v)};
}

}  // namespace zandrel
