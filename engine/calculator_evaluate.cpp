// The one place where two register values are combined.
#include "engine/calculator.h"
#include "engine/messages.h"

namespace zandrel {

void Calculator::reportOverflow(Message message) {
    ports_.messages.showMessage(message);
    clearRegisters();
    renderDisplay();
}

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

// The value of a register: its text's value times its sign.
ExactNumber signedValue(const ExactNumber& value, Sign sign) { return value * ExactNumber(factor(sign)); }

}  // namespace

Text Calculator::evaluate(Operator op, const RegisterValue& first, const RegisterValue& second) {
    const bool seconds = s.mode == Mode::Seconds;
    ExactNumber x, y;
    if (seconds) {
        x = signedValue(textValue(first.text), first.sign);
        y = signedValue(textValue(second.text), second.sign);
    } else {
        // The value of each register's seconds text.
        x = signedValue(numberTextValue(hmsSeconds(first.text)), first.sign);
        y = signedValue(numberTextValue(hmsSeconds(second.text)), second.sign);
    }
    ExactNumber v;
    switch (op) {
        case Operator::Add: v = x + y; break;
        case Operator::Subtract: v = x - y; break;
        case Operator::Multiply: v = x * y; break;
        case Operator::Divide:
            if (y.isZero()) {
                ports_.messages.showMessage(Message::DivisionByZero);
                pad.releaseAllKeys();
            } else {
                v = x / y;
            }
            break;
        default: break;
    }

    auto overflow = [&] {
        reportOverflow(Message::Overflow);
        pad.releaseAllKeys();
        s.registers[Register::Operand] = {blanks(kSecondsWidth), Sign::Positive};
        return Text();
    };
    // No infinity ever reaches a register text.
    if (!v.isFinite()) return overflow();

    Text result;
    if (seconds) {
        v = shortenTiny(v);
        Text t = numberText(v.abs());
        constexpr std::size_t width = kSecondsWidth;
        if (t.size() > width + 1) {
            if (textValue(t) > 99999999999999L) return overflow();
            // A cut inside the whole number would lose a digit of it: keep
            // every whole digit and drop the fraction instead.
            const std::size_t point = t.find(u'.');
            if (point != Text::npos && point > width) t.resize(point);
            else t.resize(width);
        }
        result = t;
    } else {
        if (v > kMaxSeconds) return overflow();
        result = secondsValueToHms(numberTextValue(v.abs()));
    }
    s.lastResultSign = signOf(v);
    return result;
}

}  // namespace zandrel
