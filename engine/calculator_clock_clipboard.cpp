// The clock display and the clipboard copy.
#include <cmath>


#include "engine/calculator.h"

namespace zandrel {

namespace {

// Writes the last two decimal digits of v, which must not be negative: 5 gives 05, and 1997 gives
// 97.
void appendTwoDigits(Text& out, int v) {
    out.push_back(static_cast<char16_t>(u'0' + (v / 10) % 10));
    out.push_back(static_cast<char16_t>(u'0' + v % 10));
}

}  // namespace

Text Calculator::clockText(const DateTime& now) {
    Text t;
    appendTwoDigits(t, now.month);
    t += u"-";
    appendTwoDigits(t, now.day);
    t += u"-";
    // The year goes out in two halves: 1997 / 100 gives 19, then 1997 itself gives 97.
    appendTwoDigits(t, now.year / 100);
    appendTwoDigits(t, now.year);
    t += u" ";
    appendTwoDigits(t, now.hour);
    t += u":";
    appendTwoDigits(t, now.minute);
    t += u":";
    appendTwoDigits(t, now.second);
    t += u" ";
    return t;
}

// Serves the timer and toggleClock alike. It overwrites the labels but no register, so
// renderDisplay can bring the number back. Setting kClockInterval turns the one long idle wait
// into a refresh every 250 ms.
void Calculator::idleTimerFired() {
    display.value = clockText(ports_.clock.currentTime());
    display.modeName = u"NOW";
    display.operatorSymbol.clear();
    display.sign.clear();
    display.idleTimer.setInterval(kClockInterval);
    display.idleTimer.setEnabled(true);
}

void Calculator::toggleClock() {
    // The interval doubles as the flag for a running clock: idleTimerFired leaves kClockInterval,
    // renderDisplay puts back kIdleInterval.
    if (display.idleTimer.interval == kClockInterval) {
        display.idleTimer.setEnabled(false);
        display.idleTimer.setInterval(kIdleInterval);
        renderDisplay();
    } else {
        display.idleTimer.setEnabled(false);
        display.idleTimer.setInterval(kClockInterval);
        idleTimerFired();
    }
    ports_.focus.focusEntryTarget();
}

// The second operand while it holds a value, else the first.
const RegisterValue& Calculator::copiedRegister() const {
    // The test goes by value, so a second operand typed as 0 counts as empty and the first operand
    // is copied.
    return textValue(s.registers[Register::Operand].text) != 0 ? s.registers[Register::Operand]
                                                                 : s.registers[Register::Accumulator];
}

Text Calculator::clipboardText() const {
    const RegisterValue& chosen = copiedRegister();
    const ExactNumber v = textValue(chosen.text);
    if (!v.isFinite()) {
        // A typed exponent beyond any number: copy what the display shows.
        Text shown;
        for (char16_t ch : chosen.text)
            if (ch != u' ') shown.push_back(ch);
        return chosen.sign == Sign::Negative ? u"-" + shown : shown;
    }
    // The number text starts with a place for the sign, which is cut off. In an H:M:S mode the
    // digits are read as one plain number, so 1:30:00, held as 13000.00, is copied as 13000;
    // copiedSeconds is the one that gives 5400.
    Text text = numberText(v).substr(1);
    // The sign lives apart from the register text; a pasted value keeps it.
    if (chosen.sign == Sign::Negative && v != 0) text = u"-" + text;
    return text;
}

ExactNumber Calculator::copiedSeconds() const {
    const RegisterValue& chosen = copiedRegister();
    const ExactNumber magnitude = s.mode == Mode::Seconds ? textValue(chosen.text) : hmsSeconds(chosen.text);
    return chosen.sign == Sign::Negative ? -magnitude : magnitude;
}

void Calculator::copyValue() {
    ports_.clipboard.clearClipboard();
    ports_.clipboard.setClipboardText(clipboardText());
    ports_.focus.focusEntryTarget();
}

}  // namespace zandrel
