// The clock the display shows in place of a value.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text.h"

namespace zandrel {

// The order of a date's fields, as the user's session writes dates.
enum class DateOrder : std::uint8_t { MonthDayYear, DayMonthYear, YearMonthDay };

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    // Into the second, which the clock does not show: it tells when the
    // shown second changes.
    int millisecond = 0;
    DateOrder order = DateOrder::MonthDayYear;  // how the date is written
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// "MM-DD-YYYY hh:mm:ss " (or the date's fields in the order asked:
// "DD-MM-YYYY", "YYYY-MM-DD"), the display's width.
Text clockText(const DateTime& now);

// The order of the fields in a strftime date format ("%m/%d/%y" is month
// first, "%d.%m.%Y" day first, "%Y年%m月%d日" and "%F" year first); month
// first where the format names no day, month and year.
DateOrder dateOrderOfFormat(std::string_view format);

}  // namespace zandrel
