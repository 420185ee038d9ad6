// The calculation: its state and the operations of the keypad keys on it.
// It calls no port: each step leaves a report of what the user is to see
// (messages, tape lines, the display shown anew), which the session acts on.
#pragma once

#include "engine/calc/calculation_state.h"
#include "engine/calc/report.h"
#include "engine/tape/tape_entry.h"

namespace zandrel {

class Calculation {
public:
    const CalculationState& state() const { return state_; }
    // What happened since the last call, and a fresh report.
    Report takeReport();

    // The state the program starts in, with the mode read from the settings.
    void start(Mode mode);

    void pressDigit(int digit);
    void pressPoint();
    void clearEntry();
    void pressOperator(Operator op);
    void pressEquals();
    void pressUnit(Unit unit);
    void pressPercent();
    void pressRoot();
    void toggleSecondsMode();
    void toggleUnitEntry();
    void clearAll();
    // A tape line's value into the current register.
    void recall(const TapeEntry& entry);
    // The display shows the state again (after the clock, or a recall).
    void showState();

    // The value the CLIP key copies.
    Text clipboardText() const;
    // The same value in seconds (a seconds-mode value as it stands), for the
    // other copy formats; not finite where the register holds no number.
    ExactNumber copiedSeconds() const;

private:
    void clearRegisters();
    // Keys and registers in line with the mode, as after all clear.
    void applyMode();
    void show();
    void report(Message message, bool keysReleased);
    void releaseKeys();
    void reportOverflow(Message message);
    void recordOnTape(Register r, Operator op);
    // The registers' texts converted to the other form.
    void toSecondsTexts();
    void toHmsTexts();
    // Evaluation of two registers, its outcome reported; the result's sign
    // goes to lastResultSign.
    Text combine(Operator op, const RegisterValue& first, const RegisterValue& second);
    // The H:M:S text of a seconds value; empty, reported, when it cannot fit.
    Text hmsOrReport(const ExactNumber& seconds);
    // After an operator or =, the Auto/Unit key may switch again.
    void unitKeyBackOn();
    // The second operand while it holds a value, else the first.
    const RegisterValue& copiedRegister() const;

    CalculationState state_;
    Report report_;
};

}  // namespace zandrel
