// Typing a number: digits, the point and Clear entry, each the way the mode
// takes them. These change the state only; the calculation shows it.
#pragma once

#include "engine/calc/calculation_state.h"
#include "engine/number/exact_number.h"

namespace zandrel {

// A digit typed; false when it was a leading zero and nothing changed.
bool typeDigit(CalculationState& s, int digit);
void typePoint(CalculationState& s);
// The current register back to 0, a new entry to come.
void clearEntry(CalculationState& s);

// What a new entry takes, typed after Clear entry, before typing cuts it
// short; leading zeros count for nothing. A paste refuses what does not fit.
struct EntryCapacity {
    Mode mode = Mode::HmsAuto;
    int digits = 0;             // with no point (H:M:S-Unit: before a unit key)
    int digitsBeforePoint = 0;  // a point typed after more digits is dropped
    int decimals = 0;           // after the point
    int characters = 0;         // digits and point together
    // H:M:S-Unit: the most seconds the unit keys can still add before the
    // duration overflows (a unit entry's Clear entry keeps the fields
    // already entered). The whole duration in the other modes.
    ExactNumber unitSeconds;
};
EntryCapacity entryCapacity(const CalculationState& s);

}  // namespace zandrel
