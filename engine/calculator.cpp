#include "engine/calculator.h"

namespace zandrel {

BuildTexts Build32() { return {u"Zandrel 32bit ", u"Ver. 3.2", u"For Windows95,WindowsNT"}; }
BuildTexts Build16() { return {u"Zandrel 16bit ", u"Ver. 3.2", u"For Windows3.1"}; }

Calculator::Calculator(const BuildTexts& build, const Ports& ports) : build_(build), ports_(ports) {}

void Calculator::Reg_Clear() {
    s.Reg[0] = Blanks(s.SecWidth) + u"0";
    s.Reg[1] = Blanks(s.SecWidth) + u"0";
    s.CurReg = 0;
    s.UnitSavedReg = 0;
    s.PendingOp = 0;
    s.RegSign[0] = s.RegSign[1] = s.RegSign[2] = 1;
    s.DigitCount = 0;
    s.DotStage = 0;
    s.SignToggled = 0;
}

}  // namespace zandrel
