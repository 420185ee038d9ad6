/*
 * Fills the display's data from a calculation entry or from the clock, and restarts the idle timer
 * either way. An entry gets the long idle wait, the clock only the rest of the current second. The
 * entry stays in the record while the clock covers it.
 */
#include "engine/display/display.h"

#include <algorithm>

#include "engine/duration/hms_text.h"
#include "engine/number/number_text.h"

namespace zandrel {

void Display::show(const ShownEntry& shown) {
    TimerModel& timer = model_.idleTimer;
    timer.setEnabled(false);
    timer.setInterval(kIdleInterval);
    model_.record.value = shown;
    model_.record.clockShown = false;
    // The shown text is built in place of the last one.
    Text& value = model_.value;
    value.clear();
    if (shown.mode == Mode::Seconds || shown.unitEntry) {
        // The seconds form: the register fitted to its width and a blank.
        appendFitRight(value, shown.text, kSecondsWidth);
        // 14 characters and this blank make 15, as do the 12 characters and three marks of the
        // H:M:S form.
        value += u" ";
    } else {
        appendHmsForm(value, shown.text);
    }
    model_.sign = signSymbol(shown.sign);
    model_.operatorSymbol = operatorSymbol(shown.pendingOperator);
    model_.modeName = modeName(shown.mode);
    timer.setEnabled(true);
}

void Display::showClock(const DateTime& now) {
    model_.record.clockShown = true;
    model_.record.clock = now;
    model_.value = clockText(now);
    model_.modeName = u"NOW";
    model_.operatorSymbol.clear();
    model_.sign.clear();
    // At 250 ms past the second the wait is 750; the clamp keeps it within 1 to 1000.
    model_.idleTimer.setInterval(1000 - std::clamp(now.millisecond, 0, 999));
    model_.idleTimer.setEnabled(true);
}

void Display::setTitle(const Text& title) {
    model_.title = title;
    model_.windowCaption = title;
}

}  // namespace zandrel
