// The display and the tape in words a listener understands (in English, or
// in the words given: spoken_words.h): what a screen reader says for them ("13 minutes 45 seconds", "minus 1 hour 30 minutes",
// "5415.5 seconds") instead of the marks and padding they are drawn with.
#pragma once

#include <cstdint>

#include "engine/calc/codes.h"
#include "engine/display/display.h"
#include "engine/speech/spoken_words.h"
#include "engine/tape/tape_line.h"
#include "engine/text.h"

namespace zandrel {

// The whole display: the value with its operator, the mode first when
// `withMode` is set, and the clock while it runs. `typingOperand`: digits
// are being entered, so a pending operator is read before the value ("plus
// 45 seconds") instead of after it ("13 minutes plus"). Digits of a unit
// entry say that they wait for their unit ("times 2, press H, M or S").
Text spokenDisplay(const DisplayRecord& display, bool typingOperand, bool withMode,
                   const SpeechWords& words = englishWords());

// How a register's value is laid out where it is shown: H:M:S fields, a
// number of seconds, or the bare number of a unit entry whose unit key is
// still to come.
enum class SpokenForm : std::uint8_t { Hms, Seconds, Number };

// A register's value as its form shows it ("13 minutes 45 seconds",
// "5415.5 seconds", "90"), "minus" first for a negative sign; "too large"
// where it shows no digit at all: an overflow empties the register.
Text spokenRegister(TextView text, Sign sign, SpokenForm form, const SpeechWords& words = englishWords());

// One line of the History tape: its value and its operator ("13 minutes
// plus"; a result of percent or square root "12 seconds, square root"),
// "separator" for the rule, "blank" for a line without a value (that of a
// result too large to write).
Text spokenTapeLine(const TapeLine& line, const SpeechWords& words = englishWords());

}  // namespace zandrel
