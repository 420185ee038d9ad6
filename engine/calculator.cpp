/*
 * Supplies the title, version and platform texts of the 32-bit and 16-bit builds, stores one such
 * set beside the ports, and puts the registers and entry state back to a positive zero.
 */
#include "engine/calculator.h"

namespace zandrel {

BuildTexts buildTexts32() { return {u"Zandrel 32bit ", u"Ver. 3.2", u"For Windows95,WindowsNT"}; }
BuildTexts buildTexts16() { return {u"Zandrel 16bit ", u"Ver. 3.2", u"For Windows3.1"}; }

// Ports holds references, so the objects behind them must outlive the calculator.
Calculator::Calculator(const BuildTexts& build, const Ports& ports) : build_(build), ports_(ports) {}

// The mode, lastResultSign and the text of UnitEntry survive this reset.
void Calculator::clearRegisters() {
    s.registers[Register::Accumulator].text = blanks(kSecondsWidth) + u"0";
    s.registers[Register::Operand].text = blanks(kSecondsWidth) + u"0";
    s.entryRegister = Register::Accumulator;
    s.unitReturnRegister = Register::Accumulator;
    s.pendingOperator = Operator::None;
    for (Register r : {Register::Accumulator, Register::Operand, Register::UnitEntry})
        s.registers[r].sign = Sign::Positive;
    s.enteredLength = 0;
    s.hundredthsStage = HundredthsStage::NoPoint;
    s.firstEntryNegated = false;
}

}  // namespace zandrel
