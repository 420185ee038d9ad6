#include "engine/calculator.h"

namespace zandrel {

BuildTexts buildTexts32() { return {u"Zandrel 32bit ", u"Ver. 3.2", u"For Windows95,WindowsNT"}; }
BuildTexts buildTexts16() { return {u"Zandrel 16bit ", u"Ver. 3.2", u"For Windows3.1"}; }

Calculator::Calculator(const BuildTexts& build, const Ports& ports) : build_(build), ports_(ports) {}

void Calculator::clearRegisters() {
    s.registers[0] = blanks(s.secondsWidth) + u"0";
    s.registers[1] = blanks(s.secondsWidth) + u"0";
    s.entryRegister = 0;
    s.unitReturnRegister = 0;
    s.pendingOperator = 0;
    s.registerSigns[0] = s.registerSigns[1] = s.registerSigns[2] = 1;
    s.enteredLength = 0;
    s.hundredthsStage = 0;
    s.firstEntryNegated = 0;
}

}  // namespace zandrel
