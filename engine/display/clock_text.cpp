/*
 * Writes a date and time as fixed-width text, each number cut to two digits.
 */
#include "engine/display/clock_text.h"

namespace zandrel {

namespace {

void appendTwoDigits(Text& out, int v) {
    out.push_back(static_cast<char16_t>(u'0' + (v / 10) % 10));
    out.push_back(static_cast<char16_t>(u'0' + v % 10));
}

}  // namespace

Text clockText(const DateTime& now) {
    Text t;
    appendTwoDigits(t, now.month);
    t += u"-";
    appendTwoDigits(t, now.day);
    t += u"-";
    // The year goes in as two halves: 2024 gives 20, then 24, since appendTwoDigits keeps the last
    // two digits.
    appendTwoDigits(t, now.year / 100);
    appendTwoDigits(t, now.year);
    t += u" ";
    appendTwoDigits(t, now.hour);
    t += u":";
    appendTwoDigits(t, now.minute);
    t += u":";
    appendTwoDigits(t, now.second);
    t += u" ";
    return t;
}

}  // namespace zandrel
