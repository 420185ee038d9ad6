// Typing a number: digits, the point and Clear entry, each the way the mode
// takes them. These change the state only; the calculation shows it.
#pragma once

#include "engine/calc/calculation_state.h"

namespace zandrel {

// A digit typed; false when it was a leading zero and nothing changed.
bool typeDigit(CalculationState& s, int digit);
void typePoint(CalculationState& s);
// The current register back to 0, a new entry to come.
void clearEntry(CalculationState& s);

}  // namespace zandrel
