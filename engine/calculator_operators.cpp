// Operator, equals and unit keys.
#include "engine/calculator.h"

namespace zandrel {

void Calculator::makeAutoUnitAvailable() {
    if (s.mode != 1) pad.makeAvailable(KeyId::AutoUnit);
}

void Calculator::pressOperator(std::int16_t op) {
    pad.showPressed(operatorKey(op));
    if (s.entryRegister != 0 && s.entryRegister != 2) {
        if (s.enteredLength == 0) {
            // A second operator key before a new number only replaces it.
            s.pendingOperator = op;
            s.entryRegister = 0;
            replaceTapeOperator(op);
            renderDisplay();
            s.entryRegister = 1;
            return;
        }
        addTapeLine(1, op);
        Text result = Calculate(s.pendingOperator, s.registers[0], s.registers[1], s.registerSigns[0], s.registerSigns[1]);
        s.registers[0] = result;
        s.registerSigns[0] = s.lastResultSign;
        s.pendingOperator = op;
        s.entryRegister = 0;
        renderDisplay();
        s.entryRegister = 1;
        s.registers[1] = blanks(12) + u"0";
    } else {
        if (op == 2 && s.enteredLength == 0 && s.pendingOperator == 0) {
            s.registerSigns[s.entryRegister] = static_cast<std::int16_t>(-s.registerSigns[s.entryRegister]);
            s.firstEntryNegated = 1;
            renderDisplay();
        }
        if (s.enteredLength <= 0 && s.pendingOperator != 5 && textValue(s.registers[s.entryRegister]) == 0) return;
        addTapeLine(s.entryRegister, op);
        s.pendingOperator = op;
        renderDisplay();
        s.entryRegister = 1;
        makeAutoUnitAvailable();
    }
    s.enteredLength = 0;
    s.hundredthsStage = 0;
}

void Calculator::pressEquals() {
    pad.showPressed(KeyId::Equals);
    if (s.pendingOperator == 5) return;
    addTapeLine(1, 5);
    if (s.registers[s.entryRegister] == blanks(14)) s.pendingOperator = 1;
    if (s.pendingOperator >= 1 && s.pendingOperator <= 4) {
        Text result = Calculate(s.pendingOperator, s.registers[0], s.registers[1], s.registerSigns[0], s.registerSigns[1]);
        s.registers[0] = result;
        s.registerSigns[0] = s.lastResultSign;
    }
    s.pendingOperator = 5;
    s.entryRegister = 0;
    renderDisplay();
    s.firstEntryNegated = 0;
    s.enteredLength = 0;
    s.hundredthsStage = 0;
    s.registers[1].clear();
    makeAutoUnitAvailable();
    addTapeLine(0, 0);
    addTapeLine(4, 0);
}

void Calculator::pressUnit(std::int16_t unit) {
    static constexpr double kFactor[3] = {3600, 60, 1};
    pad.showPressed(unitKey(unit));
    if (s.entryRegister == 2) {
        s.registers[2] = numberText(kFactor[unit] * textValue(s.registers[2]));
        s.registers[2] = secondsToHms(s.registers[2]);
        s.entryRegister = s.unitReturnRegister;
        s.unitReturnRegister = 0;
        // After an overflow the evaluation has cleared entryRegister, so the
        // result lands in whatever register is current by then.
        Text result = Calculate(1, s.registers[s.entryRegister], s.registers[2], s.registerSigns[s.entryRegister], s.registerSigns[2]);
        s.registers[s.entryRegister] = result;
        s.enteredLength = static_cast<std::int16_t>(s.registers[s.entryRegister].size());
        s.registerSigns[s.entryRegister] = s.lastResultSign;
        s.registerSigns[2] = 1;
        renderDisplay();
        s.registers[2] = blanks(14);
    }
    pad.makeAvailable(KeyId::SecondsMode);
    for (int op = 1; op <= 4; ++op) pad.light(operatorKey(op));
    pad.light(KeyId::Equals);
}

}  // namespace zandrel
