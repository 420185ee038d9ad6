/*
 * Runs the keypad of a time and seconds calculator as steps over one shared state: digits build up
 * a register, an operator or = combines two registers, and each step appends what the user should
 * see to a report that takeReport() hands over. The display is made from a record that show()
 * copies from the current register, so steps often make a register or operator current just for
 * that call and change it again afterwards. Register texts must be in the form the mode calls for,
 * and their signs are kept apart. Steps that change registers or mode first end the number being
 * typed, because Backspace restores the state from before that number and types it again.
 */
#include "engine/calc/calculation.h"

#include <utility>

#include "engine/calc/arithmetic.h"
#include "engine/calc/entry.h"
#include "engine/calc/signed_seconds.h"
#include "engine/duration/hms_text.h"
#include "engine/messages.h"
#include "engine/number/number_text.h"

namespace zandrel {

namespace {

// Register texts hold magnitudes; the sign goes beside them.
RegisterValue resultRegister(const ExactNumber& x) { return {numberText(x.abs()), signOf(x)}; }

bool sameRegister(const RegisterValue& a, const RegisterValue& b) { return a.text == b.text && a.sign == b.sign; }

// Whether a key typed changed what typing changes: a digit beyond what the
// entry takes changes nothing, and Backspace then has nothing of it to take.
bool sameEntry(const CalculationState& a, const CalculationState& b) {
    // The fields that show() writes for the display and the Auto/Unit key are left out. A point
    // key runs show() even where it changes nothing else, and must not count as typed for that
    // alone.
    return sameRegister(a.accumulator, b.accumulator) && sameRegister(a.operand, b.operand) &&
           sameRegister(a.unitEntry, b.unitEntry) && a.entryRegister == b.entryRegister &&
           a.unitReturnRegister == b.unitReturnRegister && a.pendingOperator == b.pendingOperator &&
           a.enteredLength == b.enteredLength && a.hundredthsStage == b.hundredthsStage &&
           a.firstEntryNegated == b.firstEntryNegated;
}

}  // namespace

// Items pile up over several steps until this call. The exchange leaves an empty report, so
// nothing is acted on twice.
Report Calculation::takeReport() { return std::exchange(report_, Report{}); }

void Calculation::report(Message message, bool keysReleased) {
    report_.items.push_back(ReportItem::showMessage(message));
    if (keysReleased) releaseKeys();
}

void Calculation::releaseKeys() { report_.items.push_back(ReportItem::keysReleased()); }

// Copies the current register, with the operator and mode of this moment, into the display record.
// Later changes to the state do not reach the display until the next call, so callers set what is
// to be seen before it and the state for the next key after it.
void Calculation::show() {
    RegisterValue& reg = state_.entry();
    const bool unitEntryShown = state_.mode == Mode::HmsUnit && state_.enteringUnit();
    // The H:M:S form shows the register fitted to its width, and the
    // register keeps the fitted text.
    if (state_.mode != Mode::Seconds && !unitEntryShown) fitRightInPlace(reg.text, kHmsWidth);
    state_.shown = {reg.text, reg.sign, state_.pendingOperator, state_.mode, unitEntryShown};
    if (state_.mode != Mode::Seconds) state_.lastHmsModeShown = state_.mode;
    // A caller that wants the Auto/Unit key on again must reset this flag after show(), or set
    // enteredLength to 0 before it.
    if (state_.enteredLength > 0) state_.typedSinceOperator = true;
    report_.shown = true;
}

void Calculation::showState() { show(); }

// Both texts are set to 0 in the seconds width, whatever the mode; show() fits the current one to
// the H:M:S width. The mode, lastResultSign and the text of the unit entry stay as they are.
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

void Calculation::start(Mode mode) {
    endTyping();
    state_.separator.text = kSeparatorText;
    state_.firstEntryNegated = false;
    state_.mode = mode;
    state_.modeBeforeSeconds = Mode::Seconds;
    // applyMode() converts whatever texts are there by the mode just set, so the mode comes first.
    // The registers are cleared after it, and the last show() replaces the display it recorded.
    applyMode();
    clearRegisters();
    show();
}

void Calculation::reportOverflow(Message message) {
    report(message, false);
    clearRegisters();
    show();
}

// Takes the register as it stands now, so an operand has to be recorded before combine(), which
// may clear the registers on an overflow. The operator is passed in, since the one for the line is
// often not the pending one.
void Calculation::recordOnTape(Register r, Operator op) {
    const RegisterValue& reg = state_.reg(r);
    const bool separator = r == Register::Separator;
    // The separator is laid out as seconds whatever the mode.
    const TapeEntry entry{separator ? ValueForm::Seconds : formOf(state_.mode), shownSign(reg.sign), reg.text};
    report_.items.push_back(
        ReportItem::tapeLine({separator ? TapeLineKind::Separator : TapeLineKind::Value, entry, op}));
}

Text Calculation::hmsOrReport(const ExactNumber& seconds) {
    std::optional<Text> hms = hmsTextOfSeconds(seconds);
    if (hms) return std::move(*hms);
    report(Message::Overflow, true);
    return Text();
}

// Callers read lastResultSign after this call to pair it with the text returned. Division by zero
// is reported but still yields a 0 with its sign, and a negative duration that is too large yields
// an empty text with the negative sign. On Overflow the function returns early, so the sign of the
// previous result goes with the empty text.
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

// Converts texts only; the signs hold in both forms. The unit entry is left out because it is
// typed as a plain number in H:M:S mode too.
void Calculation::toSecondsTexts() {
    state_.accumulator.text = secondsTextOfHms(state_.accumulator.text);
    state_.operand.text = secondsTextOfHms(state_.operand.text);
}

// Expects both texts in seconds form. Each is converted by itself, so one that cannot fit becomes
// empty and is reported while the other is still converted.
void Calculation::toHmsTexts() {
    state_.accumulator.text = hmsOrReport(textValue(state_.accumulator.text));
    state_.operand.text = hmsOrReport(textValue(state_.operand.text));
}

void Calculation::unitKeyBackOn() {
    if (state_.mode != Mode::Seconds) state_.typedSinceOperator = false;
}

// Serves new keys and the replay in backspace() alike. It must leave typing_ alone, because
// backspace() calls it while looping over typing_->keys.
void Calculation::type(int key) {
    if (key == kPointKey) {
        typePoint(state_);
        show();
    } else if (typeDigit(state_, key)) {
        show();
    }
}

void Calculation::pressDigit(int digit) {
    CalculationState before = state_;
    type(digit);
    if (sameEntry(before, state_)) return;
    // The state from before the first key that changed something is kept; later keys drop their
    // copy. After 1, 2 and a digit the entry refuses, the keys are 1 and 2, so Backspace takes
    // back the 2.
    if (!typing_) typing_ = TypedNumber{std::move(before), {}};
    typing_->keys.push_back(static_cast<std::int8_t>(digit));
}

void Calculation::pressPoint() {
    CalculationState before = state_;
    type(kPointKey);
    if (sameEntry(before, state_)) return;
    if (!typing_) typing_ = TypedNumber{std::move(before), {}};
    typing_->keys.push_back(kPointKey);
}

bool Calculation::backspace() {
    if (!typing_ || typing_->keys.empty()) return false;
    typing_->keys.pop_back();
    // Copied rather than moved, since the next Backspace starts from the same state again. Typing
    // 1, 2, 3 and then Backspace restores it and replays 1 and 2.
    state_ = typing_->before;
    if (typing_->keys.empty()) {
        // Back to before the first key: the display shows again what it
        // showed then (an operator's first operand, say).
        endTyping();
        // Only the flag is set, because the restored state brings its display record with it.
        // Calling show() after 12 + 5 and Backspace would show the second operand, now current, in
        // place of 12.
        report_.shown = true;
        return true;
    }
    for (std::int8_t key : typing_->keys) type(key);
    return true;
}

void Calculation::clearEntry() {
    endTyping();
    // The qualified name is needed: inside the class, the plain name finds this member, which
    // takes no argument.
    zandrel::clearEntry(state_);
    show();
}

// With a second operand typed, the waiting operation is carried out and its result becomes the
// first operand: 2 + 3 × puts 3 with × on the tape, stores 5 and leaves × waiting. With no second
// operand yet, the new operator replaces the waiting one. Otherwise the current number becomes the
// first operand.
void Calculation::pressOperator(Operator op) {
    endTyping();
    if (state_.entryRegister == Register::Operand) {
        if (state_.enteredLength == 0) {
            // A second operator key before a new number only replaces it.
            state_.pendingOperator = op;
            // The first operand is made current only for show(), so that it appears beside the new
            // operator; the second becomes current again for the next digit.
            state_.entryRegister = Register::Accumulator;
            report_.items.push_back(ReportItem::tapeOperator(op));
            show();
            state_.entryRegister = Register::Operand;
            return;
        }
        recordOnTape(Register::Operand, op);
        // The operation still waiting is evaluated here, so pendingOperator may take the new key's
        // operator only afterwards.
        const Text result = combine(state_.pendingOperator, state_.accumulator, state_.operand);
        state_.accumulator = {result, state_.lastResultSign};
        state_.pendingOperator = op;
        state_.entryRegister = Register::Accumulator;
        show();
        state_.entryRegister = Register::Operand;
        state_.operand.text = blanks(12) + u"0";
    } else {
        // Before any number, the minus key turns the sign of the first entry instead of waiting as
        // an operation. The register still reads 0, so the check below returns; a second press
        // turns the sign back.
        if (op == Operator::Subtract && state_.enteredLength == 0 && state_.pendingOperator == Operator::None) {
            state_.entry().sign = negated(state_.entry().sign);
            state_.firstEntryNegated = true;
            show();
        }
        // An operator on an untouched 0 is ignored, but a result of 0 can be carried on: after 5 -
        // 5 = the pending operator is Equals, so + takes that 0 as its first operand.
        if (state_.enteredLength <= 0 && state_.pendingOperator != Operator::Equals &&
            textValue(state_.entry().text) == 0)
            return;
        recordOnTape(state_.entryRegister, op);
        state_.pendingOperator = op;
        show();
        state_.entryRegister = Register::Operand;
        // Has to follow show(), which sets the flag again while enteredLength still counts the
        // number just typed.
        unitKeyBackOn();
    }
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
}

void Calculation::pressEquals() {
    endTyping();
    // A repeated = does nothing; it does not apply the last operation again.
    if (state_.pendingOperator == Operator::Equals) return;
    recordOnTape(Register::Operand, Operator::Equals);
    if (state_.entry().text == blanks(kSecondsWidth)) state_.pendingOperator = Operator::Add;
    // With no operation waiting, the accumulator stays as it is and is shown as the result.
    if (isArithmetic(state_.pendingOperator)) {
        const Text result = combine(state_.pendingOperator, state_.accumulator, state_.operand);
        state_.accumulator = {result, state_.lastResultSign};
    }
    state_.pendingOperator = Operator::Equals;
    state_.entryRegister = Register::Accumulator;
    show();
    state_.firstEntryNegated = false;
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
    state_.operand.text.clear();
    unitKeyBackOn();
    // Recorded after show(), so in an H:M:S mode the tape gets the text as fitted to the display.
    recordOnTape(Register::Accumulator, Operator::None);
    recordOnTape(Register::Separator, Operator::None);
}

// Turns the typed number into a duration and adds it to the register the entry was started for. 90
// with the minutes key is 60 * 90 = 5400 seconds, or 1:30:00; on top of 1 hour already there it
// makes 2:30:00.
void Calculation::pressUnit(Unit unit) {
    static constexpr long kFactor[3] = {3600, 60, 1};  // seconds per unit
    if (!state_.enteringUnit()) return;
    endTyping();
    state_.unitEntry.text =
        hmsOrReport(roundedAsText(ExactNumber(kFactor[static_cast<int>(unit)]) * textValue(state_.unitEntry.text)));
    state_.entryRegister = state_.unitReturnRegister;
    state_.unitReturnRegister = Register::Accumulator;
    const Text result = combine(Operator::Add, state_.entry(), state_.unitEntry);
    // After an overflow the evaluation has cleared entryRegister, so the
    // result lands in whatever register is current by then.
    state_.entry().text = result;
    // The length of the sum makes it count as a typed number, so a following operator evaluates it
    // instead of merely replacing the waiting operator.
    state_.enteredLength = static_cast<int>(state_.entry().text.size());
    state_.entry().sign = state_.lastResultSign;
    state_.unitEntry.sign = Sign::Positive;
    show();
    state_.unitEntry.text = blanks(kSecondsWidth);
}

void Calculation::pressPercent() {
    endTyping();
    if (state_.mode != Mode::Seconds) return;
    // Read before the accumulator becomes current, since the percentage is of the number shown: in
    // 8 + 0.5 the key gives 50, and the addition is dropped.
    const ExactNumber x = signedSeconds(state_.entry().text, state_.entry().sign, ValueForm::Seconds) * 100;
    state_.entryRegister = Register::Accumulator;
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
    state_.accumulator = resultRegister(x);
    if (!x.isFinite() || state_.accumulator.text.size() > std::size_t{kSecondsWidth} + 1)
        reportOverflow(Message::PercentOverflow);
    // Percent stands just long enough for show() to copy it; Equals then marks a finished result.
    // After an overflow these steps still run, on the cleared registers.
    state_.pendingOperator = Operator::Percent;
    show();
    state_.pendingOperator = Operator::Equals;
    state_.operand.text.clear();  // the dropped operation's operand must not come back
    recordOnTape(Register::Accumulator, Operator::Percent);
}

void Calculation::pressRoot() {
    if (state_.mode != Mode::Seconds) return;
    // Tested before endTyping(), so a refused key leaves the number being typed open to Backspace.
    const ExactNumber v = signedSeconds(state_.entry().text, state_.entry().sign, ValueForm::Seconds);
    // No root fits a register: the key only shows pressed.
    if (v < 0 || !v.isFinite()) return;
    endTyping();
    // Correctly rounded to the 15 digits of its number text.
    const ExactNumber x = squareRoot(v);
    state_.entryRegister = Register::Accumulator;
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
    state_.accumulator = resultRegister(x);
    Text& result = state_.accumulator.text;
    if (result.size() > std::size_t{kSecondsWidth} + 1) result = result.substr(1, kSecondsWidth);
    state_.pendingOperator = Operator::Root;
    show();
    state_.pendingOperator = Operator::Equals;
    state_.operand.text.clear();
    recordOnTape(Register::Accumulator, Operator::Root);
}

bool Calculation::wrapToDay() {
    // A number waiting for its unit key is no duration yet.
    if (state_.enteringUnit()) return false;
    endTyping();
    // An operation under way is finished first, as = finishes it: "now
    // + 3:27" then wrap is the time of day 3:27 from now.
    if (state_.entryRegister == Register::Operand) {
        // Items left from earlier steps may still be in the report, so only those added by = are
        // searched for a message. If there is one, the wrap stops with what = has left.
        const std::size_t before = report_.items.size();
        pressEquals();
        for (std::size_t i = before; i < report_.items.size(); ++i)
            if (report_.items[i].kind == ReportItem::Kind::Message) return true;
    }
    const RegisterValue& shown = state_.accumulator;
    const bool seconds = state_.mode == Mode::Seconds;
    const ExactNumber magnitude = seconds ? textValue(shown.text) : secondsOfHms(shown.text);
    if (!magnitude.isFinite()) return false;
    // The sign goes in before wrapping, so a negative duration counts back from midnight: -1:00:00
    // is -3600 seconds and becomes 82800, or 23:00:00.
    const ExactNumber wrapped = withinADay(magnitude * ExactNumber(factor(shown.sign)));
    Text text;
    if (seconds) {
        text = numberText(wrapped);
        // Cut to the register's width as a root is; what rounds up to a
        // whole day is the day's start.
        if (text.size() > std::size_t{kSecondsWidth} + 1) text = text.substr(1, kSecondsWidth);
        if (textValue(text) >= ExactNumber(kSecondsPerDay)) text = numberText(ExactNumber(0));
    } else {
        // An H:M:S value holds whole hundredths: the time of day does too.
        text = hmsTextOfSeconds(wrapped).value_or(Text());
    }
    state_.entryRegister = Register::Accumulator;
    state_.enteredLength = 0;
    state_.hundredthsStage = HundredthsStage::NoPoint;
    state_.accumulator = {text, Sign::Positive};
    // Kept in step with the new result, because combine() leaves this sign unchanged on an
    // overflow and its callers then use it.
    state_.lastResultSign = Sign::Positive;
    state_.pendingOperator = Operator::Wrap;
    show();
    state_.pendingOperator = Operator::Equals;
    state_.operand.text.clear();
    unitKeyBackOn();
    recordOnTape(Register::Accumulator, Operator::Wrap);
    return true;
}

void Calculation::toggleSecondsMode() {
    endTyping();
    if (state_.mode == Mode::Seconds) {
        state_.mode = state_.modeBeforeSeconds;
        toHmsTexts();
        state_.typedSinceOperator = false;
    } else {
        // Saved before the mode is overwritten, so that the next press returns to the same H:M:S
        // mode, Auto or Unit.
        state_.modeBeforeSeconds = state_.mode;
        state_.mode = Mode::Seconds;
        toSecondsTexts();
    }
    show();
}

void Calculation::toggleUnitEntry() {
    endTyping();
    if (state_.mode != Mode::HmsAuto) {
        state_.mode = Mode::HmsAuto;
        state_.typedSinceOperator = false;
        show();
    } else {
        state_.mode = Mode::HmsUnit;
        show();
        // Reset after show(), which would set it again for a number already typed and so keep the
        // key from switching back.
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
    endTyping();
    if (state_.pendingOperator != Operator::None) recordOnTape(Register::Separator, Operator::None);
    // A unit entry under way is finished as minutes first.
    if (state_.mode == Mode::HmsUnit) {
        report_.items.push_back(ReportItem::unitKeyPressed(Unit::Minutes));
        // Must run before the registers are cleared, as it needs the unit entry to be current. It
        // does nothing when no unit number is being typed, though the key press is reported in
        // Unit mode either way.
        pressUnit(Unit::Minutes);
    }
    // Comes before applyMode(), which reads the texts as seconds when the mode is an H:M:S one.
    clearRegisters();
    applyMode();
    show();
}

// Brings the value through seconds form into the form of the current mode, whichever form the tape
// line has. The length noted is that of the text before fitting, so the value counts as typed. It
// does not call show(); the display changes with showState().
void Calculation::recall(const TapeEntry& entry) {
    endTyping();
    const Text sec = entry.layout == ValueForm::Hms ? secondsTextOfHms(entry.text) : entry.text;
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
    // A recalled number replaces a finished result as a new first entry. Were Equals left
    // standing, the = key would return at once.
    if (state_.pendingOperator == Operator::Equals) state_.pendingOperator = Operator::None;
}

const RegisterValue& Calculation::copiedRegister() const {
    // The choice goes by value, not by which register is displayed: after 12 + 5 it is 5, but
    // after 12 + 0 it is 12.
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
    // The first character of a number text is its sign place, dropped here because the sign comes
    // from the register. Zero gets no minus even when the register's sign is negative.
    Text text = numberText(v).substr(1);
    // The sign lives apart from the register text; a pasted value keeps it.
    if (chosen.sign == Sign::Negative && v != 0) text = u"-" + text;
    return text;
}

ExactNumber Calculation::copiedSeconds() const {
    const RegisterValue& chosen = copiedRegister();
    // The sign as shown is passed, because an Unset sign has the factor 0 although it reads as +.
    return signedSeconds(chosen.text, shownSign(chosen.sign), formOf(state_.mode));
}

}  // namespace zandrel
