// Operator, equals and unit keys.
#include "engine/calculator.h"

namespace zandrel {

void Calculator::MakeAutoUnitAvailable() {
    if (s.HmsMode != 1) pad.On(KeyId::AutoUnit);
}

void Calculator::Enzan_Down(std::int16_t op) {
    pad.Face_Press(OperatorKey(op));
    if (s.CurReg != 0 && s.CurReg != 2) {
        if (s.DigitCount == 0) {
            // A second operator key before a new number only replaces it.
            s.PendingOp = op;
            s.CurReg = 0;
            His_Replace_Op(op);
            DispTm();
            s.CurReg = 1;
            return;
        }
        His_Add(1, op);
        Text result = Calculate(s.PendingOp, s.Reg[0], s.Reg[1], s.RegSign[0], s.RegSign[1]);
        s.Reg[0] = result;
        s.RegSign[0] = s.ResultSign;
        s.PendingOp = op;
        s.CurReg = 0;
        DispTm();
        s.CurReg = 1;
        s.Reg[1] = Blanks(12) + u"0";
    } else {
        if (op == 2 && s.DigitCount == 0 && s.PendingOp == 0) {
            s.RegSign[s.CurReg] = static_cast<std::int16_t>(-s.RegSign[s.CurReg]);
            s.SignToggled = 1;
            DispTm();
        }
        if (s.DigitCount <= 0 && s.PendingOp != 5 && Text_Value(s.Reg[s.CurReg]) == 0) return;
        His_Add(s.CurReg, op);
        s.PendingOp = op;
        DispTm();
        s.CurReg = 1;
        MakeAutoUnitAvailable();
    }
    s.DigitCount = 0;
    s.DotStage = 0;
}

void Calculator::Eq_Down() {
    pad.Face_Press(KeyId::Equals);
    if (s.PendingOp == 5) return;
    His_Add(1, 5);
    if (s.Reg[s.CurReg] == Blanks(14)) s.PendingOp = 1;
    if (s.PendingOp >= 1 && s.PendingOp <= 4) {
        Text result = Calculate(s.PendingOp, s.Reg[0], s.Reg[1], s.RegSign[0], s.RegSign[1]);
        s.Reg[0] = result;
        s.RegSign[0] = s.ResultSign;
    }
    s.PendingOp = 5;
    s.CurReg = 0;
    DispTm();
    s.SignToggled = 0;
    s.DigitCount = 0;
    s.DotStage = 0;
    s.Reg[1].clear();
    MakeAutoUnitAvailable();
    His_Add(0, 0);
    His_Add(4, 0);
}

void Calculator::H_Down(std::int16_t unit) {
    static constexpr double kFactor[3] = {3600, 60, 1};
    pad.Face_Press(UnitKey(unit));
    if (s.CurReg == 2) {
        s.Reg[2] = Num_Text(kFactor[unit] * Text_Value(s.Reg[2]));
        s.Reg[2] = Sec_To_Hms(s.Reg[2]);
        s.CurReg = s.UnitSavedReg;
        s.UnitSavedReg = 0;
        // After an overflow the evaluation has cleared CurReg, so the
        // result lands in whatever register is current by then.
        Text result = Calculate(1, s.Reg[s.CurReg], s.Reg[2], s.RegSign[s.CurReg], s.RegSign[2]);
        s.Reg[s.CurReg] = result;
        s.DigitCount = static_cast<std::int16_t>(s.Reg[s.CurReg].size());
        s.RegSign[s.CurReg] = s.ResultSign;
        s.RegSign[2] = 1;
        DispTm();
        s.Reg[2] = Blanks(14);
    }
    pad.On(KeyId::HmsSec);
    for (int op = 1; op <= 4; ++op) pad.Lit(OperatorKey(op));
    pad.Lit(KeyId::Equals);
}

}  // namespace zandrel
