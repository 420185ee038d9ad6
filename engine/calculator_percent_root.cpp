// Percent and square root: one-operand keys of seconds mode.
#include "engine/calculator.h"
#include "engine/messages.h"

namespace zandrel {

namespace {

// Register texts hold magnitudes; the sign goes beside them.
void storeResult(CalculatorState& s, const ExactNumber& x) {
    s.registers[Register::Accumulator] = {numberText(x.abs()), signOf(x)};
}

// The value of the register that receives entry.
ExactNumber entryValue(const CalculatorState& s) {
    return textValue(s.entry().text) * ExactNumber(factor(s.entry().sign));
}

}  // namespace

void Calculator::pressPercent() {
    pad.showPressed(KeyId::Percent);
    if (s.mode != Mode::Seconds) return;
    const ExactNumber x = entryValue(s) * 100;
    s.entryRegister = Register::Accumulator;
    s.enteredLength = 0;
    s.hundredthsStage = HundredthsStage::NoPoint;
    storeResult(s, x);
    if (!x.isFinite() || s.registers[Register::Accumulator].text.size() > std::size_t{kSecondsWidth} + 1)
        reportOverflow(Message::PercentOverflow);
    s.pendingOperator = Operator::Percent;
    renderDisplay();
    s.pendingOperator = Operator::Equals;
    s.registers[Register::Operand].text.clear();  // the dropped operation's operand must not come back
    recordOnTape(Register::Accumulator, Operator::Percent);
}

void Calculator::pressRoot() {
    pad.showPressed(KeyId::Root);
    if (s.mode != Mode::Seconds) return;
    const ExactNumber v = entryValue(s);
    // No root fits a register: the key only shows pressed.
    if (v < 0 || !v.isFinite()) return;
    // Correctly rounded to the 15 digits of its number text.
    const ExactNumber x = squareRoot(v);
    s.entryRegister = Register::Accumulator;
    s.enteredLength = 0;
    s.hundredthsStage = HundredthsStage::NoPoint;
    storeResult(s, x);
    Text& result = s.registers[Register::Accumulator].text;
    if (result.size() > std::size_t{kSecondsWidth} + 1) result = result.substr(1, kSecondsWidth);
    s.pendingOperator = Operator::Root;
    renderDisplay();
    s.pendingOperator = Operator::Equals;
    s.registers[Register::Operand].text.clear();
    recordOnTape(Register::Accumulator, Operator::Root);
}

}  // namespace zandrel
