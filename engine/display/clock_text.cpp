/*
 * Turns a date and time into the fixed-width line the display shows, and works out from a strftime
 * format which field order that line should use. The two meet only in DateOrder: the caller puts
 * the order found from a format into DateTime, and the clock text follows it. Neither keeps state
 * between calls.
 */
#include "engine/display/clock_text.h"

#include <algorithm>

namespace zandrel {

namespace {

// Keeps only the last two decimal digits, zero-padded, so 7 gives "07" and 2024 gives "24"; v must
// not be negative.
void appendTwoDigits(Text& out, int v) {
    out.push_back(static_cast<char16_t>(u'0' + (v / 10) % 10));
    out.push_back(static_cast<char16_t>(u'0' + v % 10));
}

}  // namespace

Text clockText(const DateTime& now) {
    Text t;
    // For 2024 the first call writes 20 and the second 24.
    const auto year = [&] {
        appendTwoDigits(t, now.year / 100);
        appendTwoDigits(t, now.year);
    };
    const auto month = [&] { appendTwoDigits(t, now.month); };
    const auto day = [&] { appendTwoDigits(t, now.day); };
    // The three fields between dashes, in the session's order.
    const auto date = [&](const auto& first, const auto& second, const auto& third) {
        first();
        t += u"-";
        second();
        t += u"-";
        third();
    };
    switch (now.order) {
        case DateOrder::MonthDayYear: date(month, day, year); break;
        case DateOrder::DayMonthYear: date(day, month, year); break;
        case DateOrder::YearMonthDay: date(year, month, day); break;
    }
    t += u" ";
    appendTwoDigits(t, now.hour);
    t += u":";
    appendTwoDigits(t, now.minute);
    t += u":";
    appendTwoDigits(t, now.second);
    t += u" ";
    return t;
}

DateOrder dateOrderOfFormat(std::string_view format) {
    // npos is the largest size, so std::min below keeps the first place a field appears.
    std::size_t day = std::string_view::npos, month = day, year = day;
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        std::size_t at = i;
        // Stepping past the letter here makes "%%d" a literal percent sign and a plain d, not a
        // day.
        char c = format[++i];
        if ((c == 'E' || c == 'O') && i + 1 < format.size()) c = format[++i];  // the alternative forms
        switch (c) {
            case 'd':
            case 'e': day = std::min(day, at); break;
            case 'm':
            case 'b':
            case 'B':
            case 'h': month = std::min(month, at); break;
            case 'y':
            case 'Y':
            case 'C':
            case 'G': year = std::min(year, at); break;
            case 'D': return DateOrder::MonthDayYear;  // %m/%d/%y
            case 'F': return DateOrder::YearMonthDay;  // %Y-%m-%d
            default: break;
        }
    }
    if (day == std::string_view::npos || month == std::string_view::npos || year == std::string_view::npos)
        return DateOrder::MonthDayYear;
    // A year in the middle does not count as first: "%d %Y %m" gives day first.
    if (year < month && year < day) return DateOrder::YearMonthDay;
    return day < month ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
}

}  // namespace zandrel
