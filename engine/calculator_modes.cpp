// The two mode keys, the mode initialisation and all-clear.
#include "engine/calculator.h"

namespace zandrel {

namespace {

void UnitKeys(KeypadModel& pad, bool on) {
    for (int u = 0; u < 3; ++u) on ? pad.makeAvailable(unitKey(u)) : pad.makeUnavailable(unitKey(u));
}

}  // namespace

void Calculator::toggleSecondsMode() {
    pad.showPressed(KeyId::SecondsMode);
    KeyState& hms = pad[KeyId::SecondsMode];
    if (s.mode == 1) {
        hms.buttonCaption = u"HMS>S";
        s.mode = s.savedHmsMode;
        s.registers[0] = secondsToHms(s.registers[0]);
        s.registers[1] = secondsToHms(s.registers[1]);
        pad.makeUnavailable(KeyId::Percent);
        pad.makeUnavailable(KeyId::Root);
        pad.makeAvailable(KeyId::AutoUnit);
        if (s.savedHmsMode == 2) {
            UnitKeys(pad, true);
            pad.makeUnavailable(KeyId::Point);
        }
    } else {
        hms.buttonCaption = u"S>HMS";
        s.savedHmsMode = s.mode;
        pad[KeyId::AutoUnit].caption = s.unitKeyCaptions[s.mode == 2 ? 2 : 0];
        s.mode = 1;
        s.registers[0] = hmsToSeconds(s.registers[0]);
        s.registers[1] = hmsToSeconds(s.registers[1]);
        pad.makeAvailable(KeyId::Percent);
        pad.makeAvailable(KeyId::Root);
        pad.makeUnavailable(KeyId::AutoUnit);
        pad.makeAvailable(KeyId::Point);
        UnitKeys(pad, false);
    }
    hms.caption = hms.buttonCaption;
    renderDisplay();
}

void Calculator::toggleUnitEntry() {
    pad.showPressed(KeyId::AutoUnit);
    if (s.mode != 0) {
        s.mode = 0;
        pad.makeAvailable(KeyId::AutoUnit);
        UnitKeys(pad, false);
        for (int op = 1; op <= 4; ++op) pad.light(operatorKey(op));
        pad.makeAvailable(KeyId::Point);
        pad.light(KeyId::Equals);
        pad.makeUnavailable(KeyId::Percent);
        pad.makeUnavailable(KeyId::Root);
        renderDisplay();
    } else {
        s.mode = 2;
        renderDisplay();
        UnitKeys(pad, true);
        pad.makeUnavailable(KeyId::Point);
        pad.makeAvailable(KeyId::AutoUnit);
        pad.makeUnavailable(KeyId::Percent);
        pad.makeUnavailable(KeyId::Root);
    }
}

void Calculator::applyMode() {
    switch (s.mode) {
        case 0:
            s.mode = 1;
            toggleSecondsMode();
            s.mode = 2;
            toggleUnitEntry();
            for (int u = 0; u < 3; ++u) pad.dim(unitKey(u));
            break;
        case 1:
            s.mode = 0;
            toggleSecondsMode();
            break;
        case 2:
            s.mode = 1;
            toggleSecondsMode();
            s.mode = 0;
            toggleUnitEntry();
            break;
        default:
            break;
    }
    pad.makeAvailable(KeyId::SecondsMode);
    pad.releaseAllKeys();
}

void Calculator::clearAll() {
    pad.showPressed(KeyId::ClearAll);
    if (s.pendingOperator != 0) addTapeLine(4, 0);
    if (s.mode == 2) pressUnit(1);
    clearRegisters();
    applyMode();
    renderDisplay();
    pad[KeyId::Equals].enabled = true;  // written without comparing first
}

}  // namespace zandrel
