#include "engine/keypad/key_availability.h"

namespace zandrel {

bool keyAvailable(KeyId key, const CalculationState& s) {
    switch (keyRow(key).action) {
        case KeyAction::Digit:
        case KeyAction::ClearEntry:
        case KeyAction::ClearAll: return true;
        // A unit entry ends only with a unit key (or a clear).
        case KeyAction::Operator:
        case KeyAction::Equals:
        case KeyAction::SecondsMode: return !s.enteringUnit();
        // Unit entry types whole numbers for the unit keys.
        case KeyAction::Point: return s.mode != Mode::HmsUnit;
        case KeyAction::Unit: return s.mode == Mode::HmsUnit;
        case KeyAction::Percent:
        case KeyAction::Root: return s.mode == Mode::Seconds;
        // Switching between the H:M:S modes in the middle of a number would
        // change what the typed digits mean.
        case KeyAction::AutoUnit: return s.mode != Mode::Seconds && !s.typedSinceOperator;
    }
    return true;
}

}  // namespace zandrel
