// Percent and square root: one-operand keys of seconds mode.
#include <cmath>

#include "engine/calculator.h"

namespace zandrel {

namespace {

// Register texts hold magnitudes; the sign goes to RegSign.
void StoreResult(CoreState& s, double x) {
    s.Reg[0] = Num_Text(std::fabs(x));
    s.RegSign[0] = x < 0 ? -1 : 1;
}

}  // namespace

void Calculator::Per_Down() {
    pad.Face_Press(KeyId::Percent);
    if (s.HmsMode != 1) return;
    const double x = Text_Value(s.Reg[s.CurReg]) * s.RegSign[s.CurReg] * 100;
    s.CurReg = 0;
    s.DigitCount = 0;
    s.DotStage = 0;
    StoreResult(s, x);
    if (!std::isfinite(x) || s.Reg[0].size() > static_cast<std::size_t>(s.SecWidth) + 1)
        Overflow(u"桁あふれです.");
    s.PendingOp = 6;
    DispTm();
    s.PendingOp = 5;
    s.Reg[1].clear();  // the dropped operation's operand must not come back
    His_Add(0, 6);
}

void Calculator::Root_Down() {
    pad.Face_Press(KeyId::Root);
    if (s.HmsMode != 1) return;
    const double v = Text_Value(s.Reg[s.CurReg]) * s.RegSign[s.CurReg];
    // No root fits a register: the key only shows pressed.
    if (v < 0 || !std::isfinite(v)) return;
    const double x = std::sqrt(v);
    s.CurReg = 0;
    s.DigitCount = 0;
    s.DotStage = 0;
    StoreResult(s, x);
    const std::size_t width = static_cast<std::size_t>(s.SecWidth);
    if (s.Reg[0].size() > width + 1) s.Reg[0] = s.Reg[0].substr(1, width);
    s.PendingOp = 7;
    DispTm();
    s.PendingOp = 5;
    s.Reg[1].clear();
    His_Add(0, 7);
}

}  // namespace zandrel
