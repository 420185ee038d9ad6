#include "engine/keypad/key_availability.h"

namespace zandrel {

bool keyAvailable(KeyId key, const CalculationState& s) {
    switch (key) {
        case KeyId::Digit0:
        case KeyId::Digit1:
        case KeyId::Digit2:
        case KeyId::Digit3:
        case KeyId::Digit4:
        case KeyId::Digit5:
        case KeyId::Digit6:
        case KeyId::Digit7:
        case KeyId::Digit8:
        case KeyId::Digit9:
        case KeyId::ClearEntry:
        case KeyId::ClearAll: return true;
        // A unit entry ends only with a unit key (or a clear).
        case KeyId::Add:
        case KeyId::Subtract:
        case KeyId::Multiply:
        case KeyId::Divide:
        case KeyId::Equals:
        case KeyId::SecondsMode: return !s.enteringUnit();
        // Unit entry types whole numbers for the unit keys.
        case KeyId::Point: return s.mode != Mode::HmsUnit;
        case KeyId::Hours:
        case KeyId::Minutes:
        case KeyId::Seconds: return s.mode == Mode::HmsUnit;
        case KeyId::Percent:
        case KeyId::Root: return s.mode == Mode::Seconds;
        // Switching between the H:M:S modes in the middle of a number would
        // change what the typed digits mean.
        case KeyId::AutoUnit: return s.mode != Mode::Seconds && !s.typedSinceOperator;
    }
    return true;
}

}  // namespace zandrel
