// The display as the window shows it: the captions of its labels and the
// title strip, and the timer that brings up the clock.
#pragma once

#include "engine/calc/calculation_state.h"
#include "engine/display/clock_text.h"
#include "engine/text.h"

namespace zandrel {

// The idle wait, in milliseconds. The clock's timer waits for the next
// whole second, when the shown time changes.
inline constexpr int kIdleInterval = 65535;

// The idle and clock timer as a model: interval and enabled state.
// Setting the interval or enabling starts the count anew; `restarts` tells
// the real timer that it happened.
struct TimerModel {
    int interval = 0;
    bool enabled = true;
    int restarts = 0;

    void setInterval(int ms) { interval = ms; ++restarts; }
    void setEnabled(bool on) { enabled = on; ++restarts; }
};

// What the sign and operator labels show before the display first shows a
// value.
inline constexpr char16_t kInitialSignCaption[] = u"Label1";
inline constexpr char16_t kInitialOperatorCaption[] = u"Label2";

// What the display shows, as data: the value last shown with its mode and
// pending operator (kept while the clock stands in its place), and whether
// the clock shows, with the time it shows. Speech and accessibility read
// this; the captions below are drawn from it.
struct DisplayRecord {
    ShownEntry value;
    bool clockShown = false;
    DateTime clock;  // while clockShown
    friend bool operator==(const DisplayRecord&, const DisplayRecord&) = default;
};

// The record, and the captions as the window draws them.
struct DisplayModel {
    DisplayRecord record;
    Text value;
    Text sign = kInitialSignCaption;
    Text operatorSymbol = kInitialOperatorCaption;
    Text modeName;
    Text title = u"Zandrel";
    Text windowCaption = u"ZANDREL";
    TimerModel idleTimer;
};

class Display {
public:
    const DisplayModel& model() const { return model_; }

    // The value last shown, in its mode's form; the idle wait starts anew.
    void show(const ShownEntry& shown);
    // The clock in place of the value, refreshed by the timer at the start
    // of the next second.
    void showClock(const DateTime& now);
    bool clockShown() const { return model_.record.clockShown; }
    // The timer stops, to be started anew by the next show.
    void stopTimer() { model_.idleTimer.setEnabled(false); }
    void setTitle(const Text& title);

private:
    DisplayModel model_;
};

}  // namespace zandrel
