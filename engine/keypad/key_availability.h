// Which commands the user can give: one rule per command, read off the
// calculation's state and the tape. A key that is off has a dim caption,
// every other key's caption is lit; the mouse, the keyboard, a paste and an
// accessible press all follow it. A menu item that is off is greyed.
#pragma once

#include "engine/calc/calculation_state.h"
#include "engine/command/command_table.h"
#include "engine/tape/tape.h"

namespace zandrel {

bool commandAvailable(Command command, const CalculationState& s, const Tape& tape);

}  // namespace zandrel
