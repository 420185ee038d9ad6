// Rendering the calculator state into the display labels.
#include "engine/calculator.h"

namespace zandrel {

namespace {

// The seconds form: the register fitted to its width and a blank, written
// over out.
void writeSecondsForm(Text& out, TextView registerText) {
    out.clear();
    appendFitRight(out, registerText, kSecondsWidth);
    out += u" ";
}

}  // namespace

void Calculator::renderDisplay() {
    display.idleTimer.setEnabled(false);
    display.idleTimer.setInterval(kIdleInterval);

    RegisterValue& reg = s.entry();
    KeyState& autoUnit = pad[KeyId::AutoUnit];
    const bool entering = s.entryRegister == Register::UnitEntry;
    // The shown text is built in place of the last one.
    Text& shown = display.value;
    const bool unitEntryShown = s.mode == Mode::HmsUnit && entering;
    if (s.mode == Mode::Seconds || unitEntryShown) {
        writeSecondsForm(shown, reg.text);
    } else {
        // The H:M:S form shows the register fitted to its width, and the
        // register keeps the fitted text.
        fitRightInPlace(reg.text, kHmsWidth);
        shown.clear();
        appendHmsForm(shown, reg.text);
    }
    if (unitEntryShown) {
        pad.makeUnavailable(KeyId::SecondsMode);
        for (Operator op : kArithmeticOperators) pad.dim(operatorKey(op));
        pad.dim(KeyId::Equals);
    }
    if (s.mode != Mode::Seconds) autoUnit.buttonCaption = unitKeyCaption(s.mode);

    display.sign = signSymbol(reg.sign);
    display.operatorSymbol = operatorSymbol(s.pendingOperator);
    display.modeName = modeName(s.mode);

    pad.setEnabled(KeyId::Equals, !entering);
    for (Operator op : kArithmeticOperators) pad.setEnabled(operatorKey(op), !entering);
    if (s.enteredLength > 0) {
        pad.setEnabled(KeyId::AutoUnit, false);
        pad.setColour(KeyId::AutoUnit, pad.dimColour);
    }
    display.idleTimer.setEnabled(true);
    if (!windows.loading) ports_.focus.focusEntryTarget();
    autoUnit.caption = autoUnit.buttonCaption;
}

}  // namespace zandrel
