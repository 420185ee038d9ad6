// The clock display and the clipboard copy.
#include <cmath>


#include "engine/calculator.h"

namespace zandrel {

namespace {

void TwoDigits(Text& out, int v) {
    out.push_back(static_cast<char16_t>(u'0' + (v / 10) % 10));
    out.push_back(static_cast<char16_t>(u'0' + v % 10));
}

}  // namespace

Text Calculator::clockText(const DateTime& now) {
    Text t;
    TwoDigits(t, now.month);
    t += u"-";
    TwoDigits(t, now.day);
    t += u"-";
    TwoDigits(t, now.year / 100);
    TwoDigits(t, now.year);
    t += u" ";
    TwoDigits(t, now.hour);
    t += u":";
    TwoDigits(t, now.minute);
    t += u":";
    TwoDigits(t, now.second);
    t += u" ";
    return t;
}

void Calculator::idleTimerFired() {
    display.value = clockText(ports_.clock.currentTime());
    display.modeName = u"NOW";
    display.operatorSymbol.clear();
    display.sign.clear();
    display.idleTimer.SetInterval(250);
    display.idleTimer.setEnabled(true);
}

void Calculator::toggleClock() {
    if (display.idleTimer.interval == 250) {
        display.idleTimer.setEnabled(false);
        display.idleTimer.SetInterval(65535);
        renderDisplay();
    } else {
        display.idleTimer.setEnabled(false);
        display.idleTimer.SetInterval(250);
        idleTimerFired();
    }
    ports_.focus.focusEntryTarget();
}

Text Calculator::clipboardText() const {
    const int chosen = textValue(s.registers[1]) != 0 ? 1 : 0;
    const double v = textValue(s.registers[chosen]);
    if (!std::isfinite(v)) {
        // A typed exponent beyond any number: copy what the display shows.
        Text shown;
        for (char16_t ch : s.registers[chosen])
            if (ch != u' ') shown.push_back(ch);
        return s.registerSigns[chosen] == -1 ? u"-" + shown : shown;
    }
    Text text = numberText(v).substr(1);
    // The sign lives apart from the register text; a pasted value keeps it.
    if (s.registerSigns[chosen] == -1 && v != 0) text = u"-" + text;
    return text;
}

void Calculator::copyValue() {
    ports_.clipboard.clearClipboard();
    ports_.clipboard.setClipboardText(clipboardText());
    ports_.focus.focusEntryTarget();
}

}  // namespace zandrel
