// What one line of the History tape recorded.
#pragma once

#include "engine/calc/codes.h"
#include "engine/text.h"

namespace zandrel {

// Enough to recall the line's value.
struct TapeEntry {
    ValueForm layout = ValueForm::Seconds;  // how the line lays out its register text
    Sign sign = Sign::Positive;             // Negative or Positive
    Text text;                              // the register text as it was
};

}  // namespace zandrel
