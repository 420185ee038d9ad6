// Rendering the calculator state into the display labels.
#include "engine/calculator.h"

namespace zandrel {

namespace {

// The register as hours°minutes’seconds”, after fitting it to its width.
Text HmsForm(Text& reg, std::size_t width) {
    reg = fitRight(reg, width);
    Text out = reg.substr(0, 5);
    out += u"°";
    out += reg.substr(5, 2);
    out += u"’";
    out += reg.substr(7, 5);
    out += u"”";
    return out;
}

Text SecondsForm(const Text& reg, std::size_t width) { return fitRight(reg, width) + u" "; }

}  // namespace

void Calculator::renderDisplay() {
    display.idleTimer.setEnabled(false);
    display.idleTimer.SetInterval(65535);

    const std::size_t hmsWidth = static_cast<std::size_t>(s.hmsWidth);
    const std::size_t secWidth = static_cast<std::size_t>(s.secondsWidth);
    Text& reg = s.registers[s.entryRegister];
    KeyState& unitInput = pad[KeyId::AutoUnit];
    Text shown;
    if (s.mode == 0) {
        shown = HmsForm(reg, hmsWidth);
        unitInput.buttonCaption = s.unitKeyCaptions[0];
    } else if (s.mode == 1) {
        shown = SecondsForm(reg, secWidth);
    } else {
        if (s.entryRegister == 2) {
            shown = SecondsForm(reg, secWidth);
            pad.makeUnavailable(KeyId::SecondsMode);
            for (int op = 1; op <= 4; ++op) pad.dim(operatorKey(op));
            pad.dim(KeyId::Equals);
        } else {
            shown = HmsForm(reg, hmsWidth);
        }
        unitInput.buttonCaption = s.unitKeyCaptions[2];
    }

    display.sign = s.registerSigns[s.entryRegister] == -1 ? s.signSymbols[1] : s.signSymbols[0];
    display.value = shown;
    display.operatorSymbol = s.operatorSymbols[s.pendingOperator];
    display.modeName = s.modeNames[s.mode];

    const bool entering = s.entryRegister == 2;
    pad.setEnabled(KeyId::Equals, !entering);
    for (int op = 1; op <= 4; ++op) pad.setEnabled(operatorKey(op), !entering);
    if (s.enteredLength > 0) {
        pad.setEnabled(KeyId::AutoUnit, false);
        pad.setColour(KeyId::AutoUnit, pad.dimColour);
    }
    display.idleTimer.setEnabled(true);
    if (life.loading == 0) ports_.focus.focusEntryTarget();
    unitInput.caption = unitInput.buttonCaption;
}

}  // namespace zandrel
