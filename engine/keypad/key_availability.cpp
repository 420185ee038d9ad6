#include "engine/keypad/key_availability.h"

namespace zandrel {

bool commandAvailable(Command command, const CalculationState& s, const Tape& tape) {
    switch (commandRow(command).operation) {
        case Operation::Digit:
        case Operation::ClearEntry:
        case Operation::ClearAll: return true;
        // A unit entry ends only with a unit key (or a clear).
        case Operation::Operator:
        case Operation::Equals:
        case Operation::SecondsMode: return !s.enteringUnit();
        // Unit entry types whole numbers for the unit keys.
        case Operation::Point: return s.mode != Mode::HmsUnit;
        case Operation::Unit: return s.mode == Mode::HmsUnit;
        case Operation::Percent:
        case Operation::Root: return s.mode == Mode::Seconds;
        // Switching between the H:M:S modes in the middle of a number would
        // change what the typed digits mean.
        case Operation::AutoUnit: return s.mode != Mode::Seconds && !s.typedSinceOperator;
        // Nothing to copy or save on an empty tape.
        case Operation::CopyHistory:
        case Operation::SaveHistoryCsv:
        case Operation::ClearHistory: return tape.lineCount() > 0;
        case Operation::CopyLine: return tape.selected() >= 0 && tape.selected() < tape.lineCount();
        // A value line, not a separator.
        case Operation::DeleteLine: return tape.selected() >= 0 && !tape.isSeparator(tape.selected()) &&
                                           tape.selected() < tape.lineCount();
        // The function keys, the other menu items and what the windows
        // tell are always taken.
        case Operation::Quit:
        case Operation::Copy:
        case Operation::ToggleHistory:
        case Operation::ToggleClock:
        case Operation::ToggleAbout:
        case Operation::Minimize:
        case Operation::CopyAs:
        case Operation::Paste:
        case Operation::Backspace:
        case Operation::Now:
        case Operation::WrapToDay:
        case Operation::RecallLine:
        case Operation::AlwaysOnTop:
        case Operation::MainKeyboard:
        case Operation::KeepHistory:
        case Operation::QuitConfirmed:
        case Operation::QuitDeclined:
        case Operation::ClockTick:
        case Operation::SystemClose:
        case Operation::AboutClosed:
        case Operation::HistoryClosed:
        case Operation::WindowStateChanged:
        case Operation::UnreadKey:
        case Operation::MoveOverPanel:
        case Operation::SelectLine: return true;
    }
    return true;
}

}  // namespace zandrel
