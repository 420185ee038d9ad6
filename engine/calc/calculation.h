// The calculation: its state and the operations of the keypad keys on it.
// It calls no port: each step leaves a report of what the user is to see
// (messages, tape lines, the display shown anew), which the session acts on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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
    // The value shown becomes itself modulo 24 hours, never negative, as a
    // result with a tape line of its own; an operation under way is
    // finished first, as = finishes it. False, with nothing changed, while
    // a number waits for its unit key.
    bool wrapToDay();
    void toggleSecondsMode();
    void toggleUnitEntry();
    void clearAll();
    // Takes back the last digit or point of the number being typed, as if
    // it had never been typed; false, with nothing changed, where no number
    // is being typed (after an operator, =, a unit key, a recall, a mode
    // switch or a clear).
    bool backspace();
    // A number is being typed: Backspace has something to take back.
    bool typingNumber() const { return typing_.has_value(); }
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

    // The typing of a digit (0-9) or the point (kPointKey) as its key does it.
    void type(int key);
    // The number being typed is done with: Backspace has nothing to take back.
    void endTyping() { typing_.reset(); }

    static constexpr std::int8_t kPointKey = -1;
    // The number being typed: the state before its first key, and each key
    // since that changed the state, in order. Backspace goes back to the
    // state before and types the keys again but the last.
    struct TypedNumber {
        CalculationState before;
        std::vector<std::int8_t> keys;
    };

    CalculationState state_;
    Report report_;
    std::optional<TypedNumber> typing_;
};

}  // namespace zandrel
