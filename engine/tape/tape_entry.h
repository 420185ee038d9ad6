// What one line of the History tape recorded.
#pragma once

#include <cstdint>

#include "engine/calc/codes.h"
#include "engine/text.h"

namespace zandrel {

// How a tape line lays out its register text.
enum class TapeLayout : std::uint8_t { Hms, Seconds };

// Enough to recall the line's value.
struct TapeEntry {
    TapeLayout layout = TapeLayout::Seconds;
    Sign sign = Sign::Positive;  // Negative or Positive
    Text text;                   // the register text as it was
};

}  // namespace zandrel
