/*
 * Turns key presses into changes of one calculation state and a queue of things for the user to
 * see. Digits go into the current register; an operator makes the operand current, and the next
 * operator or = has combine work out the result, which goes to the accumulator. Texts hold
 * magnitudes in the mode's form with the sign beside them, so switching between seconds and H:M:S
 * rewrites the texts. show copies the current register and codes at the moment of the call, so
 * several steps set a code or register just for one show and change it right after.
 */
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
    RegisterValue& reg = state_.entry();
    // A unit entry is plain digits in seconds form, so it must not be fitted to the H:M:S width.
    const bool unitEntryShown = state_.mode == Mode::HmsUnit && state_.enteringUnit();
    // The H:M:S form shows the register fitted to its width, and the
    // register keeps the fitted text.
    if (state_.mode != Mode::Seconds && !unitEntryShown) fitRightInPlace(reg.text, kHmsWidth);
    state_.shown = {reg.text, reg.sign, state_.pendingOperator, state_.mode, unitEntryShown};
    if (state_.mode != Mode::Seconds) state_.lastHmsModeShown = state_.mode;
    // This can undo a reset of the flag made earlier in the same step, so a caller that needs it
    // false resets it after show or has enteredLength at 0 by then.
    if (state_.enteredLength > 0) state_.typedSinceOperator = true;
    report_.shown = true;
}

void Calculation::showState() { show(); }

// Leaves the mode, the separator and lastResultSign alone; combine counts on the last of these
// keeping its value through an overflow.
void Calculation::clearRegisters() {
    state_.accumulator.text = blanks(kSecondsWidth) + u"0";
    state_.operand.text = blanks(kSecondsWidth) + u"0";
    state_.entryRegister = Register::Accumulator;
    state_.unitReturnRegister = Register::Accumulator;
    state_.pendingOperator = Operator::None;
    state_.accumulator.sign = state_.operand.sign = state_.unitEntry.sign = Sign::Positive;
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
    state_.firstEntryNegated = false;
}

// clearRegisters comes after applyMode, so the registers end at 0 whatever the conversion in
// applyMode made of their earlier texts. modeBeforeSeconds is only provisional here: applyMode
// replaces it in seconds mode, and otherwise toggleSecondsMode does so on the way into seconds
// mode.
void Calculation::start(Mode mode) {
    state_.separator.text = kSeparatorText;
    state_.firstEntryNegated = false;
    state_.mode = mode;
    state_.modeBeforeSeconds = Mode::Seconds;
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
    const RegisterValue& reg = state_.reg(r);
    // The separator's text is a rule, not a duration, so it keeps the seconds layout in every
    // mode. Its sign is Unset, which the entry below records as Positive.
    const bool hmsLayout = r != Register::Separator && state_.mode != Mode::Seconds;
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

// The arguments may be registers of state_ itself, so evaluate has to finish before the overflow
// case clears them. Division by zero and a too large duration report a message but still pass on
// the evaluation's text and sign. A register overflow returns an empty text and leaves
// lastResultSign as it was.
Text Calculation::combine(Operator op, const RegisterValue& first, const RegisterValue& second) {
    Evaluation e = evaluate(op, first, second, state_.mode);
    switch (e.outcome) {
        case Outcome::Value: break;
        case Outcome::DivisionByZero: report(Message::DivisionByZero, true); break;
        case Outcome::DurationOverflow: report(Message::Overflow, true); break;
        case Outcome::Overflow:
            // Everything starts again from 0; the sign of the last result stays.
            reportOverflow(Message::Overflow);
            releaseKeys();
            state_.operand = {blanks(kSecondsWidth), Sign::Positive};
            return Text();
    }
    state_.lastResultSign = e.sign;
    return std::move(e.text);
}

void Calculation::toSecondsTexts() {
    state_.accumulator.text = secondsTextOfHms(state_.accumulator.text);
    state_.operand.text = secondsTextOfHms(state_.operand.text);
}

// Each register is converted on its own, so two values that do not fit give two messages. Signs
// stay, and the unit entry is left out because it is always typed in seconds form.
void Calculation::toHmsTexts() {
    state_.accumulator.text = hmsOrReport(textValue(state_.accumulator.text));
    state_.operand.text = hmsOrReport(textValue(state_.operand.text));
}

void Calculation::unitKeyBackOn() {
    if (state_.mode != Mode::Seconds) state_.typedSinceOperator = false;
}

void Calculation::pressDigit(int digit) {
    if (typeDigit(state_, digit)) show();
}

void Calculation::pressPoint() {
    typePoint(state_);
    show();
}

void Calculation::clearEntry() {
    // The qualified name is needed: inside the class, plain clearEntry finds this member, which
    // takes no argument.
    zandrel::clearEntry(state_);
    show();
}

// Handles three cases: a new operator in place of the last, a finished second number, and a first
// number. For 5 + 3 ×, the second case records 3 with ×, combines 5 and 3 under the pending +,
// shows 8 with ×, and leaves the operand current for the next number.
void Calculation::pressOperator(Operator op) {
    if (state_.entryRegister == Register::Operand) {
        if (state_.enteredLength == 0) {
            // A second operator key before a new number only replaces it.
            state_.pendingOperator = op;
            // The accumulator is current only for this show, so the display keeps the first
            // operand beside the new operator.
            state_.entryRegister = Register::Accumulator;
            report_.items.push_back(ReportItem::tapeOperator(op));
            show();
            state_.entryRegister = Register::Operand;
            return;
        }
        // Recorded before combine, because an overflow there overwrites the operand. The tape line
        // ends with the new operator, while combine still needs the old one.
        recordOnTape(Register::Operand, op);
        const Text result = combine(state_.pendingOperator, state_.accumulator, state_.operand);
        state_.accumulator = {result, state_.lastResultSign};
        state_.pendingOperator = op;
        state_.entryRegister = Register::Accumulator;
        show();
        state_.entryRegister = Register::Operand;
        state_.operand.text = blanks(12) + u"0";
    } else {
        // A minus before any number is a sign, not an operation. With 0 in the register it flips
        // the sign and the check below returns; digits typed next keep that sign, and
        // firstEntryNegated stops typePoint from setting it back to plus.
        if (op == Operator::Subtract && state_.enteredLength == 0 && state_.pendingOperator == Operator::None) {
            state_.entry().sign = negated(state_.entry().sign);
            state_.firstEntryNegated = true;
            show();
        }
        // An untouched 0 cannot start an operation, but a result of 0 after = can.
        if (state_.enteredLength <= 0 && state_.pendingOperator != Operator::Equals &&
            textValue(state_.entry().text) == 0)
            return;
        recordOnTape(state_.entryRegister, op);
        state_.pendingOperator = op;
        show();
        state_.entryRegister = Register::Operand;
        unitKeyBackOn();
    }
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
}

void Calculation::pressEquals() {
    if (state_.pendingOperator == Operator::Equals) return;
    recordOnTape(Register::Operand, Operator::Equals);
    // combine leaves the operand blank like this after an overflow; = then adds instead of
    // multiplying or dividing by a blank.
    if (state_.entry().text == blanks(kSecondsWidth)) state_.pendingOperator = Operator::Add;
    switch (state_.pendingOperator) {
        case Operator::Add:
        case Operator::Subtract:
        case Operator::Multiply:
        case Operator::Divide: {
            const Text result = combine(state_.pendingOperator, state_.accumulator, state_.operand);
            state_.accumulator = {result, state_.lastResultSign};
            break;
        }
        case Operator::None:
        case Operator::Equals:
        case Operator::Percent:
        case Operator::Root: break;
    }
    // Equals marks a finished result: another = returns at once, and the next digit or point turns
    // the code back to None to begin a new calculation.
    state_.pendingOperator = Operator::Equals;
    state_.entryRegister = Register::Accumulator;
    show();
    state_.firstEntryNegated = false;
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
    // A nonzero operand left here would be copied by copiedRegister in place of the result.
    state_.operand.text.clear();
    unitKeyBackOn();
    recordOnTape(Register::Accumulator, Operator::None);
    recordOnTape(Register::Separator, Operator::None);
}

// Turns the typed count into a duration and adds it to the register the entry began from. 1 with
// the hours key gives 3600 seconds; 30 with the minutes key then adds 1800, making 5400. The unit
// entry took that register's sign when typing began, so after minus one hour the 30 minutes lead
// to -5400, not -1800. kFactor is indexed by Unit and must keep its order.
void Calculation::pressUnit(Unit unit) {
    static constexpr long kFactor[3] = {3600, 60, 1};  // seconds per unit
    if (!state_.enteringUnit()) return;
    state_.unitEntry.text =
        hmsOrReport(roundedAsText(ExactNumber(kFactor[static_cast<int>(unit)]) * textValue(state_.unitEntry.text)));
    // The target must be current before combine, since entry() is both its first argument and
    // where the sum goes.
    state_.entryRegister = state_.unitReturnRegister;
    state_.unitReturnRegister = Register::Accumulator;
    const Text result = combine(Operator::Add, state_.entry(), state_.unitEntry);
    // After an overflow the evaluation has cleared entryRegister, so the
    // result lands in whatever register is current by then.
    state_.entry().text = result;
    // A length above 0 makes the sum count as a typed number, so a following operator accepts it.
    state_.enteredLength = static_cast<int>(state_.entry().text.size());
    state_.entry().sign = state_.lastResultSign;
    state_.unitEntry.sign = Sign::Positive;
    show();
    state_.unitEntry.text = blanks(kSecondsWidth);
}

// Multiplies the current value by 100, so 0.25 becomes 25, and drops any pending operation. After
// an overflow the remaining steps run on with the cleared 0, which is shown and recorded as the
// result.
void Calculation::pressPercent() {
    if (state_.mode != Mode::Seconds) return;
    const ExactNumber x = signedValue(state_.entry()) * 100;
    state_.entryRegister = Register::Accumulator;
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
    state_.accumulator = resultRegister(x);
    if (!x.isFinite() || state_.accumulator.text.size() > std::size_t{kSecondsWidth} + 1)
        reportOverflow(Message::PercentOverflow);
    state_.pendingOperator = Operator::Percent;
    show();
    // Percent had to stand for the show alone; Equals now makes the next digit start a new
    // calculation.
    state_.pendingOperator = Operator::Equals;
    state_.operand.text.clear();  // the dropped operation's operand must not come back
    recordOnTape(Register::Accumulator, Operator::Percent);
}

void Calculation::pressRoot() {
    if (state_.mode != Mode::Seconds) return;
    const ExactNumber v = signedValue(state_.entry());
    // No root fits a register: the key only shows pressed.
    if (v < 0 || !v.isFinite()) return;
    // Correctly rounded to the 15 digits of its number text.
    const ExactNumber x = squareRoot(v);
    state_.entryRegister = Register::Accumulator;
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
    state_.accumulator = resultRegister(x);
    Text& result = state_.accumulator.text;
    // Where percent reports an overflow, a root that is too long is shortened: the leading
    // character goes first, then whatever passes the register's width.
    if (result.size() > std::size_t{kSecondsWidth} + 1) result = result.substr(1, kSecondsWidth);
    state_.pendingOperator = Operator::Root;
    show();
    state_.pendingOperator = Operator::Equals;
    state_.operand.text.clear();
    recordOnTape(Register::Accumulator, Operator::Root);
}

// Only the form changes, not the value: 5400 seconds become one hour thirty minutes and back.
// enteredLength is kept as it was.
void Calculation::toggleSecondsMode() {
    if (state_.mode == Mode::Seconds) {
        state_.mode = state_.modeBeforeSeconds;
        toHmsTexts();
        state_.typedSinceOperator = false;
    } else {
        state_.modeBeforeSeconds = state_.mode;
        state_.mode = Mode::Seconds;
        toSecondsTexts();
    }
    show();
}

void Calculation::toggleUnitEntry() {
    if (state_.mode != Mode::HmsAuto) {
        state_.mode = Mode::HmsAuto;
        state_.typedSinceOperator = false;
        show();
    } else {
        // Here the flag is reset after show and ends false even with a number typed. The branch
        // above resets it first, so show sets it again while enteredLength is above 0.
        state_.mode = Mode::HmsUnit;
        show();
        state_.typedSinceOperator = false;
    }
}

void Calculation::applyMode() {
    // The registers come in the mode's form; from seconds mode the way back
    // leads to H:M:S-Auto.
    if (state_.mode == Mode::Seconds) {
        state_.modeBeforeSeconds = Mode::HmsAuto;
        toSecondsTexts();
    } else {
        toHmsTexts();
        state_.typedSinceOperator = false;
    }
    show();
    releaseKeys();
}

void Calculation::clearAll() {
    if (state_.pendingOperator != Operator::None) recordOnTape(Register::Separator, Operator::None);
    // A unit entry under way is finished as minutes first.
    if (state_.mode == Mode::HmsUnit) {
        // Queued ahead of pressUnit, so the key shows pressed before any overflow message from it.
        // pressUnit itself does nothing if no unit entry is under way.
        report_.items.push_back(ReportItem::unitKeyPressed(Unit::Minutes));
        pressUnit(Unit::Minutes);
    }
    // Cleared before applyMode, so the old values are not converted and cannot raise an overflow
    // message.
    clearRegisters();
    applyMode();
    show();
}

// Every line passes through seconds text, whatever its layout, and is then put in the current
// mode's form. enteredLength is set so that the value counts as typed. Nothing is shown here; the
// caller follows with showState.
void Calculation::recall(const TapeEntry& entry) {
    const Text sec = entry.layout == TapeLayout::Hms ? secondsTextOfHms(entry.text) : entry.text;
    RegisterValue& reg = state_.entry();
    reg.sign = entry.sign;
    if (state_.mode != Mode::Seconds) {
        const Text hms = hmsOrReport(textValue(sec));
        if (!hms.empty()) {
            reg.text = fitRight(hms, kHmsWidth);
            state_.enteredLength = static_cast<int>(hms.size());
        } else {
            reg.text = blanks(kHmsWidth);
            state_.enteredLength = static_cast<int>(sec.size());
        }
    } else {
        reg.text = fitRight(sec, kSecondsWidth);
        state_.enteredLength = static_cast<int>(sec.size());
    }
    // The recalled value is an entry, not a result: with Equals left standing, = would return at
    // once and the next digit would be taken as the start of a new calculation.
    if (state_.pendingOperator == Operator::Equals) state_.pendingOperator = Operator::None;
}

// After 5 + the operand is still 0, so the 5 is copied; once 3 is typed, the 3 is. A unit entry
// being typed is not considered.
const RegisterValue& Calculation::copiedRegister() const {
    return textValue(state_.operand.text) != 0 ? state_.operand : state_.accumulator;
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
    // Reads the register's digits as a plain number in every mode, where copiedSeconds reads H:M:S
    // digits as a duration. A negative zero is copied without its minus.
    Text text = numberText(v).substr(1);
    // The sign lives apart from the register text; a pasted value keeps it.
    if (chosen.sign == Sign::Negative && v != 0) text = u"-" + text;
    return text;
}

ExactNumber Calculation::copiedSeconds() const {
    const RegisterValue& chosen = copiedRegister();
    const ExactNumber magnitude = state_.mode == Mode::Seconds ? textValue(chosen.text) : secondsOfHms(chosen.text);
    return chosen.sign == Sign::Negative ? -magnitude : magnitude;
}

}  // namespace zandrel
