// The numbers the settings file holds (window positions, the mode, whether
// the History window was open) as texts, and back.
#pragma once

#include <cstdint>

#include "engine/text.h"

namespace zandrel {

// A stored position: its settingTextValue, or 0 when that is not finite or lies
// outside the single-precision range.
double storedPosition(const Text& value);

// A stored 16-bit number (HMS, HIS): its settingTextValue rounded to the nearest
// integer, a half to the even one; 0 when not finite or outside -32768..32767.
std::int16_t storedInt16(const Text& value);

// The text stored for a number: settingNumberText without the leading blank of a zero
// or positive number. The number is first rounded to 7 significant digits,
// so a single-precision position is written as the float it is ("1530.1",
// not "1530.09997558594"); the 16-bit values pass through unchanged.
Text storedText(double number);

}  // namespace zandrel
