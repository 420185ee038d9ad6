// Which keys the user can press: one rule per key, read off the
// calculation's state. A key that is off has a dim caption; every other
// key's caption is lit. The mouse, the keyboard, a paste and an accessible
// press all follow it.
#pragma once

#include "engine/calc/calculation_state.h"
#include "engine/command/command_table.h"

namespace zandrel {

bool keyAvailable(KeyId key, const CalculationState& s);

}  // namespace zandrel
