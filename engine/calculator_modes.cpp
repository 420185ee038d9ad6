// The two mode keys, the mode initialisation and all-clear.
#include "engine/calculator.h"

namespace zandrel {

namespace {

void setUnitKeys(KeypadModel& pad, bool available) {
    for (Unit u : kUnits) available ? pad.makeAvailable(unitKey(u)) : pad.makeUnavailable(unitKey(u));
}

}  // namespace

// Both operand texts are converted in place, so their form matches the mode again before
// renderDisplay reads them: 5400 seconds become 13000.00, that is 1:30:00, and the other way
// round.
void Calculator::toggleSecondsMode() {
    pad.showPressed(KeyId::SecondsMode);
    KeyState& modeKey = pad[KeyId::SecondsMode];
    Text& accumulator = s.registers[Register::Accumulator].text;
    Text& operand = s.registers[Register::Operand].text;
    if (s.mode == Mode::Seconds) {
        modeKey.buttonCaption = u"HMS>S";
        s.mode = s.modeBeforeSeconds;
        // A value beyond kMaxSeconds comes back as an empty text after the message, and that empty
        // text replaces the register's content.
        accumulator = secondsToHms(accumulator);
        operand = secondsToHms(operand);
        pad.makeUnavailable(KeyId::Percent);
        pad.makeUnavailable(KeyId::Root);
        pad.makeAvailable(KeyId::AutoUnit);
        if (s.modeBeforeSeconds == Mode::HmsUnit) {
            setUnitKeys(pad, true);
            pad.makeUnavailable(KeyId::Point);
        }
    } else {
        modeKey.buttonCaption = u"S>HMS";
        // This must be stored before the mode changes, as it is the one record of which H:M:S mode
        // the key returns to.
        s.modeBeforeSeconds = s.mode;
        pad[KeyId::AutoUnit].caption = unitKeyCaption(s.mode == Mode::HmsUnit ? Mode::HmsUnit : Mode::HmsAuto);
        s.mode = Mode::Seconds;
        accumulator = hmsToSeconds(accumulator);
        operand = hmsToSeconds(operand);
        pad.makeAvailable(KeyId::Percent);
        pad.makeAvailable(KeyId::Root);
        pad.makeUnavailable(KeyId::AutoUnit);
        pad.makeAvailable(KeyId::Point);
        setUnitKeys(pad, false);
    }
    modeKey.caption = modeKey.buttonCaption;
    renderDisplay();
}

// Every mode but HmsAuto leads to HmsAuto, and HmsAuto leads to HmsUnit. applyMode relies on this
// by setting the opposite mode first and then calling here.
void Calculator::toggleUnitEntry() {
    pad.showPressed(KeyId::AutoUnit);
    if (s.mode != Mode::HmsAuto) {
        s.mode = Mode::HmsAuto;
        pad.makeAvailable(KeyId::AutoUnit);
        setUnitKeys(pad, false);
        // renderDisplay dims the operators and Equals during a unit entry, so leaving that mode
        // has to light them again.
        for (Operator op : kArithmeticOperators) pad.light(operatorKey(op));
        pad.makeAvailable(KeyId::Point);
        pad.light(KeyId::Equals);
        pad.makeUnavailable(KeyId::Percent);
        pad.makeUnavailable(KeyId::Root);
        renderDisplay();
    } else {
        s.mode = Mode::HmsUnit;
        // Rendering comes before the key changes here: with digits already entered, renderDisplay
        // disables the AutoUnit key, and makeAvailable below must have the last word.
        renderDisplay();
        setUnitKeys(pad, true);
        pad.makeUnavailable(KeyId::Point);
        pad.makeAvailable(KeyId::AutoUnit);
        pad.makeUnavailable(KeyId::Percent);
        pad.makeUnavailable(KeyId::Root);
    }
}

// Brings keys and captions in line with the mode by way of the mode keys'
// own handlers, starting from the mode each handler leaves.
void Calculator::applyMode() {
    // The handlers convert the operands on the way, so these have to be empty or zero. An H:M:S
    // text of 130.00, 1 minute 30, would be taken for 130 seconds and turn into 2 minutes 10.
    // initTables calls this before any entry, clearAll after clearRegisters.
    switch (s.mode) {
        case Mode::HmsAuto:
            s.mode = Mode::Seconds;
            toggleSecondsMode();
            s.mode = Mode::HmsUnit;
            toggleUnitEntry();
            for (Unit u : kUnits) pad.dim(unitKey(u));
            break;
        case Mode::Seconds:
            // Coming from HmsAuto also sets modeBeforeSeconds, so after an all-clear in seconds
            // mode the mode key goes back to HmsAuto, even if HmsUnit came before.
            s.mode = Mode::HmsAuto;
            toggleSecondsMode();
            break;
        case Mode::HmsUnit:
            s.mode = Mode::Seconds;
            toggleSecondsMode();
            s.mode = Mode::HmsAuto;
            toggleUnitEntry();
            break;
    }
    pad.makeAvailable(KeyId::SecondsMode);
    pad.releaseAllKeys();
}

void Calculator::clearAll() {
    pad.showPressed(KeyId::ClearAll);
    // The separator line depends on the pending operator, so it is recorded before clearRegisters
    // sets that to None.
    if (s.pendingOperator != Operator::None) recordOnTape(Register::Separator, Operator::None);
    // Any operand or entry state this leaves behind is wiped by clearRegisters, which therefore
    // has to come after it.
    if (s.mode == Mode::HmsUnit) pressUnit(Unit::Minutes);
    clearRegisters();
    applyMode();
    renderDisplay();
    pad[KeyId::Equals].enabled = true;  // written without comparing first
}

}  // namespace zandrel
