// Combining two register values under an operator. Pure: what cannot be
// shown comes back as an outcome for the caller to report.
#pragma once

#include <cstdint>

#include "engine/calc/calculation_state.h"
#include "engine/calc/codes.h"

namespace zandrel {

enum class Outcome : std::uint8_t {
    Value,             // text and sign hold the result
    DivisionByZero,    // the result counts as 0: text and sign hold that
    Overflow,          // beyond what a register holds; no text, no sign
    DurationOverflow,  // a negative duration beyond the largest: no text, the sign holds
};

struct Evaluation {
    Outcome outcome = Outcome::Value;
    Text text;  // the magnitude, as the register holds it
    Sign sign = Sign::Unset;
};

// first op second, both read in mode's form; the result in the same form.
// An operator that is not one of the four gives 0.
Evaluation evaluate(Operator op, const RegisterValue& first, const RegisterValue& second, Mode mode);

}  // namespace zandrel
