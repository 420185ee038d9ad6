// What the calculation holds between two keys, by name. The batch output
// prints these fields; the keypad and the display are computed from them.
#pragma once

#include <optional>

#include "engine/calc/codes.h"
#include "engine/text.h"

namespace zandrel {

// A register: a text that holds a magnitude, and its sign.
struct RegisterValue {
    Text text;
    Sign sign = Sign::Unset;
};

// What the display last showed: the register it showed and the codes beside
// it. Operations show the state at their own moments (an operator shows the
// first operand before the second becomes current), so the display is made
// from this record, not from the state as it ends.
struct ShownEntry {
    Text text;                    // the register's text
    Sign sign = Sign::Unset;
    Operator pendingOperator = Operator::None;
    Mode mode = Mode::HmsAuto;
    bool unitEntry = false;       // a unit entry being typed, shown in seconds form
    friend bool operator==(const ShownEntry&, const ShownEntry&) = default;
};

struct CalculationState {
    RegisterValue accumulator;        // the first operand and the result
    RegisterValue operand;            // the second operand
    RegisterValue unitEntry;          // a value typed for a unit key
    RegisterValue separator;          // the tape's separator line
    Register entryRegister = Register::Accumulator;  // receives entry, is displayed
    Operator pendingOperator = Operator::None;
    Mode mode = Mode::HmsAuto;
    Mode modeBeforeSeconds = Mode::HmsAuto;  // the H:M:S mode to go back to from seconds mode
    int enteredLength = 0;              // 0: the next digit starts an entry
    HundredthsStage hundredthsStage = HundredthsStage::NoPoint;
    bool firstEntryNegated = false;
    Sign lastResultSign = Sign::Unset;
    Register unitReturnRegister = Register::Accumulator;  // where a unit entry's sum goes

    // Facts about what happened earlier that the keypad depends on.
    // A number was typed (or recalled) and shown since the last operator, =
    // or mode change: the Auto/Unit key stays off until one of those.
    bool typedSinceOperator = false;
    // The H:M:S mode the display last showed, which the Auto/Unit key's
    // caption names; none before the first.
    std::optional<Mode> lastHmsModeShown;

    ShownEntry shown;

    RegisterValue& reg(Register r);
    const RegisterValue& reg(Register r) const;
    RegisterValue& entry() { return reg(entryRegister); }
    const RegisterValue& entry() const { return reg(entryRegister); }
    bool enteringUnit() const { return entryRegister == Register::UnitEntry; }
};

// A register by its code, for the state and for a read-only state.
template <class State>
auto& registerOf(State& s, Register r) {
    switch (r) {
        case Register::Accumulator: return s.accumulator;
        case Register::Operand: return s.operand;
        case Register::UnitEntry: return s.unitEntry;
        case Register::Separator: return s.separator;
    }
    return s.accumulator;
}
inline RegisterValue& CalculationState::reg(Register r) { return registerOf(*this, r); }
inline const RegisterValue& CalculationState::reg(Register r) const { return registerOf(*this, r); }

}  // namespace zandrel
