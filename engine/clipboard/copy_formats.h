// A value written for pasting elsewhere: a timesheet, a spreadsheet, a
// script. Each form is exact except where it says it rounds.
#pragma once

#include <string>

#include "engine/number/exact_number.h"

namespace zandrel {

enum class CopyFormat : std::uint8_t {
    Duration,  // H:MM:SS.hh, whole hours beyond a day: "27:46:40.00"; hundredths rounded half up
    Seconds,   // the exact value: "780", "5415.5"
    Hours,     // rounded half to even to 6 decimals: "1.5", "0.216667"
    Minutes,   // the same in minutes
    TimeOfDay,    // HH:MM:SS of the value modulo 24 hours, hundredths dropped: "03:46:40"
    DaysAndTime,  // from one day on "1d 03:46:40.00", below it as Duration
};

// The text of a duration of the given seconds in the given form; "" for a
// value that is no finite number.
std::string copyText(CopyFormat format, const ExactNumber& seconds);

// A finite value with a terminating decimal expansion, written out in
// full: no exponent, no trailing zeros, "-" for a negative value.
std::string exactDecimalText(const ExactNumber& x);

}  // namespace zandrel
