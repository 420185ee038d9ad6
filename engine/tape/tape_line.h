// One line of the History tape as data, and the one place its text is
// drawn from that data.
#pragma once

#include <cstdint>

#include "engine/calc/codes.h"
#include "engine/tape/tape_entry.h"
#include "engine/text.h"

namespace zandrel {

// A value with the operator that followed it, or the rule drawn under a
// result (its entry is the separator register, which recalls nothing).
enum class TapeLineKind : std::uint8_t { Value, Separator };

struct TapeLine {
    TapeLineKind kind = TapeLineKind::Value;
    TapeEntry entry;
    Operator op = Operator::None;
};

// The line as the History window shows it: the sign ("-" or a blank), the
// value in its layout's width (H:M:S with its marks, or seconds and two
// blanks), and the operator's symbol.
Text tapeLineText(const TapeLine& line);

// The value as the line shows it without the padding: "-" first for a
// negative value, then the digits and marks ("1°30’00.00”", "-5415.5");
// only the sign, or nothing, where the line shows no value.
Text tapeValueText(const TapeLine& line);

}  // namespace zandrel
