// Operator, equals and unit keys.
#include "engine/calculator.h"

namespace zandrel {

// Seconds mode leaves the Auto/Unit key as it is; unitKeyCaption has a caption for it only in the
// two H:M:S modes.
void Calculator::makeAutoUnitAvailable() {
    if (s.mode != Mode::Seconds) pad.makeAvailable(KeyId::AutoUnit);
}

void Calculator::lightOperatorKeys() {
    for (Operator op : kArithmeticOperators) pad.light(operatorKey(op));
    pad.light(KeyId::Equals);
}

// Runs a chain strictly left to right, without precedence: 2 + 3 × 4 first becomes 5 × 4. With the
// operand as entry register, an operator is already waiting and is evaluated here; otherwise the
// first number is closed and the operand opened.
void Calculator::pressOperator(Operator op) {
    pad.showPressed(operatorKey(op));
    RegisterValue& accumulator = s.registers[Register::Accumulator];
    RegisterValue& operand = s.registers[Register::Operand];
    if (s.entryRegister == Register::Operand) {
        if (s.enteredLength == 0) {
            // A second operator key before a new number only replaces it.
            s.pendingOperator = op;
            s.entryRegister = Register::Accumulator;
            tape.replaceLastOperator(op);
            renderDisplay();
            s.entryRegister = Register::Operand;
            return;
        }
        // The order matters: the tape line needs the operand before its text is reset, and the
        // evaluation needs the old pending operator before op replaces it.
        recordOnTape(Register::Operand, op);
        Text result = evaluate(s.pendingOperator, accumulator, operand);
        accumulator = {result, s.lastResultSign};
        s.pendingOperator = op;
        // The accumulator is the entry register only while the result is rendered; the next digits
        // belong to the operand.
        s.entryRegister = Register::Accumulator;
        renderDisplay();
        s.entryRegister = Register::Operand;
        operand.text = blanks(12) + u"0";
    } else {
        // A minus before any number acts as a sign. With the entry still 0, the check below then
        // returns, so nothing is taped and no operator becomes pending.
        if (op == Operator::Subtract && s.enteredLength == 0 && s.pendingOperator == Operator::None) {
            s.entry().sign = negated(s.entry().sign);
            s.firstEntryNegated = true;
            renderDisplay();
        }
        // A shown result may be 0 and still be carried on, hence the exception for Equals.
        if (s.enteredLength <= 0 && s.pendingOperator != Operator::Equals && textValue(s.entry().text) == 0)
            return;
        recordOnTape(s.entryRegister, op);
        s.pendingOperator = op;
        renderDisplay();
        s.entryRegister = Register::Operand;
        makeAutoUnitAvailable();
    }
    s.enteredLength = 0;
    s.hundredthsStage = HundredthsStage::NoPoint;
}

void Calculator::pressEquals() {
    pad.showPressed(KeyId::Equals);
    // A result is already shown, so a repeated key must not tape it again.
    if (s.pendingOperator == Operator::Equals) return;
    recordOnTape(Register::Operand, Operator::Equals);
    if (s.entry().text == blanks(kSecondsWidth)) s.pendingOperator = Operator::Add;
    switch (s.pendingOperator) {
        case Operator::Add:
        case Operator::Subtract:
        case Operator::Multiply:
        case Operator::Divide: {
            RegisterValue& accumulator = s.registers[Register::Accumulator];
            Text result = evaluate(s.pendingOperator, accumulator, s.registers[Register::Operand]);
            accumulator = {result, s.lastResultSign};
            break;
        }
        // With no arithmetic operator pending, the accumulator stands as the result.
        default: break;
    }
    s.pendingOperator = Operator::Equals;
    s.entryRegister = Register::Accumulator;
    renderDisplay();
    s.firstEntryNegated = false;
    s.enteredLength = 0;
    s.hundredthsStage = HundredthsStage::NoPoint;
    s.registers[Register::Operand].text.clear();
    makeAutoUnitAvailable();
    // Taped after the evaluation, so that the result line follows the operand's line and the
    // separator closes the calculation.
    recordOnTape(Register::Accumulator, Operator::None);
    recordOnTape(Register::Separator, Operator::None);
}

void Calculator::pressUnit(Unit unit) {
    static constexpr long kFactor[3] = {3600, 60, 1};  // seconds per unit
    pad.showPressed(unitKey(unit));
    if (s.entryRegister == Register::UnitEntry) {
        RegisterValue& unitEntry = s.registers[Register::UnitEntry];
        // The typed count becomes a duration that is added to the register the entry is for: 1 H
        // then 30 M gives 3600 + 1800 seconds, 1:30:00.
        unitEntry.text = secondsValueToHms(numberTextValue(ExactNumber(kFactor[static_cast<int>(unit)]) * textValue(unitEntry.text)));
        s.entryRegister = s.unitReturnRegister;
        s.unitReturnRegister = Register::Accumulator;
        Text result = evaluate(Operator::Add, s.entry(), unitEntry);
        // After an overflow the evaluation has cleared entryRegister, so the
        // result lands in whatever register is current by then.
        s.entry().text = result;
        // A length above 0 makes pressOperator treat the sum as a typed number, not as an operand
        // still to come.
        s.enteredLength = static_cast<int>(s.entry().text.size());
        s.entry().sign = s.lastResultSign;
        unitEntry.sign = Sign::Positive;
        renderDisplay();
        unitEntry.text = blanks(kSecondsWidth);
    }
    pad.makeAvailable(KeyId::SecondsMode);
    lightOperatorKeys();
}

}  // namespace zandrel
