// Percent and square root: one-operand keys of seconds mode.
#include <cmath>

#include "engine/calculator.h"

namespace zandrel {

namespace {

// Register texts hold magnitudes; the sign goes to registerSigns.
void StoreResult(CalculatorState& s, double x) {
    s.registers[0] = numberText(std::fabs(x));
    s.registerSigns[0] = x < 0 ? -1 : 1;
}

}  // namespace

void Calculator::pressPercent() {
    pad.showPressed(KeyId::Percent);
    if (s.mode != 1) return;
    const double x = textValue(s.registers[s.entryRegister]) * s.registerSigns[s.entryRegister] * 100;
    s.entryRegister = 0;
    s.enteredLength = 0;
    s.hundredthsStage = 0;
    StoreResult(s, x);
    if (!std::isfinite(x) || s.registers[0].size() > static_cast<std::size_t>(s.secondsWidth) + 1)
        reportOverflow(u"桁あふれです.");
    s.pendingOperator = 6;
    renderDisplay();
    s.pendingOperator = 5;
    s.registers[1].clear();  // the dropped operation's operand must not come back
    addTapeLine(0, 6);
}

void Calculator::pressRoot() {
    pad.showPressed(KeyId::Root);
    if (s.mode != 1) return;
    const double v = textValue(s.registers[s.entryRegister]) * s.registerSigns[s.entryRegister];
    // No root fits a register: the key only shows pressed.
    if (v < 0 || !std::isfinite(v)) return;
    const double x = std::sqrt(v);
    s.entryRegister = 0;
    s.enteredLength = 0;
    s.hundredthsStage = 0;
    StoreResult(s, x);
    const std::size_t width = static_cast<std::size_t>(s.secondsWidth);
    if (s.registers[0].size() > width + 1) s.registers[0] = s.registers[0].substr(1, width);
    s.pendingOperator = 7;
    renderDisplay();
    s.pendingOperator = 5;
    s.registers[1].clear();
    addTapeLine(0, 7);
}

}  // namespace zandrel
