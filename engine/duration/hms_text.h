// Durations both ways: seconds and the H:M:S register text
// ("hhhhhmmss.hh", hours, minutes, seconds and hundredths in fixed places).
// Pure: a conversion that cannot fit says so and shows nothing.
#pragma once

#include <optional>

#include "engine/number/exact_number.h"
#include "engine/text.h"

namespace zandrel {

// Fixed sizes: the H:M:S text, the seconds text, and the largest duration in
// seconds an H:M:S text holds (99999:59:59.99).
inline constexpr int kHmsWidth = 12;
inline constexpr int kSecondsWidth = 14;
inline constexpr long kMaxSeconds = 359999999;
inline constexpr long kSecondsPerDay = 86400;

// A finite number of seconds as a time of day: the duration modulo 24
// hours, never negative (-5 is 86395, 90000 is 3600).
ExactNumber withinADay(const ExactNumber& seconds);

// The exact seconds of an H:M:S text, read by its last 12 characters; the
// minutes and hours fields each rounded to whole seconds, halves to even.
ExactNumber secondsOfHms(TextView hms);
// Their number text.
Text secondsTextOfHms(TextView hms);

// The H:M:S text of a number of seconds (its magnitude): blanks where
// leading fields are zero, hundredths rounded half up. Nothing when the
// duration is beyond kMaxSeconds.
std::optional<Text> hmsTextOfSeconds(const ExactNumber& seconds);

// An H:M:S text as hours°minutes’seconds”: the text fitted to kHmsWidth with
// the three marks, appended to out.
void appendHmsForm(Text& out, TextView hms);

}  // namespace zandrel
