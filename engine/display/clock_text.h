// The clock the display shows in place of a value.
#pragma once

#include "engine/text.h"

namespace zandrel {

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    // Into the second, which the clock does not show: it tells when the
    // shown second changes.
    int millisecond = 0;
};

// "MM-DD-YYYY hh:mm:ss ", the display's width.
Text clockText(const DateTime& now);

}  // namespace zandrel
