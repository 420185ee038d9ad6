#include "engine/calc/calculation.h"

#include <utility>

#include "engine/calc/arithmetic.h"
#include "engine/calc/entry.h"
#include "engine/duration/hms_text.h"
#include "engine/messages.h"
#include "engine/number/number_text.h"

namespace zandrel {

namespace {

// The value of a register: its text's value times its sign.
ExactNumber signedValue(const RegisterValue& r) { return textValue(r.text) * ExactNumber(factor(r.sign)); }

// Register texts hold magnitudes; the sign goes beside them.
RegisterValue resultRegister(const ExactNumber& x) { return {numberText(x.abs()), signOf(x)}; }

}  // namespace

Report Calculation::takeReport() { return std::exchange(report_, Report{}); }

void Calculation::report(Message message, bool keysReleased) {
    report_.items.push_back(ReportItem::showMessage(message));
    if (keysReleased) releaseKeys();
}

void Calculation::releaseKeys() { report_.items.push_back(ReportItem::keysReleased()); }

void Calculation::show() {
    RegisterValue& reg = s_.entry();
    const bool unitEntryShown = s_.mode == Mode::HmsUnit && s_.enteringUnit();
    // The H:M:S form shows the register fitted to its width, and the
    // register keeps the fitted text.
    if (s_.mode != Mode::Seconds && !unitEntryShown) fitRightInPlace(reg.text, kHmsWidth);
    s_.shown = {reg.text, reg.sign, s_.pendingOperator, s_.mode, unitEntryShown};
    if (s_.mode != Mode::Seconds) s_.lastHmsModeShown = s_.mode;
    if (s_.enteredLength > 0) s_.typedSinceOperator = true;
    report_.shown = true;
}

void Calculation::showState() { show(); }

void Calculation::clearRegisters() {
    s_.accumulator.text = blanks(kSecondsWidth) + u"0";
    s_.operand.text = blanks(kSecondsWidth) + u"0";
    s_.entryRegister = Register::Accumulator;
    s_.unitReturnRegister = Register::Accumulator;
    s_.pendingOperator = Operator::None;
    s_.accumulator.sign = s_.operand.sign = s_.unitEntry.sign = Sign::Positive;
    s_.enteredLength = 0;
    s_.hundredthsStage = HundredthsStage::NoPoint;
    s_.firstEntryNegated = false;
}

void Calculation::start(Mode mode) {
    s_.separator.text = kSeparatorText;
    s_.firstEntryNegated = false;
    s_.mode = mode;
    s_.modeBeforeSeconds = Mode::Seconds;
    applyMode();
    clearRegisters();
    show();
}

void Calculation::reportOverflow(Message message) {
    report(message, false);
    clearRegisters();
    show();
}

void Calculation::recordOnTape(Register r, Operator op) {
    const RegisterValue& reg = s_.reg(r);
    const bool hmsLayout = r != Register::Separator && s_.mode != Mode::Seconds;
    const TapeEntry entry{hmsLayout ? TapeLayout::Hms : TapeLayout::Seconds,
                          reg.sign == Sign::Negative ? Sign::Negative : Sign::Positive, reg.text};
    report_.items.push_back(ReportItem::tapeLine(entry, op));
}

Text Calculation::hmsOrReport(const ExactNumber& seconds) {
    std::optional<Text> hms = hmsTextOfSeconds(seconds);
    if (hms) return std::move(*hms);
    report(Message::Overflow, true);
    return Text();
}

Text Calculation::combine(Operator op, const RegisterValue& first, const RegisterValue& second) {
    Evaluation e = evaluate(op, first, second, s_.mode);
    switch (e.outcome) {
        case Outcome::Value: break;
        case Outcome::DivisionByZero: report(Message::DivisionByZero, true); break;
        case Outcome::DurationOverflow: report(Message::Overflow, true); break;
        case Outcome::Overflow:
            // Everything starts again from 0; the sign of the last result stays.
            reportOverflow(Message::Overflow);
            releaseKeys();
            s_.operand = {blanks(kSecondsWidth), Sign::Positive};
            return Text();
    }
    s_.lastResultSign = e.sign;
    return std::move(e.text);
}

void Calculation::toSecondsTexts() {
    s_.accumulator.text = secondsTextOfHms(s_.accumulator.text);
    s_.operand.text = secondsTextOfHms(s_.operand.text);
}

void Calculation::toHmsTexts() {
    s_.accumulator.text = hmsOrReport(textValue(s_.accumulator.text));
    s_.operand.text = hmsOrReport(textValue(s_.operand.text));
}

void Calculation::unitKeyBackOn() {
    if (s_.mode != Mode::Seconds) s_.typedSinceOperator = false;
}

void Calculation::pressDigit(int digit) {
    if (typeDigit(s_, digit)) show();
}

void Calculation::pressPoint() {
    typePoint(s_);
    show();
}

void Calculation::clearEntry() {
    zandrel::clearEntry(s_);
    show();
}

void Calculation::pressOperator(Operator op) {
    if (s_.entryRegister == Register::Operand) {
        if (s_.enteredLength == 0) {
            // A second operator key before a new number only replaces it.
            s_.pendingOperator = op;
            s_.entryRegister = Register::Accumulator;
            report_.items.push_back(ReportItem::tapeOperator(op));
            show();
            s_.entryRegister = Register::Operand;
            return;
        }
        recordOnTape(Register::Operand, op);
        const Text result = combine(s_.pendingOperator, s_.accumulator, s_.operand);
        s_.accumulator = {result, s_.lastResultSign};
        s_.pendingOperator = op;
        s_.entryRegister = Register::Accumulator;
        show();
        s_.entryRegister = Register::Operand;
        s_.operand.text = blanks(12) + u"0";
    } else {
        if (op == Operator::Subtract && s_.enteredLength == 0 && s_.pendingOperator == Operator::None) {
            s_.entry().sign = negated(s_.entry().sign);
            s_.firstEntryNegated = true;
            show();
        }
        if (s_.enteredLength <= 0 && s_.pendingOperator != Operator::Equals && textValue(s_.entry().text) == 0)
            return;
        recordOnTape(s_.entryRegister, op);
        s_.pendingOperator = op;
        show();
        s_.entryRegister = Register::Operand;
        unitKeyBackOn();
    }
    s_.enteredLength = 0;
    s_.hundredthsStage = HundredthsStage::NoPoint;
}

void Calculation::pressEquals() {
    if (s_.pendingOperator == Operator::Equals) return;
    recordOnTape(Register::Operand, Operator::Equals);
    if (s_.entry().text == blanks(kSecondsWidth)) s_.pendingOperator = Operator::Add;
    switch (s_.pendingOperator) {
        case Operator::Add:
        case Operator::Subtract:
        case Operator::Multiply:
        case Operator::Divide: {
            const Text result = combine(s_.pendingOperator, s_.accumulator, s_.operand);
            s_.accumulator = {result, s_.lastResultSign};
            break;
        }
        case Operator::None:
        case Operator::Equals:
        case Operator::Percent:
        case Operator::Root: break;
    }
    s_.pendingOperator = Operator::Equals;
    s_.entryRegister = Register::Accumulator;
    show();
    s_.firstEntryNegated = false;
    s_.enteredLength = 0;
    s_.hundredthsStage = HundredthsStage::NoPoint;
    s_.operand.text.clear();
    unitKeyBackOn();
    recordOnTape(Register::Accumulator, Operator::None);
    recordOnTape(Register::Separator, Operator::None);
}

void Calculation::pressUnit(Unit unit) {
    static constexpr long kFactor[3] = {3600, 60, 1};  // seconds per unit
    if (!s_.enteringUnit()) return;
    s_.unitEntry.text =
        hmsOrReport(roundedAsText(ExactNumber(kFactor[static_cast<int>(unit)]) * textValue(s_.unitEntry.text)));
    s_.entryRegister = s_.unitReturnRegister;
    s_.unitReturnRegister = Register::Accumulator;
    const Text result = combine(Operator::Add, s_.entry(), s_.unitEntry);
    // After an overflow the evaluation has cleared entryRegister, so the
    // result lands in whatever register is current by then.
    s_.entry().text = result;
    s_.enteredLength = static_cast<int>(s_.entry().text.size());
    s_.entry().sign = s_.lastResultSign;
    s_.unitEntry.sign = Sign::Positive;
    show();
    s_.unitEntry.text = blanks(kSecondsWidth);
}

void Calculation::pressPercent() {
    if (s_.mode != Mode::Seconds) return;
    const ExactNumber x = signedValue(s_.entry()) * 100;
    s_.entryRegister = Register::Accumulator;
    s_.enteredLength = 0;
    s_.hundredthsStage = HundredthsStage::NoPoint;
    s_.accumulator = resultRegister(x);
    if (!x.isFinite() || s_.accumulator.text.size() > std::size_t{kSecondsWidth} + 1)
        reportOverflow(Message::PercentOverflow);
    s_.pendingOperator = Operator::Percent;
    show();
    s_.pendingOperator = Operator::Equals;
    s_.operand.text.clear();  // the dropped operation's operand must not come back
    recordOnTape(Register::Accumulator, Operator::Percent);
}

void Calculation::pressRoot() {
    if (s_.mode != Mode::Seconds) return;
    const ExactNumber v = signedValue(s_.entry());
    // No root fits a register: the key only shows pressed.
    if (v < 0 || !v.isFinite()) return;
    // Correctly rounded to the 15 digits of its number text.
    const ExactNumber x = squareRoot(v);
    s_.entryRegister = Register::Accumulator;
    s_.enteredLength = 0;
    s_.hundredthsStage = HundredthsStage::NoPoint;
    s_.accumulator = resultRegister(x);
    Text& result = s_.accumulator.text;
    if (result.size() > std::size_t{kSecondsWidth} + 1) result = result.substr(1, kSecondsWidth);
    s_.pendingOperator = Operator::Root;
    show();
    s_.pendingOperator = Operator::Equals;
    s_.operand.text.clear();
    recordOnTape(Register::Accumulator, Operator::Root);
}

void Calculation::toggleSecondsMode() {
    if (s_.mode == Mode::Seconds) {
        s_.mode = s_.modeBeforeSeconds;
        toHmsTexts();
        s_.typedSinceOperator = false;
    } else {
        s_.modeBeforeSeconds = s_.mode;
        s_.mode = Mode::Seconds;
        toSecondsTexts();
    }
    show();
}

void Calculation::toggleUnitEntry() {
    if (s_.mode != Mode::HmsAuto) {
        s_.mode = Mode::HmsAuto;
        s_.typedSinceOperator = false;
        show();
    } else {
        s_.mode = Mode::HmsUnit;
        show();
        s_.typedSinceOperator = false;
    }
}

void Calculation::applyMode() {
    // The registers come in the mode's form; from seconds mode the way back
    // leads to H:M:S-Auto.
    if (s_.mode == Mode::Seconds) {
        s_.modeBeforeSeconds = Mode::HmsAuto;
        toSecondsTexts();
    } else {
        toHmsTexts();
        s_.typedSinceOperator = false;
    }
    show();
    releaseKeys();
}

void Calculation::clearAll() {
    if (s_.pendingOperator != Operator::None) recordOnTape(Register::Separator, Operator::None);
    // A unit entry under way is finished as minutes first.
    if (s_.mode == Mode::HmsUnit) {
        report_.items.push_back(ReportItem::unitKeyPressed(Unit::Minutes));
        pressUnit(Unit::Minutes);
    }
    clearRegisters();
    applyMode();
    show();
}

void Calculation::recall(const TapeEntry& entry) {
    const Text sec = entry.layout == TapeLayout::Hms ? secondsTextOfHms(entry.text) : entry.text;
    RegisterValue& reg = s_.entry();
    reg.sign = entry.sign;
    if (s_.mode != Mode::Seconds) {
        const Text hms = hmsOrReport(textValue(sec));
        if (!hms.empty()) {
            reg.text = fitRight(hms, kHmsWidth);
            s_.enteredLength = static_cast<int>(hms.size());
        } else {
            reg.text = blanks(kHmsWidth);
            s_.enteredLength = static_cast<int>(sec.size());
        }
    } else {
        reg.text = fitRight(sec, kSecondsWidth);
        s_.enteredLength = static_cast<int>(sec.size());
    }
    if (s_.pendingOperator == Operator::Equals) s_.pendingOperator = Operator::None;
}

const RegisterValue& Calculation::copiedRegister() const {
    return textValue(s_.operand.text) != 0 ? s_.operand : s_.accumulator;
}

Text Calculation::clipboardText() const {
    const RegisterValue& chosen = copiedRegister();
    const ExactNumber v = textValue(chosen.text);
    if (!v.isFinite()) {
        // A typed exponent beyond any number: copy what the display shows.
        Text shown;
        for (char16_t ch : chosen.text)
            if (ch != u' ') shown.push_back(ch);
        return chosen.sign == Sign::Negative ? u"-" + shown : shown;
    }
    Text text = numberText(v).substr(1);
    // The sign lives apart from the register text; a pasted value keeps it.
    if (chosen.sign == Sign::Negative && v != 0) text = u"-" + text;
    return text;
}

ExactNumber Calculation::copiedSeconds() const {
    const RegisterValue& chosen = copiedRegister();
    const ExactNumber magnitude = s_.mode == Mode::Seconds ? textValue(chosen.text) : secondsOfHms(chosen.text);
    return chosen.sign == Sign::Negative ? -magnitude : magnitude;
}

}  // namespace zandrel
